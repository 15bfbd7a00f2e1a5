#include "velkor/cli/messages/ApiMessages.h"

#include <algorithm>

namespace velkor::cli {

namespace {
const ApiMessage kApiMessages[] = {
#define API_MESSAGE(code, text) {code, text},
#include "velkor/cli/messages/ApiMessages.def"
#undef API_MESSAGE
};
}  // namespace

const ApiMessage* apiMessages() { return kApiMessages; }
size_t apiMessageCount() { return sizeof kApiMessages / sizeof kApiMessages[0]; }

const char* findApiMessage(int code) {
  const ApiMessage* end = kApiMessages + apiMessageCount();
  const ApiMessage* it = std::lower_bound(kApiMessages, end, code,
                                          [](const ApiMessage& m, int c) { return m.code < c; });
  return it != end && it->code == code ? it->text : nullptr;
}

}  // namespace velkor::cli
