// What the window shows in the QR control's place, read from a picture of the whole window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "graphics.h"
#include "symbol_types.h"

// The raw bytes of the one QR Code in a part of a picture (zxing-cpp), or nothing when there is
// none. A picture whose modules are too small for the reader is tried again with its pixels doubled.
std::optional<std::string> ReadQrCode(const TBitmap& APicture, const TRect& AArea);

// The same for a greyscale picture (one byte a pixel, rows without padding).
std::optional<std::string> ReadQrCode(const uint8_t* AGrey, int32_t AWidth, int32_t AHeight);

// The raw bytes of a symbol's module matrix drawn at APixels per module with a full quiet zone.
std::optional<std::string> ReadQrCode(const bc_symbol& ASymbol, int32_t APixels);

// Each returns "" when the area shows what it says, else what is wrong (never any text of the window).
// The area is one colour: nothing is painted there.
std::string CheckBlank(const TBitmap& APicture, const TRect& AArea);
// The area shows ASymbol's matrix pixel for pixel: square modules of the whole-number quotient of the
// area's smaller side by the module count, black on white, centred, and white everywhere else.
std::string CheckSymbol(const TBitmap& APicture, const TRect& AArea, const bc_symbol& ASymbol);
// The area shows text and no symbol: dark pixels on white in two or more lines, the first one
// ("Error: ") narrower than the next, centred across the area.
std::string CheckErrorText(const TBitmap& APicture, const TRect& AArea);
