/*
 * Reads the QR control's area of a window picture and checks what it shows. Pixels come from scan
 * lines of four bytes each, blue first, and are packed as 0xRRGGBB. For reading, they are turned
 * into an 8-bit grey image with a white border and handed to zxing-cpp, and the image is tried
 * again at double size if that read fails. CheckBlank, CheckSymbol and CheckErrorText all build on
 * BoundsOfOthers, the bounding box of pixels unlike one colour. Each check returns "" or a fault
 * made only of sizes, positions and counts, and CheckErrorText also calls ReadQrCode so that no
 * readable symbol may sit beside the text.
 */
#include "picture.h"

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "symbol_helper.h"

namespace {

// The checks compare PixelAt values to these exactly, so anti-aliased or tinted pixels count as
// neither black nor white.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// The address is ScanLine(AY) plus four bytes a pixel, with byte 2 as red and byte 0 as blue;
// there is no bounds check, so callers keep (AX, AY) inside the bitmap.
uint32_t PixelAt(const TBitmap& APicture, int32_t AX, int32_t AY) {
  const uint8_t* bgr = APicture.ScanLine(AY) + 4 * AX;
  return uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
}

// Pixels holds Width * Height bytes, row after row with no padding, which is the layout
// ZXing::ImageFormat::Lum is given.
struct TGrey {
  int32_t Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;
};

std::optional<std::string> Decode(const TGrey& AGrey) {
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  const auto results = ZXing::ReadBarcodes(
      ZXing::ImageView(AGrey.Pixels.data(), AGrey.Width, AGrey.Height, ZXing::ImageFormat::Lum), hints);
  // Only a single valid result counts: two symbols in the image, or one that fails to decode, give
  // nothing.
  if (results.size() != 1 || !results.front().isValid()) return std::nullopt;
  const auto& bytes = results.front().bytes();
  // The symbol's raw bytes, not decoded text, so callers compare UTF-8 entries byte for byte.
  return std::string(bytes.begin(), bytes.end());
}

// Nearest-neighbour enlargement: each source pixel becomes a 2 x 2 block, so result pixel (5, 3)
// takes source pixel (2, 1).
TGrey Doubled(const TGrey& AGrey) {
  TGrey result{2 * AGrey.Width, 2 * AGrey.Height, {}};
  result.Pixels.resize(size_t(result.Width) * result.Height);
  for (int32_t y = 0; y < result.Height; ++y)
    for (int32_t x = 0; x < result.Width; ++x)
      result.Pixels[size_t(y) * result.Width + x] = AGrey.Pixels[size_t(y / 2) * AGrey.Width + x / 2];
  return result;
}

std::string Where(int32_t AX, int32_t AY) {
  return " at (" + std::to_string(AX) + ", " + std::to_string(AY) + ")";
}

// The smallest rectangle holding every pixel of the area that is not AColour (Right/Bottom exclusive);
// empty when there is none.
TRect BoundsOfOthers(const TBitmap& APicture, const TRect& AArea, uint32_t AColour) {
  // Starts inverted, with Left at the area's Right and Right at its Left, so that with no match
  // Left >= Right, which callers test as empty; one match at x = 3 gives Left 3, Right 4.
  TRect bounds{AArea.Right, AArea.Bottom, AArea.Left, AArea.Top};
  for (int32_t y = AArea.Top; y < AArea.Bottom; ++y)
    for (int32_t x = AArea.Left; x < AArea.Right; ++x)
      if (PixelAt(APicture, x, y) != AColour) {
        bounds.Left = std::min(bounds.Left, x);
        bounds.Top = std::min(bounds.Top, y);
        bounds.Right = std::max(bounds.Right, x + 1);
        bounds.Bottom = std::max(bounds.Bottom, y + 1);
      }
  return bounds;
}

}  // namespace

std::optional<std::string> ReadQrCode(const TBitmap& APicture, const TRect& AArea) {
  // A white border of its own: the control's margin is narrower than the quiet zone a reader wants.
  constexpr int32_t border = 24;
  // The border is added on both sides, so an area of 100 x 100 becomes a 148 x 148 image.
  TGrey grey{AArea.Right - AArea.Left + 2 * border, AArea.Bottom - AArea.Top + 2 * border, {}};
  // Filling with 255 first leaves the border white; only the area's own pixels are overwritten
  // below.
  grey.Pixels.assign(size_t(grey.Width) * grey.Height, 255);
  for (int32_t y = AArea.Top; y < AArea.Bottom; ++y)
    for (int32_t x = AArea.Left; x < AArea.Right; ++x) {
      const uint32_t rgb = PixelAt(APicture, x, y);
      // The weights 29 (blue), 150 (green) and 77 (red) sum to 256, so the shift by 8 keeps
      // 0..255: white gives 255 * 256 >> 8 = 255, black gives 0.
      const uint32_t luma = ((rgb & 0xFF) * 29 + ((rgb >> 8) & 0xFF) * 150 + (rgb >> 16) * 77) >> 8;
      grey.Pixels[size_t(y - AArea.Top + border) * grey.Width + (x - AArea.Left + border)] = uint8_t(luma);
    }
  if (auto bytes = Decode(grey)) return bytes;
  // The second try is at double size for modules too small for the reader at their own size.
  return Decode(Doubled(grey));
}

std::optional<std::string> ReadQrCode(const uint8_t* AGrey, int32_t AWidth, int32_t AHeight) {
  // Copies exactly AWidth * AHeight bytes, so the caller's buffer must hold at least that many.
  return Decode(TGrey{AWidth, AHeight, std::vector<uint8_t>(AGrey, AGrey + size_t(AWidth) * AHeight)});
}

