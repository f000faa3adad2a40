#include "graphics.h"
