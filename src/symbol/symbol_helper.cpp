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

constexpr char CORRUPT[] = "Corrupt Unicode data";
constexpr char OVERLONG[] = "Overlong encoding not supported";

int32_t utf8_failure(bc_symbol* symbol, const char* message) {
  STRCPY(symbol->errtxt, message);
  return BC_ERROR_INVALID_DATA;
}

bool is_continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

int32_t continuation(const uint8_t* source, int32_t at) { return source[at] & 0x3F; }

// Why the sequence at `at` (whose bytes all lie before the count) is malformed, or null: a
// following byte outside 80..BF, or E0 80..9F, the overlong spelling of a code point below U+0800.
const char* malformed(const uint8_t* source, int32_t at, int32_t bytes) {
  if (!is_continuation(source[at + 1])) return CORRUPT;
  if (source[at] == 0xE0 && source[at + 1] < 0xA0) return OVERLONG;
  if (bytes == 3 && !is_continuation(source[at + 2])) return CORRUPT;
  return nullptr;
}

// The code point of a well-formed sequence of two or three bytes.
int32_t code_point(const uint8_t* source, int32_t at, int32_t bytes) {
  if (bytes == 2) return (source[at] & 0x1F) * 64 + continuation(source, at + 1);
  return (source[at] & 0x0F) * 4096 + continuation(source, at + 1) * 64 + continuation(source, at + 2);
}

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
      continue;
    }
    if (lead < 0xC0) return utf8_failure(SYMBOL, CORRUPT);
    if (lead < 0xC2) return utf8_failure(SYMBOL, OVERLONG);
    if (lead >= 0xF0) return utf8_failure(SYMBOL, "Unicode sequences of more than 3 bytes not supported");
    const int32_t bytes = lead < 0xE0 ? 2 : 3;
    if (bytes > count - at) return utf8_failure(SYMBOL, CORRUPT);  // cut off by the end
    if (const char* message = malformed(SOURCE, at, bytes)) return utf8_failure(SYMBOL, message);
    VALS[written++] = code_point(SOURCE, at, bytes);
    at += bytes;
  }
  *LENGTH = written;
  return 0;
}
