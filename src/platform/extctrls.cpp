#include "extctrls.h"
