// Process-wide state of the command scanner, and its interface to the parsers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tolmar/grammar/Token.h"

namespace tolmar {

// State that lives for the whole process: it is not reset when a pass starts.
struct ScannerState {
  bool objectPathMode = false;
  uint16_t keywordContext = 0;
  int immediateValueFlag = 0;
  int valuePendingFlag = 0;
  int separatorSeenFlag = 0;
  int mirrorKeywordSeen = 0;
  // Set while the line is scanned a second time: stray characters are not
  // echoed again.
  bool quiet = false;
  // Tokens of the pass in progress (owned until handed to the caller).
  TokenList* scannerTokenList = nullptr;
  const char* inputStart = nullptr;
  const char* inputCursor = nullptr;
  // Texts handed to the parser during the pass; freed (and wiped) when the
  // next pass starts or the scanner state is reset.
  std::vector<std::unique_ptr<char[]>> parserTexts;
  std::vector<size_t> parserTextSizes;
  // Text of the last token handed to the parser (for error reports).
  std::string lastTokenText;
};

ScannerState& scannerState();

// Makes the text the scanner's input and creates a new empty token list
// (capacity 4). The text must stay alive for the pass.
void startScannerInput(const char* text);
// The scanner's input callback: copies up to max bytes; 0 at the end.
size_t readScannerInput(char* buffer, size_t max);
// Drops the parser's text copies of the finished pass (wiped first).
void releaseParserTexts();
// Back to the state at program start (tests only run several lines).
void resetScannerState();

// A heap copy of text that the parser may keep until the pass ends.
char* parserTextCopy(const std::string& text);

// Reentrant scanner instance.
using ScannerHandle = void*;
// 0 on success; 1 with errno ENOMEM or EINVAL on failure.
int createScanner(ScannerHandle* scanner);
void destroyScanner(ScannerHandle scanner);
// Next token number (0 at the end of the input); *value receives a copy of
// the matched text owned by the scanner state until the pass ends.
int scanNextToken(char** value, ScannerHandle scanner);

}  // namespace tolmar
