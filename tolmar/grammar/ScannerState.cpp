#include "tolmar/grammar/ScannerState.h"

#include <cstring>

namespace tolmar {

ScannerState& scannerState() {
  static ScannerState state;
  return state;
}

void releaseParserTexts() {
  ScannerState& s = scannerState();
  for (size_t i = 0; i < s.parserTexts.size(); ++i) {
    volatile char* p = s.parserTexts[i].get();
    for (size_t j = 0; j < s.parserTextSizes[i]; ++j) p[j] = 0;
  }
  s.parserTexts.clear();
  s.parserTextSizes.clear();
  wipeText(s.lastTokenText);
  s.lastTokenText.clear();
}

void startScannerInput(const char* text) {
  ScannerState& s = scannerState();
  releaseParserTexts();
  s.inputStart = text;
  s.inputCursor = text;
  // A list left by an earlier pass belongs to whoever took it; a list that
  // nobody took is the driver's to discard before calling this.
  s.scannerTokenList = new TokenList(4);
}

size_t readScannerInput(char* buffer, size_t max) {
  ScannerState& s = scannerState();
  if (s.inputCursor == nullptr) return 0;
  size_t left = std::strlen(s.inputCursor);
  size_t n = left < max ? left : max;
  std::memcpy(buffer, s.inputCursor, n);
  s.inputCursor += n;
  return n;
}

void resetScannerState() {
  ScannerState& s = scannerState();
  releaseParserTexts();
  deleteTokenList(s.scannerTokenList);
  s = ScannerState{};
}

char* parserTextCopy(const std::string& text) {
  ScannerState& s = scannerState();
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  char* raw = copy.get();
  s.parserTexts.push_back(std::move(copy));
  s.parserTextSizes.push_back(text.size());
  return raw;
}

}  // namespace tolmar
