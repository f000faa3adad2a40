// Shared by the entries' tests: text as the characters a user types, and back to the UTF-8 bytes an
// entry's Text holds.
#pragma once

#include <cstddef>
#include <string>

inline std::string Utf8(const std::u32string& AText) {
  std::string out;
  for (const char32_t c : AText) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Well-formed UTF-8 only (what an entry's Text gives).
inline std::u32string Characters(const std::string& AText) {
  std::u32string out;
  for (size_t i = 0; i < AText.size();) {
    const auto lead = static_cast<unsigned char>(AText[i]);
    const size_t extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (size_t k = 1; k <= extra && i + k < AText.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(AText[i + k]) & 0x3F);
    out += c;
    i += 1 + extra;
  }
  return out;
}
