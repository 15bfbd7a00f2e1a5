// What the command scanner does with each kind of lexeme.
#pragma once

#include "tolmar/grammar/TokenIds.h"

namespace tolmar {

enum class ScanMode { kKeep, kVerb, kGeneral, kValue };

struct ScanResult {
  int token = -1;  // -1: nothing returned (the lexeme is skipped)
  char* text = nullptr;
  ScanMode mode = ScanMode::kKeep;
};

ScanResult scanFirstWord(const char* lexeme);
ScanResult scanWord(const char* lexeme);
ScanResult scanPunctuation(const char* lexeme);
ScanResult scanShaped(int token, const char* lexeme);
ScanResult scanNumber(const char* lexeme);
ScanResult scanSeparator(int token, const char* lexeme);
ScanResult scanBracketList(int token, const char* lexeme);
ScanResult scanQuoted(const char* lexeme);
ScanResult scanPathPunctuation(int token, const char* lexeme);
ScanResult scanRawValue(const char* lexeme);
// A character that no rule takes. It goes to the error stream, so that it
// never lands inside a document on standard output.
void echoStray(char c);

}  // namespace tolmar
