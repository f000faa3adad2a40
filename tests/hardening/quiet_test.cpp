#include "quiet_session.h"
int RunQuietSession() { return 0; }
