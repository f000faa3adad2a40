// The lexer of stored form descriptions: identifiers (dotted paths included), integers (decimal, or
// hexadecimal after '$'), strings ('text' pieces with '' for a quote, and #code characters side by
// side), single-character symbols and // comments. Internal to the form reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

struct TToken {
  enum TKind { tkIdent, tkInteger, tkString, tkSymbol, tkEnd } Kind = tkEnd;
  std::string Text;  // identifier, string contents or symbol
  int64_t Integer = 0;
  int Line = 1;
};

class TLexer {
 public:
  TLexer(std::string_view AText, std::string ASource) : FText(AText), FSource(std::move(ASource)) {}

  // Raises EReadError naming the description and the line.
  [[noreturn]] void Fail(int ALine, const std::string& AMessage) const;

  const TToken& Peek();
  TToken Next();

 private:
  void SkipBlanks();
  static bool IsIdentStart(char C);
  static bool IsIdentChar(char C);
  TToken Scan();
  TToken ScanNumber(TToken& AToken);
  static void AppendUtf8(std::string& AOut, uint32_t ACode);
  TToken ScanString(TToken& AToken);

  std::string_view FText;
  std::string FSource;
  size_t FPos = 0;
  int FLine = 1;
  TToken FPeek;
  bool FHasPeek = false;
};
