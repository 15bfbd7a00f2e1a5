// GETCONFIGJSON: the whole system, one controller, or one of its logical
// drives, devices or arrays as JSON, on standard output or into a file.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "velkor/cli/base/ReplacedFile.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/base/ValueParsing.h"
#include "velkor/cli/commands/ConfigDisplayCommands.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {


unsigned long number(const char* word) { return static_cast<unsigned long>(ascii2int(word)); }

}  // namespace

GetConfigJSON::GetConfigJSON() : CatalogueCommand("GETCONFIGJSON") {}
GetConfigJSON::~GetConfigJSON() = default;

bool GetConfigJSON::readsControllerWord(char** words, int count) const {
  return count >= 3 && words != nullptr && !wordIs(words[2], "all");
}

int GetConfigJSON::openOutput(const char* name) {
  if (std::strstr(name, ".json") == nullptr) {
    std::fputs("Invalid extension specified in filename.\n\n", stdout);
    displayHelp();
    return 20;
  }
  // The file itself is replaced only when the run succeeds.
  auto file = std::make_unique<ReplacedFile>(name);
  if (!file->isOpen()) {
    std::fputs("Cannot create/access json FILE in specified path. \n\n", stdout);
    displayHelp();
    return 20;
  }
  out_ = std::move(file);
  return 0;
}

int GetConfigJSON::loadArguments(char** words, int count, KestlibPlugin*) {
  all_ = false;
  scope_ = Scope::kController;
  out_.reset();
  if (count < 3 || words == nullptr) {
    displayHelp();
    return 20;
  }
  int next = 3;
  if (wordIs(words[2], "all")) {
    all_ = true;
  } else {
    int index = 0;
    int r = readControllerWord(words, count, index);
    if (r != 0) return r;
    adapterNumber_ = index;
    if (count > 3) {
      const char* selector = words[3];
      auto numbers = [&](int n) {
        for (int i = 0; i < n; ++i) {
          if (count <= 4 + i || !isDecimalWord(words[4 + i])) return false;
        }
        return true;
      };
      if (wordIs(selector, "LOGICALDRIVE")) {
        if (!numbers(1)) return 3;
        scope_ = Scope::kLogicalDrive;
        logicalDrive_ = number(words[4]);
        next = 5;
      } else if (wordIs(selector, "DEVICE")) {
        if (!numbers(2)) return 3;
        scope_ = Scope::kDevice;
        channel_ = number(words[4]);
        device_ = number(words[5]);
        next = 6;
      } else if (wordIs(selector, "ARRAY")) {
        if (!numbers(1)) return 3;
        scope_ = Scope::kArray;
        array_ = number(words[4]);
        next = 5;
      } else if (wordIs(selector, "QUICKSTOW")) {
        scope_ = Scope::kQuickstow;
        next = 4;
      }
    }
  }
  if (next < count) {
    // Nothing may follow the file name.
    if (next + 1 < count) return 3;
    int r = openOutput(words[next]);
    if (r != 0) return r;
  }
  traceArgumentsValid("GETCONFIGJSON");
  return 0;
}

int GetConfigJSON::execute(KestlibPlugin* lib) {
  traceExecuting("GETCONFIGJSON");
  // The temporary file goes with this run, replacing the named file only
  // when everything below succeeded.
  std::unique_ptr<ReplacedFile> out = std::move(out_);
  if (lib == nullptr) return kResultLibraryFailure;
  Addr addr;
  if (!all_) {
    Adapter* adapter = findController(lib, adapterNumber_);
    if (adapter == nullptr) return 6;
    addr = Addr(static_cast<uint64_t>(adapterNumber_));
    switch (scope_) {
      case Scope::kLogicalDrive: {
        addr.setLogicalDriveID(logicalDrive_);
        RaidObject* o = findObject(lib, addr);
        if (o == nullptr || !o->isInstanceOf("LogicalDrive")) {
          std::fputs("Logical device does not exist.\n", stderr);
          return 2;
        }
        if (static_cast<LogicalDrive*>(o)->getIsQuickstow() &&
            adapter->getFeature(featQS7Supported) <= 0) {
          std::fputs("The controller does not support Quickstow \n", stdout);
          return 2;
        }
        break;
      }
      case Scope::kDevice:
        addr.setChannelID(channel_);
        addr.setDeviceID(device_);
        if (findObject(lib, addr) == nullptr) {
          std::fputs("The device specified does not exist.\n", stderr);
          return 2;
        }
        break;
      case Scope::kArray:
        addr.setArrayID(array_);
        if (findObject(lib, addr) == nullptr) {
          std::fputs("The array specified does not exist.\n", stderr);
          return 2;
        }
        break;
      case Scope::kController:
      case Scope::kQuickstow:
        // A Quickstow request shows the whole controller, as no selector does.
        break;
    }
  }
  char* text = nullptr;
  Ret r = lib->getConfigJson(addr, &text, all_);
  returnCodes = r;
  if (r.GetReturnCode() != 0) {
    lib->freeBuffer(text);
    return kResultLibraryFailure;
  }
  std::string document = std::string(text != nullptr ? text : "") + "\n";
  lib->freeBuffer(text);
  if (out) {
    if (!(out->write(document) && out->commit())) {
      std::fputs("Cannot create/access json FILE in specified path. \n", stdout);
      return 1;
    }
    return 0;
  }
  std::fputs(document.c_str(), stdout);
  return 0;
}

}  // namespace velkor::cli
