#include "formreader.h"
