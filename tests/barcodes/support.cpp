#include "support.h"

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <stdexcept>

#include "symbol_basic.h"
#include "symbol_qr.h"

bc_symbol* MakeRecord(int32_t ARows, int32_t AWidth) {
  bc_symbol* symbol = SYMBOL_CREATE();
  symbol->rows = ARows;
  symbol->width = AWidth;
  for (int32_t r = 0; r < ARows; ++r) symbol->row_height[r] = 1;
  return symbol;
}

int32_t ModulesOf(const std::string& AText) {
  bc_symbol* symbol = SYMBOL_CREATE();
  symbol->option_1 = 0;
  QR_CODE(symbol, reinterpret_cast<const uint8_t*>(AText.data()), static_cast<int32_t>(AText.size()));
  const int32_t modules = symbol->width;
  SYMBOL_DELETE(symbol);
  return modules;
}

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
  const int width = ABitmap.Width() + 2 * pad;
  const int height = ABitmap.Height() + 2 * pad;
  std::vector<uint8_t> luminance(static_cast<size_t>(width) * height, 255);
  for (int y = 0; y < ABitmap.Height(); ++y) {
    const uint8_t* line = ABitmap.ScanLine(y);
    for (int x = 0; x < ABitmap.Width(); ++x) {
      const uint8_t* p = line + 4 * x;  // blue, green, red, unused
      luminance[static_cast<size_t>(y + pad) * width + x + pad] =
          static_cast<uint8_t>((p[0] * 11 + p[1] * 59 + p[2] * 30) / 100);
    }
  }
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  const ZXing::Result result =
      ZXing::ReadBarcode(ZXing::ImageView(luminance.data(), width, height, ZXing::ImageFormat::Lum), hints);
  if (!result.isValid()) return std::nullopt;
  const ZXing::ByteArray& bytes = result.bytes();
  return std::string(bytes.begin(), bytes.end());
}

void PaintToBitmap(TControl& AControl, TBitmap& ABitmap) { PaintControlToBitmap(AControl, ABitmap); }
