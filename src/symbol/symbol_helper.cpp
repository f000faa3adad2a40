#include "symbol_helper.h"

#include <cstring>

void CONCAT(char* text, char c) {
  const size_t end = std::strlen(text);
  text[end] = c;
  text[end + 1] = '\0';
}

void CONCAT(char* text, const char* tail) { std::strcat(text, tail); }

void CONCAT(char* array, int32_t /*high*/, const char* tail) { CONCAT(array, tail); }

void STRCPY(char* target, const char* source) { std::strcpy(target, source); }

void STRCPY(char* array, int32_t /*high*/, const char* source) { STRCPY(array, source); }

int32_t POSN(const char* text, char c) {
  const char* found = std::strchr(text, c);
  return (found != nullptr && c != '\0') ? static_cast<int32_t>(found - text) : 0;
}

int32_t STRLEN(const char* array, int32_t /*high*/) { return static_cast<int32_t>(std::strlen(array)); }

namespace {

int32_t utf8_failure(bc_symbol* symbol, const char* message) {
  STRCPY(symbol->errtxt, message);
  return BC_ERROR_INVALID_DATA;
}

int32_t continuation(const uint8_t* source, int32_t at) { return source[at] & 0x3F; }

}  // namespace

int32_t UTF8TOUTF16(bc_symbol* SYMBOL, const uint8_t* SOURCE, int32_t* VALS, int32_t* LENGTH) {
  const int32_t count = *LENGTH;
  int32_t at = 0;
  int32_t written = 0;
  while (at < count) {
    const int32_t lead = SOURCE[at];
    if (lead < 0x80) {
      VALS[written++] = lead;
      at += 1;
    } else if (lead < 0xC0) {
      return utf8_failure(SYMBOL, "Corrupt Unicode data");
    } else if (lead < 0xC2) {
      return utf8_failure(SYMBOL, "Overlong encoding not supported");
    } else if (lead < 0xE0) {
      if (at + 2 > count) return utf8_failure(SYMBOL, "Corrupt Unicode data");  // cut off by the end
      VALS[written++] = (lead & 0x1F) * 64 + continuation(SOURCE, at + 1);
      at += 2;
    } else if (lead < 0xF0) {
      if (at + 3 > count) return utf8_failure(SYMBOL, "Corrupt Unicode data");
      VALS[written++] =
          (lead & 0x0F) * 4096 + continuation(SOURCE, at + 1) * 64 + continuation(SOURCE, at + 2);
      at += 3;
    } else {
      return utf8_failure(SYMBOL, "Unicode sequences of more than 3 bytes not supported");
    }
  }
  *LENGTH = written;
  return 0;
}
