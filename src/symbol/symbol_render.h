// Builders of a symbol's vector rendering lists.
#pragma once

#include "symbol_types.h"

// Returns a new unlinked node; RENDER_PLOT_ADD_LINE links it in.
bc_render_line* RENDER_PLOT_CREATE_LINE(float X, float Y, float WIDTH, float LENGTH);
// Both adders advance the caller's tail and always return 1.
int32_t RENDER_PLOT_ADD_LINE(bc_symbol* SYMBOL, bc_render_line* LINE, bc_render_line*& LAST_LINE);
int32_t RENDER_PLOT_ADD_STRING(bc_symbol* SYMBOL, const uint8_t* TEXT, float X, float Y, float FSIZE,
                               float WIDTH, bc_render_string*& LAST_STRING);
