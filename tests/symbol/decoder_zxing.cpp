/*
 * Draws the module matrix as an 8-bit grey image, with dark modules at 0 on a 255 ground inside a
 * 4-module quiet zone. It then hands the image to ZXing, restricted to pure, unrotated QR codes,
 * and copies validity, bytes, text and level into a Decoded.
 */
#include <ZXing/ReadBarcode.h>

#include <algorithm>

#include "decoder.h"

bool HaveDecoder() { return true; }

Decoded Decode(const std::vector<uint8_t>& dark, int size, int pixels) {
  // Size 21 at 3 pixels gives a side of (21 + 8) * 3 = 87.
  const int quiet = 4, side = (size + 2 * quiet) * pixels;
  std::vector<uint8_t> image(static_cast<size_t>(side) * side, 255);
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c)
      if (dark[r * size + c])
        for (int y = 0; y < pixels; ++y)
          std::fill_n(&image[((r + quiet) * pixels + y) * side + (c + quiet) * pixels], pixels, 0);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode).setIsPure(true).setTryRotate(false).setTryDownscale(false);
  const ZXing::Result result = ZXing::ReadBarcode({image.data(), side, side, ZXing::ImageFormat::Lum}, hints);
  Decoded out;
  out.valid = result.isValid();
  out.bytes.assign(result.bytes().begin(), result.bytes().end());
  out.text = result.text();
  out.level = result.ecLevel();
  return out;
}
