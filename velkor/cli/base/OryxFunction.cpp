#include "velkor/cli/base/OryxFunction.h"

#include <strings.h>

#include "velkor/cli/base/ValueParsing.h"

namespace velkor::cli {

int OryxFunction::loadArguments(char**, int, KestlibPlugin*) { return 3; }

int OryxFunction::loadAdapterNumberArgs(char** words, int count) {
  noController_ = false;
  if (count <= 2 || words == nullptr) return 3;
  int position = 2;
  if (words[1] != nullptr && strcasecmp(words[1], "TASK") == 0 && count != 3) position = 3;
  int value = ascii2int(words[position]);
  // Controllers count from 1 on the line: 0 and anything that is not a
  // number are no controller at all.
  if (value == kInvalidNumber || value <= 0) {
    noController_ = value == 0 || (position == 2 && readsControllerWord(words, count));
    adapterNumber_ = kInvalidNumber;
    return 3;
  }
  adapterNumber_ = value - 1;
  return 0;
}

bool OryxFunction::readsControllerWord(char**, int) const { return false; }

int OryxFunction::execute(KestlibPlugin*) { return 4; }

int OryxFunction::hasName(const char*) { return 0; }

std::unique_ptr<ControllerFacts> OryxFunction::facts() const { return controllerFactsOf(lib_); }

}  // namespace velkor::cli
