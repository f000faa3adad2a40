// Reads the one QR Code in a greyscale picture and writes its raw bytes.
//   qr_decode picture.pgm out.bin
// The picture is a binary PGM (P5, maxval 255), as ImageMagick writes it for "pgm:". Exit status:
// 0 exactly one QR Code read, 1 none or more than one, 2 bad arguments or unreadable picture.
// Nothing of the decoded content goes to stdout or stderr: it may hold a password.

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

struct GreyPicture {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;
};

// Skips blanks and '#' comments between the header fields of a PGM.
void SkipSeparators(std::istream& In) {
  for (int c = In.peek(); c != EOF; c = In.peek()) {
    if (c == '#') {
      std::string comment;
      std::getline(In, comment);
    } else if (std::isspace(c)) {
      In.get();
    } else {
      return;
    }
  }
}

std::optional<GreyPicture> ReadPgm(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::string magic;
  in >> magic;
  if (!in || magic != "P5") return std::nullopt;
  GreyPicture picture;
  int maxval = 0;
  SkipSeparators(in);
  in >> picture.Width;
  SkipSeparators(in);
  in >> picture.Height;
  SkipSeparators(in);
  in >> maxval;
  if (!in || picture.Width <= 0 || picture.Height <= 0 || maxval != 255) return std::nullopt;
  in.get();  // the one blank after maxval
  picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * picture.Height);
  in.read(reinterpret_cast<char*>(picture.Pixels.data()),
          static_cast<std::streamsize>(picture.Pixels.size()));
  if (in.gcount() != static_cast<std::streamsize>(picture.Pixels.size())) return std::nullopt;
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: qr_decode picture.pgm out.bin\n";
    return 2;
  }
  const auto picture = ReadPgm(argv[1]);
  if (!picture) {
    std::cerr << "qr_decode: not a P5 PGM with maxval 255: " << argv[1] << '\n';
    return 2;
  }
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  const ZXing::ImageView view(picture->Pixels.data(), picture->Width, picture->Height,
                              ZXing::ImageFormat::Lum);
  const auto results = ZXing::ReadBarcodes(view, hints);
  if (results.size() != 1 || !results.front().isValid()) {
    std::cerr << "qr_decode: found " << results.size() << " QR Code(s), expected exactly one\n";
    return 1;
  }
  const auto& bytes = results.front().bytes();
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 2;
}
