/*
 * Builds hand-made and encoded symbol records and texts of a wanted symbol size, decodes bitmaps
 * with ZXing, and works out pixel by pixel what a square control must show. PlaceSquare gives the
 * factor, picture side and corner, and ExpectedPixel uses them to pick the control, background or
 * foreground colour for one client pixel. ShowsPicture walks an area through ExpectedPixel and
 * stops at the first pixel that differs. All placement arithmetic is 64-bit, so huge Scale or
 * Margin values still give exact expectations.
 */
#include "support.h"

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <stdexcept>

#include "symbol_basic.h"
#include "symbol_helper.h"
#include "symbol_qr.h"

// Sets only rows, width and the first ARows row heights, so ARows must fit in row_height.
bc_symbol* MakeRecord(int32_t ARows, int32_t AWidth) {
  bc_symbol* symbol = SYMBOL_CREATE();
  symbol->rows = ARows;
  symbol->width = AWidth;
  for (int32_t r = 0; r < ARows; ++r) symbol->row_height[r] = 1;
  return symbol;
}

// option_1 of 0 leaves the error level automatic; the record is encoded only to read its width and
// is deleted straight after.
int32_t ModulesOf(const std::string& AText) {
  bc_symbol* symbol = SYMBOL_CREATE();
  symbol->option_1 = 0;
  QR_CODE(symbol, reinterpret_cast<const uint8_t*>(AText.data()), static_cast<int32_t>(AText.size()));
  const int32_t modules = symbol->width;
  SYMBOL_DELETE(symbol);
  return modules;
}

// Grows the text one character at a time, beginning at the alphabet's second character, and
// encodes each length. It stops early once the size passes the wanted one, on the rule that a
// longer text never gets a smaller symbol. A size that is skipped or not reached by 2999
// characters throws.
std::string TextForModules(int32_t AModules) {
  static const std::string alphabet = "kestro0tovarin1setup2qr3code4mixed5bytes6";
  std::string text;
  for (int length = 1; length < 3000; ++length) {
    text.push_back(alphabet[static_cast<size_t>(length) % alphabet.size()]);
    const int32_t modules = ModulesOf(text);
    if (modules == AModules) return text;
    if (modules > AModules) break;
  }
  throw std::runtime_error("no text gives " + std::to_string(AModules) + " modules");
}

std::optional<std::string> DecodeQr(TBitmap& ABitmap) {
  // The control's own margin is only a few pixels; a reader needs a wider quiet zone around it.
  const int pad = 40;
  // The 40-pixel pad goes on every side, so the buffer is 80 pixels wider and taller than the
  // bitmap.
  const int width = ABitmap.Width() + 2 * pad;
  const int height = ABitmap.Height() + 2 * pad;
  // Starting every byte at 255 makes the pad white.
  std::vector<uint8_t> luminance(static_cast<size_t>(width) * height, 255);
  for (int y = 0; y < ABitmap.Height(); ++y) {
    const uint8_t* line = ABitmap.ScanLine(y);
    for (int x = 0; x < ABitmap.Width(); ++x) {
      const uint8_t* p = line + 4 * x;  // blue, green, red, unused
      // Weights of 30, 59 and 11 percent for red, green and blue; the sum stays within 0 to 255.
      luminance[static_cast<size_t>(y + pad) * width + x + pad] =
          static_cast<uint8_t>((p[0] * 11 + p[1] * 59 + p[2] * 30) / 100);
    }
  }
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  // Try-harder makes the reader search more thoroughly, at some cost in speed.
  hints.setTryHarder(true);
  const ZXing::Result result =
      ZXing::ReadBarcode(ZXing::ImageView(luminance.data(), width, height, ZXing::ImageFormat::Lum), hints);
  if (!result.isValid()) return std::nullopt;
  const ZXing::ByteArray& bytes = result.bytes();
  return std::string(bytes.begin(), bytes.end());
}

void PaintToBitmap(TControl& AControl, TBitmap& ABitmap) { PaintControlToBitmap(AControl, ABitmap); }

TPlacement PlaceSquare(int32_t AClientWidth, int32_t AClientHeight, int32_t AModules, int32_t AMargin,
                       int32_t AScale) {
  TPlacement p{};
  // Same rule as the control: a positive Scale wins, else the shorter side over the modules, never
  // below 1.
  p.factor = AScale > 0 ? AScale : std::max(1, std::min(AClientWidth, AClientHeight) / AModules);
  // Widening AMargin before doubling keeps the sum from overflowing 32 bits.
  p.picture = p.factor * AModules + 2 * int64_t{AMargin};
  // Negative when the picture is larger than the client: a 452-pixel picture in 448 pixels gives
  // -2.
  p.left = (AClientWidth - p.picture) / 2;
  p.top = (AClientHeight - p.picture) / 2;
  return p;
}

TColor ExpectedPixel(const bc_symbol* ASymbol, const TPlacement& APlace, int32_t AMargin,
                     const TColours& AColours, int64_t x, int64_t y) {
  const int64_t bx = x - APlace.left, by = y - APlace.top;
  if (bx < 0 || by < 0 || bx >= APlace.picture || by >= APlace.picture) return Rgb(AColours.control);
  // Inside the picture but within the margin, or past the symbol's side, is quiet zone.
  const int64_t sx = bx - AMargin, sy = by - AMargin;
  const int64_t side = APlace.factor * ASymbol->width;
  if (sx < 0 || sy < 0 || sx >= side || sy >= side) return Rgb(AColours.background);
  return MODULE_IS_SET(ASymbol, static_cast<int32_t>(sy / APlace.factor),
                       static_cast<int32_t>(sx / APlace.factor))
             ? Rgb(AColours.foreground)
             : Rgb(AColours.background);
}

::testing::AssertionResult ShowsPicture(TBitmap& ABitmap, const bc_symbol* ASymbol, const TPlacement& APlace,
                                        int32_t AMargin, const TColours& AColours, const TRect& AArea,
                                        TPoint AOrigin) {
  for (int32_t y = AArea.Top; y < AArea.Bottom; ++y)
    for (int32_t x = AArea.Left; x < AArea.Right; ++x) {
      const TColor seen = ABitmap.Canvas().Pixels(x, y);
      const TColor want =
          ExpectedPixel(ASymbol, APlace, AMargin, AColours, int64_t{x} - AOrigin.X, int64_t{y} - AOrigin.Y);
      if (seen != want)
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << std::hex << seen << ", expected " << want;
    }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsPicture(TBitmap& ABitmap, const bc_symbol* ASymbol, const TPlacement& APlace,
                                        int32_t AMargin, const TColours& AColours) {
  // The whole bitmap, with the client's corner at its own corner.
  return ShowsPicture(ABitmap, ASymbol, APlace, AMargin, AColours,
                      Rect(0, 0, ABitmap.Width(), ABitmap.Height()), Point(0, 0));
}
