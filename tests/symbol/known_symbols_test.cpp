// Whole records with known answers: what QR_CODE writes (status, size, every byte of the module
// matrix, the row heights, the texts) reduced to a digest. Every build runs the same table, so a
// symbol made by the Windows build is byte for byte the one the Linux build makes. The digests are
// of symbols that zxing-cpp and the suite's own reader read back as their input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ios>
#include <ostream>
#include <string>

#include "symbol_support.h"

namespace {

// FNV-1a over the record's outputs, integers as four bytes, least significant first, so the digest
// depends on no compiler's type widths or byte order.
class Digest {
 public:
  void Add(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001B3ULL;
  }
  void Add(int32_t number) {
    const auto bits = static_cast<uint32_t>(number);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    Add(bytes, 4);
  }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 0xCBF29CE484222325ULL;
};

uint64_t DigestOf(int32_t status, const bc_symbol& symbol) {
  Digest digest;
  digest.Add(status);
  digest.Add(symbol.rows);
  digest.Add(symbol.width);
  digest.Add(&symbol.encoded_data[0][0], sizeof symbol.encoded_data);
  for (int32_t height : symbol.row_height) digest.Add(height);
  digest.Add(symbol.text, sizeof symbol.text);
  digest.Add(reinterpret_cast<const uint8_t*>(symbol.errtxt), std::strlen(symbol.errtxt));
  return digest.value();
}

// Fixed inputs long enough for the large versions.
std::string Letters(size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i * 7 % 26);
  return text;
}
std::string Digits(size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += static_cast<char>('0' + i * 3 % 10);
  return text;
}
std::string MixedModes() {
  std::string text;
  for (int i = 0; i < 6; ++i) text += "KESTRO-" + Digits(20 + i) + "/setup?" + Letters(5 + i) + "\xC3\xA9";
  return text;
}

struct KnownSymbol {
  const char* name;
  std::string input;
  int32_t input_mode;
  int32_t option_1;
  int32_t option_2;
  uint64_t digest;
};

void PrintTo(const KnownSymbol& c, std::ostream* os) { *os << c.name; }

class KnownSymbols : public testing::TestWithParam<KnownSymbol> {};

TEST_P(KnownSymbols, SameRecordOnEveryBuild) {
  const KnownSymbol& c = GetParam();
  SymbolPtr symbol = NewSymbol(c.option_1, c.option_2, c.input_mode);
  const int32_t status = Encode(symbol.get(), c.input);
  EXPECT_EQ(DigestOf(status, *symbol), c.digest)
      << "status " << status << ", " << symbol->width << " modules; digest 0x" << std::hex
      << DigestOf(status, *symbol);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KnownSymbols,
    testing::Values(
        KnownSymbol{"SetupText", "203.0.113.77|Kestro Tovarin|sa|p\xC3\xA4sswort-\xE2\x82\xAC-2024",
                    DATA_MODE, 0, 0, 0x5481CF21DA41E6CDULL},
        KnownSymbol{"Empty", "", DATA_MODE, -1, 0, 0xFCCE29E2C93C0C16ULL},
        KnownSymbol{"NumericM", "01234567", DATA_MODE, 2, 0, 0xC030D93BF27D08FDULL},
        KnownSymbol{"AlphanumericQ", "HELLO WORLD", DATA_MODE, 3, 0, 0x051D2B566AF6DE5CULL},
        KnownSymbol{"MixedModesH", MixedModes(), DATA_MODE, 4, 0, 0x64124CA9E0F0938CULL},
        KnownSymbol{"KanjiInUnicode",
                    "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE5\x8D\x83\xE4\xBB\xA3\xE7\x94\xB0\xE5\x8C\xBA",
                    UNICODE_MODE, -1, 0, 0xD7EF4D665C77AFB8ULL},
        KnownSymbol{"Gs1", "[01]09501101530003[17]140704[10]AB-123", GS1_MODE, -1, 0, 0xA7F890C1D4D825F3ULL},
        KnownSymbol{"RequestedVersion10", "Kestro", DATA_MODE, 1, 10, 0x3E43EAAFB369F20EULL},
        KnownSymbol{"Version40Bytes", Letters(2953), DATA_MODE, 1, 0, 0x83D99D898FA7B4ECULL},
        KnownSymbol{"Version40Digits", Digits(7089), DATA_MODE, 1, 0, 0x6AED8884504636E5ULL},
        KnownSymbol{"TooLong", Digits(7090), DATA_MODE, 1, 0, 0x76EA134F8BC9D938ULL},
        KnownSymbol{"InvalidUtf8", "ok\xC0\x80", UNICODE_MODE, -1, 0, 0xD135E05E7FAF6ADFULL}),
    [](const testing::TestParamInfo<KnownSymbol>& info) { return std::string(info.param.name); });

}  // namespace
