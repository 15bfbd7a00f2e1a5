// RESET, RESCAN, REQUERY, SEEPROM and CPLD. Where one run sends several
// requests (RESCAN ALL, REQUERY of several devices), the first failing
// result is the one the run reports: a later success never hides it.
#include <fcntl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Os.h"
#include "velkor/cli/base/DriveAddress.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/Prompts.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/base/ValueParsing.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/MaintenanceCommands.h"
#include "velkor/cli/display/PhysicalDeviceSection.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

constexpr int mtkCpldFlashUpdate = 1;
constexpr int mtkCpldForceReload = 2;
constexpr int mtkSeepromUpdate = 5;
constexpr int mtkSubCommand = 1;
constexpr size_t mtkMaxImageName = 511;
constexpr const char* kMaintenanceRefused =
    "The requested feature is not supported on this controller.\n";

// Keeps the first failing result of a run.
void mtkeepFirstFailure(Ret& first, const Ret& result) {
  if (first.GetReturnCode() == 0 && result.GetReturnCode() != 0) first = result;
}

bool imageReadable(const std::string& path) {
  platform::Os& os = platform::os();
  int fd = os.open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  os.close(fd);
  return true;
}

}  // namespace

int Reset::loadArguments(char** words, int count, KestlibPlugin* lib) {
  type_ = 0;
  if (count < 3) return kResultInvalidArguments;
  int index = 0;
  Adapter* adapter = nullptr;
  if (const int r = addressedController(words, count, lib, index, adapter); r != 0) return r;
  adapterNumber_ = index;
  if (!isVantleArray(adapter)) return count > 3 ? kResultInvalidArguments : 0;
  if (adapter->getFeature(featOFASupport) == 1 || adapter->getOFAEnabled()) {
    if (adapter->getFeature(featOFASoftResetSupport) != 1 || count > 3) {
      return kResultInvalidArguments;
    }
    type_ = 1;
    return 0;
  }
  if (count < 4 || count > 4 || !isDecimalWord(words[3])) return kResultInvalidArguments;
  const int type = ascii2int(words[3]);
  if (type < 0 || type > 2) return kResultInvalidArguments;
  type_ = type;
  return 0;
}

int Reset::execute(KestlibPlugin* lib) {
  if (findController(lib, adapterNumber_) == nullptr) return kResultInvalidController;
  std::printf("WARNING: This operation will reset the controller.\n");
  if (userwarning("\nAre you sure you want to continue?\n") == 0) return kResultAborted;
  returnCodes = lib->resetController(Addr(static_cast<uint64_t>(adapterNumber_)),
                                     static_cast<EnumControllerReserType>(type_));
  return kResultLibraryFailure;
}

bool Rescan::readsControllerWord(char** words, int count) const {
  return count > 2 && !wordIs(words[2], "all");
}

int Rescan::loadArguments(char** words, int count, KestlibPlugin*) {
  all_ = status_ = force_ = noticeShown_ = false;
  if (count < 3) return kResultInvalidArguments;
  if (wordIs(words[2], "all")) {
    all_ = true;
    return 0;
  }
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  adapterNumber_ = index;
  if (count == 3) return 0;
  if (count > 4) return kResultInvalidArguments;
  if (std::strncmp(words[3], "force", 5) == 0) {
    force_ = true;
  } else if (std::strncmp(words[3], "status", 6) == 0) {
    status_ = true;
  } else {
    return kResultInvalidArguments;
  }
  return 0;
}

int Rescan::rescanOne(KestlibPlugin* lib) {
  noticeShown_ = false;
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return kResultInvalidController;
  if (static_cast<int>(adapter->getAdapterStatus()) != 0) {
    std::printf(" Status of controller %d is not \"Optimal\".", adapterNumber_ + 1);
    return kResultAborted;
  }
  const bool running = adapter->IsAsyncRescanActive();
  if (status_) {
    std::printf(running ? "Rescan is in progress.\n" : "Rescan is not in progress.\n");
    return kResultSuccess;
  }
  if (running) {
    std::printf("\n A rescan is already in progress. ");
    return kResultAborted;
  }
  std::printf(" Rescan started in the background and can take upto 10 mins to complete.\n");
  displaySmartPollMessage(lib, adapterNumber_, "RESCAN", "");
  returnCodes = lib->syncRescan(Addr(static_cast<uint64_t>(adapterNumber_)));
  return kResultLibraryFailure;
}

