#include "velkor/fsa/transport/FsaStatus.h"

#include <cstring>
#include <iterator>

namespace {

struct StatusTextRow {
  FSA_STATUS code;
  const char* text;
};

constexpr StatusTextRow StatusTextTable[] = {
#include "velkor/fsa/transport/StatusTexts.inc"
};

}  // namespace

void FsaRaise(FSA_STATUS status) { throw FsaRaised{status}; }

std::string_view FsaStatusText(FSA_STATUS code, bool* found) {
  if (found != nullptr) *found = true;
  // Success has its own row; every other code is searched from the third row
  // on, and reaching the end row means the code has no text.
  if (code == FSA_STS_SUCCESS) return StatusTextTable[1].text;
  constexpr size_t rows = std::size(StatusTextTable);
  for (size_t i = 2; i + 1 < rows; ++i) {
    if (StatusTextTable[i].code == code) return StatusTextTable[i].text;
  }
  if (found != nullptr) *found = false;
  return StatusTextTable[0].text;
}

int FsaGetErrorTextA(FSA_STATUS code, char* text) {
  bool found = false;
  const std::string_view t = FsaStatusText(code, &found);
  if (text != nullptr) {
    std::memcpy(text, t.data(), t.size());
    text[t.size()] = '\0';
  }
  return found ? 1 : 0;
}

int FsaGetErrorTextW(FSA_STATUS code, wchar_t* text) {
  bool found = false;
  const std::string_view t = FsaStatusText(code, &found);
  if (text != nullptr) {
    for (size_t i = 0; i < t.size(); ++i) text[i] = static_cast<unsigned char>(t[i]);
    text[t.size()] = L'\0';
  }
  return found ? 1 : 0;
}
