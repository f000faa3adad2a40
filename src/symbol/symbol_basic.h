// Creation and release of the symbol record.
#pragma once

#include "symbol_types.h"

// A new record with its defaults, or null when no memory can be had. The caller owns it.
bc_symbol* SYMBOL_CREATE();

// Releases the record with its bitmap, its rendering and every list node. Not for null.
void SYMBOL_DELETE(bc_symbol* symbol);