std::optional<std::string> ReadQrCode(const bc_symbol& ASymbol, int32_t APixels) {
  // A quiet zone of four modules on each side; 21 modules at 4 pixels give quiet 16 and side 84 +
  // 32 = 116.
  const int32_t quiet = 4 * APixels, side = ASymbol.width * APixels + 2 * quiet;
  TGrey grey{side, side, std::vector<uint8_t>(size_t(side) * side, 255)};
  for (int32_t y = 0; y < ASymbol.width * APixels; ++y)
    for (int32_t x = 0; x < ASymbol.width * APixels; ++x)
      if (MODULE_IS_SET(&ASymbol, y / APixels, x / APixels))
        grey.Pixels[size_t(y + quiet) * side + x + quiet] = 0;
  return Decode(grey);
}

std::string CheckBlank(const TBitmap& APicture, const TRect& AArea) {
  // The reference colour is the area's top-left pixel, so any other colour anywhere in the area is
  // reported.
  const uint32_t colour = PixelAt(APicture, AArea.Left, AArea.Top);
  const TRect others = BoundsOfOthers(APicture, AArea, colour);
  // The position given is the top-left corner of the bounding box of the differing pixels.
  if (others.Left < others.Right) return "something is painted" + Where(others.Left, others.Top);
  return "";
}

std::string CheckSymbol(const TBitmap& APicture, const TRect& AArea, const bc_symbol& ASymbol) {
  const int32_t modules = ASymbol.width;
  if (modules <= 0 || ASymbol.rows != modules) return "the symbol record is not square";
  const int32_t side = std::min(AArea.Right - AArea.Left, AArea.Bottom - AArea.Top);
  // For an area of 100 x 120 with 25 modules, size is 100 / 25 = 4; with more modules than pixels
  // it stays at 1.
  const int32_t size = std::max(1, side / modules);
  const TRect dark = BoundsOfOthers(APicture, AArea, kWhite);
  if (dark.Left >= dark.Right) return "nothing dark is painted";
  // The finder patterns reach three corners, so the dark pixels span the whole symbol.
  const int32_t width = dark.Right - dark.Left, height = dark.Bottom - dark.Top;
  if (width != modules * size || height != modules * size)
    return "the symbol is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, expected " +
           std::to_string(modules) + " modules of " + std::to_string(size);
  // Twice the distance between the centre of the dark box and the area's centre; dark 12..92 in an
  // area of 0..100 gives 104 - 100 = 4, which is too far, and 11..91 gives 2, which passes.
  const int32_t offX = 2 * dark.Left + width - (AArea.Left + AArea.Right);
  const int32_t offY = 2 * dark.Top + height - (AArea.Top + AArea.Bottom);
  if (std::abs(offX) > 2 || std::abs(offY) > 2)
    return "the symbol is off centre by (" + std::to_string(offX / 2.0) + ", " + std::to_string(offY / 2.0) +
           ")";
  // Every pixel of the dark box must be exactly black or white as its module requires, so modules
  // must be whole and aligned to the box's corner.
  for (int32_t y = dark.Top; y < dark.Bottom; ++y)
    for (int32_t x = dark.Left; x < dark.Right; ++x) {
      const bool set = MODULE_IS_SET(&ASymbol, (y - dark.Top) / size, (x - dark.Left) / size);
      const uint32_t pixel = PixelAt(APicture, x, y);
      if (pixel != (set ? kBlack : kWhite))
        return "pixel" + Where(x, y) + " of module (" + std::to_string((y - dark.Top) / size) + ", " +
               std::to_string((x - dark.Left) / size) + ") is not " + (set ? "black" : "white");
    }
  return "";
}

std::string CheckErrorText(const TBitmap& APicture, const TRect& AArea) {
  const TRect dark = BoundsOfOthers(APicture, AArea, kWhite);
  if (dark.Left >= dark.Right) return "no text is painted";
  // Lines: runs of pixel rows with ink, with their horizontal extent.
  struct TLine {
    int32_t Left, Right;
  };
  std::vector<TLine> lines;
  bool inLine = false;
  // One row at a time: consecutive rows with ink form one line, and a row without ink ends it.
  for (int32_t y = AArea.Top; y < AArea.Bottom; ++y) {
    const TRect row = BoundsOfOthers(APicture, TRect{AArea.Left, y, AArea.Right, y + 1}, kWhite);
    const bool ink = row.Left < row.Right;
    // A new line starts with the first inked row of a run; the lines below then widen it to the
    // run's full extent.
    if (ink && !inLine) lines.push_back({row.Left, row.Right});
    if (ink) {
      lines.back().Left = std::min(lines.back().Left, row.Left);
      lines.back().Right = std::max(lines.back().Right, row.Right);
    }
    inLine = ink;
  }
  if (lines.size() < 2)
    return "the text has " + std::to_string(lines.size()) + " line(s), expected two or more";
  // The first line must be narrower than the second, as a short "Error: " above a longer message
  // is.
  if (lines[0].Right - lines[0].Left >= lines[1].Right - lines[1].Left)
    return "the first line is not the short \"Error: \" above the message";
  for (const TLine& line : lines)
    if (std::abs(line.Left + line.Right - (AArea.Left + AArea.Right)) > 24) return "a line is not centred";
  if (ReadQrCode(APicture, AArea)) return "a QR Code is shown along with the text";
  return "";
}
