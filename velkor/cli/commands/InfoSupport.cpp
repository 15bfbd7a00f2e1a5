#include "velkor/cli/commands/InfoSupport.h"

#include <strings.h>

#include <cstdio>
#include <vector>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/base/ValueParsing.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/FilterCollection.h"
#include "velkor/model/System.h"
#include "velkor/raidlib/KestlibPlugin.h"
#include "velkor/support/Addr.h"

namespace velkor::cli {

namespace {
constexpr int kHbaOnlyMode = 3;
}  // namespace

bool wordIs(const char* word, const char* keyword) {
  return word != nullptr && strcasecmp(word, keyword) == 0;
}

bool isCacheText(const char* text) { return wordIs(text, "Cache"); }

std::vector<RaidObject*> objectsOf(RaidObject* root, const char* className) {
  FilterCollection all(root);
  all.apply(className, true);
  std::vector<RaidObject*> out;
  for (long i = 0; i < all.size(); ++i) out.push_back(all.elementAt(i));
  return out;
}

bool isDecimalWord(const char* word) { return ascii2int(word) != kInvalidNumber; }

int readControllerWord(char** words, int count, int& index) {
  if (count < 3 || words == nullptr || words[2] == nullptr) return 3;
  int value = ascii2int(words[2]);
  if (value == kInvalidNumber || value <= 0) return 6;
  index = value - 1;
  return 0;
}

RaidObject* findObject(KestlibPlugin* lib, const Addr& addr) {
  System* system = lib != nullptr ? lib->getCurrentSystem() : nullptr;
  return system != nullptr ? system->getObject(addr) : nullptr;
}

Adapter* findController(KestlibPlugin* lib, long index) {
  if (index < 0) return nullptr;
  RaidObject* o = findObject(lib, Addr(static_cast<uint64_t>(index)));
  return o != nullptr && o->isInstanceOf("Adapter") ? static_cast<Adapter*>(o) : nullptr;
}

int addressedController(char** words, int count, KestlibPlugin* lib, int& index, Adapter*& adapter) {
  const int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  adapter = findController(lib, index);
  return adapter == nullptr ? kResultInvalidController : 0;
}

bool isVantleArray(const Adapter* adapter) {
  return adapter != nullptr && adapter->getFeature(featVantleArrayController) == 1;
}

bool isHbaOnlySystem() { return controllerMode == kHbaOnlyMode; }

void printBanner(const char* title) {
  std::string dashes(70, '-');
  std::printf("%s\n%s%s\n", dashes.c_str(), title, dashes.c_str());
}

void traceArgumentsValid(const char* keyword) {
  if (ORYX_DEBUG) std::fprintf(stderr, "%s: arguments valid\n", keyword);
}

void traceExecuting(const char* keyword) {
  if (ORYX_DEBUG) std::fprintf(stderr, "%s: EXECUTING\n", keyword);
}

std::string fieldLabel(unsigned indent, const char* label, unsigned width) {
  std::vector<char> buffer(width + 1, '\0');
  getFormattedString(indent, label, width, buffer.data());
  return buffer.data();
}

}  // namespace velkor::cli