int Rescan::rescanAll(KestlibPlugin* lib) {
  unsigned long count = 0;
  lib->getControllerCount(count, true);
  bool started = false;
  Ret first(0);
  for (unsigned long i = 0; i < count; ++i) {
    Adapter* adapter = findController(lib, static_cast<long>(i));
    if (adapter == nullptr) continue;
    if (static_cast<int>(adapter->getAdapterStatus()) != 0) {
      std::printf(" Status of controller %d is not \"Optimal\".", static_cast<int>(i + 1));
      if (started) returnCodes = first;
      return kResultAborted;
    }
    if (adapter->IsAsyncRescanActive()) continue;
    if (!started) {
      std::printf(" Rescan started in the background and can take upto 10 mins to complete.\n");
      started = true;
    }
    if (!noticeShown_) {
      noticeShown_ = displaySmartPollMessage(lib, static_cast<int>(i), "RESCAN", "") != 0;
    }
    mtkeepFirstFailure(first, lib->syncRescan(Addr(static_cast<uint64_t>(i))));
  }
  // Without a request the front end reports its preset result.
  if (started) returnCodes = first;
  return kResultLibraryFailure;
}

int Rescan::execute(KestlibPlugin* lib) {
  if (lib == nullptr) return kResultFailed;
  return all_ ? rescanAll(lib) : rescanOne(lib);
}

int Requery::loadArguments(char** words, int count, KestlibPlugin* lib) {
  channels_.clear();
  devices_.clear();
  if (count < 3) return kResultInvalidArguments;
  int index = 0;
  Adapter* adapter = nullptr;
  if (const int r = addressedController(words, count, lib, index, adapter); r != 0) return r;
  adapterNumber_ = index;
  if (count < 4) return kResultInvalidArguments;
  if (wordIs(words[3], "ALL")) return count > 4 ? kResultInvalidArguments : 0;
  if (wordIs(words[3], "BYSLOT")) {
    if (count < 5) return kResultInvalidArguments;
    int used = getDeviceAddress(count - 4, adapter, words + 4, channels_, devices_);
    if (used < 1 || channels_.empty()) {
      std::printf("A valid disk not found.\n");
      return kResultInvalidArguments;
    }
    return 4 + used == count ? 0 : kResultInvalidArguments;
  }
  for (int at = 3; at < count;) {
    unsigned long channel = 0;
    unsigned long device = 0;
    int used = getnextdevice(count - at, words + at, &channel, &device);
    if (used < 1) return kResultInvalidArguments;
    channels_.push_back(channel);
    devices_.push_back(device);
    at += used;
  }
  return 0;
}

int Requery::execute(KestlibPlugin* lib) {
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return kResultInvalidController;
  if (adapter->getFeature(featRequerySupport) != 1) {
    std::printf("Command not supported for this controller\n");
    return kResultAborted;
  }
  if (channels_.empty()) {
    returnCodes = lib->requeryPhysicalDevice(Addr(static_cast<uint64_t>(adapterNumber_)));
    return kResultLibraryFailure;
  }
  Ret first(0);
  for (size_t i = 0; i < channels_.size(); ++i) {
    Addr at(static_cast<uint64_t>(adapterNumber_));
    at.setChannelID(channels_[i]);
    at.setDeviceID(devices_[i]);
    RaidObject* o = findObject(lib, at);
    if (o == nullptr || !o->isInstanceOf("PhysicalDevice")) {
      std::printf("The device specified does not exist.\n");
      if (first.GetReturnCode() != 0) returnCodes = first;
      return kResultAborted;
    }
    Ret result = lib->requeryPhysicalDevice(at);
    mtkeepFirstFailure(first, result);
    if (result.GetReturnCode() != 0) {
      std::printf("Failed for physical device %d", static_cast<int>(devices_[i]));
      break;
    }
  }
  returnCodes = first;
  return kResultLibraryFailure;
}

