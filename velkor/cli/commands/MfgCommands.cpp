// MFGUPDATE and BUFLASHUPDATE: the value is checked against the controller
// before the controller is asked to write it.
#include <strings.h>

#include <cstdio>
#include <string>

#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/FirmwareCommands.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/model/Adapter.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

constexpr size_t mfgkSerialLength = 11;
constexpr size_t mfgkWwnLength = 16;
constexpr const char* kMfgRefused =
    "The requested feature is not supported on this controller.\n";

bool sameMfgText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The request records of the manufacturing writes are not part of this
// library yet: the write is refused as not supported, never reported done.
int mfgRequestNotBuilt() {
  returnCodes = Ret(Ret::kNotSupported);
  return kResultLibraryFailure;
}

}  // namespace

int MfgUpdate::loadArguments(char** words, int count, KestlibPlugin*) {
  if (count < 5) return kResultInvalidArguments;
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  adapterNumber_ = index;
  if (wordIs(words[3], "WWN")) {
    request_ = 0;
  } else if (wordIs(words[3], "SN")) {
    request_ = 1;
  } else {
    return kResultInvalidArguments;
  }
  value_ = words[4];
  return count > 5 ? kResultInvalidArguments : 0;
}

int MfgUpdate::execute(KestlibPlugin* lib) {
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return kResultInvalidController;
  if (adapter->getFeature(featMfgUpdateSupport) != 1) {
    std::printf("%s", kMfgRefused);
    return kResultAborted;
  }
  if (request_ == 1) {
    if (value_.size() != mfgkSerialLength) {
      std::printf("Invalid serial number length specified in the request. Supported is %d.\n",
                  static_cast<int>(mfgkSerialLength));
      return kResultAborted;
    }
    if (sameMfgText(value_, adapter->getSerialNumString())) {
      std::printf("The requested controller serial number is same as existing.\n");
      return kResultAborted;
    }
  } else {
    if (value_.size() != mfgkWwnLength) {
      std::printf("Invalid world wide name length specified in the request. Supported is %d.\n",
                  static_cast<int>(mfgkWwnLength));
      return kResultAborted;
    }
    if (sameMfgText(value_, adapter->getControllerWWN())) {
      std::printf("The requested controller world wide name is same as existing.\n");
      return kResultAborted;
    }
  }
  return mfgRequestNotBuilt();
}

int BuFlashUpdate::loadArguments(char** words, int count, KestlibPlugin*) {
  if (count < 5) return kResultInvalidArguments;
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  adapterNumber_ = index;
  if (!wordIs(words[3], "SN")) return kResultInvalidArguments;
  request_ = 0;
  value_ = words[4];
  return count > 5 ? kResultInvalidArguments : 0;
}

int BuFlashUpdate::execute(KestlibPlugin* lib) {
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return kResultInvalidController;
  if (adapter->getFeature(featBuFlashUpdateSupport) != 1) {
    std::printf("%s", kMfgRefused);
    return kResultAborted;
  }
  if (request_ != 0) {
    std::printf("The requested backup unit flash update command is invalid.\n");
    return kResultAborted;
  }
  if (value_.size() != mfgkSerialLength) {
    std::printf("Invalid serial number length specified in the request. Supported is %d.\n",
                static_cast<int>(mfgkSerialLength));
    return kResultAborted;
  }
  if (sameMfgText(value_, adapter->getBuFuelSerialNumber())) {
    std::printf("The request backup unit serial number is same as existing.\n");
    return kResultAborted;
  }
  return mfgRequestNotBuilt();
}

}  // namespace velkor::cli
