/*
 * Turns the text of a stored form description into tokens for the form reader, with one token of
 * lookahead: Peek scans and caches the next token, and Next returns it and clears the cache. Scan
 * skips blanks and // comments while counting lines, then picks an identifier, number, string or
 * one-character symbol from the first character. Every error goes through Fail, which throws
 * EReadError carrying the source name and the line. FText is a string_view, so the caller's text
 * must outlive the lexer.
 */
#include "formlexer.h"

#include <cctype>

#include "classes.h"

void TLexer::Fail(int ALine, const std::string& AMessage) const {
  throw EReadError(FSource + ": line " + std::to_string(ALine) + ": " + AMessage);
}

const TToken& TLexer::Peek() {
  if (!FHasPeek) {
    FPeek = Scan();
    FHasPeek = true;
  }
  return FPeek;
}

TToken TLexer::Next() {
  TToken Token = Peek();
  FHasPeek = false;
  return Token;
}

// A newline is counted when this loop reaches it, and that includes the newline ending a //
// comment, because the comment skip stops just before it.
void TLexer::SkipBlanks() {
  while (FPos < FText.size()) {
    const char C = FText[FPos];
    if (C == '\n') ++FLine;
    if (C == ' ' || C == '\t' || C == '\r' || C == '\n') {
      ++FPos;
    } else if (C == '/' && FPos + 1 < FText.size() && FText[FPos + 1] == '/') {
      while (FPos < FText.size() && FText[FPos] != '\n') ++FPos;
    } else {
      break;
    }
  }
}

bool TLexer::IsIdentStart(char C) { return std::isalpha(static_cast<unsigned char>(C)) || C == '_'; }

bool TLexer::IsIdentChar(char C) {
  // The dot makes Font.Name a single identifier. No name can start with a dot, so Scan only has to
  // refuse a trailing dot or a doubled one.
  return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == '.';
}

TToken TLexer::Scan() {
  SkipBlanks();
  TToken Token;
  Token.Line = FLine;
  if (FPos >= FText.size()) return Token;
  const char C = FText[FPos];
  if (IsIdentStart(C)) {
    const size_t Start = FPos;
    while (FPos < FText.size() && IsIdentChar(FText[FPos])) ++FPos;
    Token.Kind = TToken::tkIdent;
    Token.Text = std::string(FText.substr(Start, FPos - Start));
    if (Token.Text.back() == '.' || Token.Text.find("..") != std::string::npos)
      Fail(Token.Line, "bad name " + Token.Text);
    return Token;
  }
  // A sign belongs to a number only when a digit or $ follows at once. Otherwise - and + are
  // symbols, and + is the one the reader uses to join strings.
  if (std::isdigit(static_cast<unsigned char>(C)) || C == '$' ||
      ((C == '-' || C == '+') && FPos + 1 < FText.size() &&
       (std::isdigit(static_cast<unsigned char>(FText[FPos + 1])) || FText[FPos + 1] == '$')))
    return ScanNumber(Token);
  if (C == '\'' || C == '#') return ScanString(Token);
  ++FPos;
  Token.Kind = TToken::tkSymbol;
  Token.Text = std::string(1, C);
  return Token;
}

TToken TLexer::ScanNumber(TToken& AToken) {
  bool Negative = false;
  if (FText[FPos] == '-' || FText[FPos] == '+') Negative = FText[FPos++] == '-';
  const bool Hex = FPos < FText.size() && FText[FPos] == '$';
  if (Hex) ++FPos;
  const int Base = Hex ? 16 : 10;
  uint64_t Value = 0;
  size_t Digits = 0;
  while (FPos < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[FPos]))) {
    const char D = FText[FPos];
    if (!Hex && !std::isdigit(static_cast<unsigned char>(D))) break;
    const unsigned Digit = std::isdigit(static_cast<unsigned char>(D))
                               ? unsigned(D - '0')
                               : unsigned(std::tolower(static_cast<unsigned char>(D)) - 'a' + 10);
    Value = Value * Base + Digit;
    // This is checked after each digit, which keeps the value far inside int64_t before negation.
    // For example, -$10 gives 16, which is negated to -16.
    if (Value > (uint64_t{1} << 40)) Fail(AToken.Line, "number too large");
    ++FPos;
    ++Digits;
  }
  if (Digits == 0) Fail(AToken.Line, "bad number");
  // Decimal digits stop at a letter, so 12px or 1.5 fails here rather than splitting into a number
  // followed by a name or a symbol.
  if (FPos < FText.size() && (FText[FPos] == '.' || IsIdentStart(FText[FPos])))
    Fail(AToken.Line, "unsupported number format");
  AToken.Kind = TToken::tkInteger;
  AToken.Integer = Negative ? -static_cast<int64_t>(Value) : static_cast<int64_t>(Value);
  return AToken;
}

void TLexer::AppendUtf8(std::string& AOut, uint32_t ACode) {
  // Example: code 233 falls in the two-byte branch, where 0xC0 | (233 >> 6 = 3) gives 0xC3 and
  // 0x80 | (233 & 0x3F = 41) gives 0xA9.
  if (ACode < 0x80) {
    AOut += static_cast<char>(ACode);
  } else if (ACode < 0x800) {
    AOut += static_cast<char>(0xC0 | (ACode >> 6));
    AOut += static_cast<char>(0x80 | (ACode & 0x3F));
  } else if (ACode < 0x10000) {
    AOut += static_cast<char>(0xE0 | (ACode >> 12));
    AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (ACode & 0x3F));
  } else {
    AOut += static_cast<char>(0xF0 | (ACode >> 18));
    AOut += static_cast<char>(0x80 | ((ACode >> 12) & 0x3F));
    AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (ACode & 0x3F));
  }
}

// 'text' pieces and #code characters, side by side.
TToken TLexer::ScanString(TToken& AToken) {
  AToken.Kind = TToken::tkString;
  while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
    if (FText[FPos] == '#') {
      ++FPos;
      uint32_t Code = 0;
      size_t Digits = 0;
      while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos]))) {
        Code = Code * 10 + unsigned(FText[FPos++] - '0');
        // The range is checked per digit, so the running code never grows past what uint32_t
        // holds. #0 passes and appends a zero byte.
        if (Code > 0x10FFFF) Fail(AToken.Line, "bad character code");
        ++Digits;
      }
      if (Digits == 0) Fail(AToken.Line, "bad character code");
      AppendUtf8(AToken.Text, Code);
      continue;
    }
    ++FPos;  // opening quote
    for (;;) {
      if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r')
        Fail(AToken.Line, "unterminated string");
      if (FText[FPos] == '\'') {
        // Example: 'It''s'#10'x' reads as one token holding It, a quote, s, a newline and x.
        if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
          AToken.Text += '\'';
          FPos += 2;
          continue;
        }
        ++FPos;
        break;
      }
      AToken.Text += FText[FPos++];
    }
  }
  return AToken;
}