int Seeprom::loadArguments(char** words, int count, KestlibPlugin* lib) {
  image_.clear();
  if (count < 4) return kResultInvalidArguments;
  int index = 0;
  Adapter* adapter = nullptr;
  if (const int r = addressedController(words, count, lib, index, adapter); r != 0) return r;
  adapterNumber_ = index;
  if (!wordIs(words[3], "UPDATE")) return kResultInvalidArguments;
  if (isVantleArray(adapter)) {
    if (count < 5 || count > 5) return kResultInvalidArguments;
    image_.assign(words[4], strnlen(words[4], mtkMaxImageName));
    return 0;
  }
  return count > 4 ? kResultInvalidArguments : 0;
}

int Seeprom::execute(KestlibPlugin* lib) {
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return kResultInvalidController;
  if (adapter->getFeature(featSeepromUpdateFeature) == 0) {
    std::fputs(kMaintenanceRefused, stderr);
    return kResultAborted;
  }
  const Addr addr(static_cast<uint64_t>(adapterNumber_));
  if (isVantleArray(adapter)) {
    if (!imageReadable(image_)) {
      std::printf("Image %s does not exist.\n", image_.c_str());
      return kResultAborted;
    }
    if (image_.find(".bin") == std::string::npos) {
      std::printf(".bin extension not found in the input provided. Please provide the absolute "
                  "path of the image with (.bin file) for firmware update.\n");
      return kResultAborted;
    }
    if (userwarning("WARNING: SEEPROM on the controller will be updated !\nDo you wish to "
                    "continue?\n") == 0) {
      return kResultAborted;
    }
    std::string path = image_;
    returnCodes = lib->seepromUpdate(addr, path.data(), false);
  } else {
    returnCodes = adapter->invokeCPLDCommand(static_cast<EnumCpldCommand>(mtkSeepromUpdate),
                                             static_cast<EnumUARTControlSubCommand>(mtkSubCommand));
  }
  if (returnCodes.GetReturnCode() != 0) return kResultLibraryFailure;
  std::printf("\nYou must restart the system for SEEPROM updates to take effect.\n");
  return kResultSuccess;
}

int Cpld::loadArguments(char** words, int count, KestlibPlugin* lib) {
  if (count < 4) return kResultInvalidArguments;
  int index = 0;
  Adapter* adapter = nullptr;
  if (const int r = addressedController(words, count, lib, index, adapter); r != 0) return r;
  adapterNumber_ = index;
  if (isVantleArray(adapter)) {
    std::printf("%s", kMaintenanceRefused);
    return kResultAborted;
  }
  if (wordIs(words[3], "FLASHUPDATE")) {
    command_ = mtkCpldFlashUpdate;
  } else if (wordIs(words[3], "FORCERELOAD")) {
    command_ = mtkCpldForceReload;
  } else {
    return kResultInvalidArguments;
  }
  return count > 4 ? kResultInvalidArguments : 0;
}

int Cpld::execute(KestlibPlugin* lib) {
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return kResultInvalidController;
  if (adapter->getFeature(featCpldUpdate) == 0) return kResultLibraryFailure;
  if (command_ == mtkCpldFlashUpdate) {
    auto text = [](long long v) { return v == 0 ? std::string() : u64ToString(v); };
    std::fprintf(stderr,
                 "WARNING: CPLD firmware will be updated on the controller from version %s to "
                 "version %s !\n",
                 text(adapter->getCpldLoadVersion()).c_str(),
                 text(adapter->getCpldFlashVersion()).c_str());
  } else {
    std::fprintf(stderr, "WARNING: CPLD firmware will be reloaded. Controller will not be "
                         "accessible until next reboot !\n");
  }
  if (userwarning("Do you wish to continue?\n") == 0) return kResultAborted;
  returnCodes = adapter->invokeCPLDCommand(static_cast<EnumCpldCommand>(command_),
                                           static_cast<EnumUARTControlSubCommand>(mtkSubCommand));
  return returnCodes.GetReturnCode() == 0 ? kResultSuccess : kResultFailed;
}

}  // namespace velkor::cli
