// BACKUP and RESTORE of a first-family controller's configuration image.
//
// The controller model declines configuration images for every controller.
// RESTORE therefore refuses before it changes anything: deleting the
// logical drives first and only then learning that the image cannot be
// written would lose the configuration for nothing.
#include <cstdio>
#include <string>

#include "velkor/cli/base/ArchiveFiles.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/Prompts.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/ImageCommands.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/raidlib/KestlibPlugin.h"
#include "velkor/support/Buffer.h"

namespace velkor::cli {

namespace {

constexpr int imgkLogicalOptimal = 2;
constexpr int imgkDeviceFailed = 2;
constexpr int imgkDeviceUnsupported = 8;

}  // namespace

int ConfigurationImageCommand::loadArguments(char** words, int count, KestlibPlugin* lib) {
  if (count < 4) return kResultInvalidArguments;
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r == kResultInvalidController ? r : kResultInvalidArguments;
  Adapter* adapter = findController(lib, index);
  if (adapter == nullptr) return kResultInvalidController;
  adapterNumber_ = index;
  if (isVantleArray(adapter)) {
    std::printf("The requested feature is not supported on this controller.\n");
    return kResultAborted;
  }
  fileName_ = words[3];
  if (count > 4) return kResultInvalidArguments;
  return 0;
}

int Backup::execute(KestlibPlugin* lib) {
  std::printf("\n");
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) {
    std::printf("Invalid controller number.\n");
    std::printf("The current configuration is not optimal.\n");
    return kResultAborted;
  }
  const long status = static_cast<long>(adapter->getAdapterStatus());
  if (status != 0) {
    std::printf("Controller %d status: %s.\n", adapterNumber_ + 1, getAdapterStatus(status));
    std::printf("The current configuration is not optimal.\n");
    return kResultAborted;
  }
  bool notOptimal = false;
  for (RaidObject* o : objectsOf(adapter, "LogicalDrive")) {
    auto* drive = static_cast<LogicalDrive*>(o);
    const long state = static_cast<long>(drive->getState());
    if (state == imgkLogicalOptimal) continue;
    std::printf("Logical device %d status: %s.\n",
                static_cast<int>(drive->getAddr().getLogicalDriveID()),
                getLogicalState(state, static_cast<long>(drive->subState_)));
    notOptimal = true;
  }
  for (RaidObject* o : objectsOf(adapter, "PhysicalDevice")) {
    auto* device = static_cast<PhysicalDevice*>(o);
    const long state = static_cast<long>(device->getState());
    if (state != imgkDeviceFailed && state != imgkDeviceUnsupported) continue;
    std::printf("Physical device %u,%u status: %s.\n",
                static_cast<unsigned>(device->getAddr().getChannelID()),
                static_cast<unsigned>(device->getAddr().getDeviceID()), getPhysicalState(state));
    notOptimal = true;
  }
  if (notOptimal) {
    std::printf("The current configuration is not optimal.\n");
    return kResultAborted;
  }
  Buffer image(kConfigurationImageSize);
  returnCodes = lib->getControllerConfiguration(Addr(static_cast<uint64_t>(adapterNumber_)), image);
  if (returnCodes.GetReturnCode() != 0) return kResultLibraryFailure;
  if (!writeNewFile(fileName_, std::string(reinterpret_cast<const char*>(image.getData()),
                                           static_cast<size_t>(image.getLength())))) {
    std::printf("Cannot open \"%s\".\n", fileName_.c_str());
    return kResultFailed;
  }
  return kResultSuccess;
}

int Restore::execute(KestlibPlugin* lib) {
  if (userwarning("WARNING: All data and partitions on all configured logical devices will be "
                  "lost!\nDo you wish to continue?\n") == 0) {
    return kResultAborted;
  }
  std::string image;
  if (!readRegularFile(fileName_, image, size_t{64} << 20)) {
    std::printf("Cannot open \"%s\"\n", fileName_.c_str());
    return kResultFailed;
  }
  if (image.size() < kConfigurationImageSize) {
    std::printf("Unable to read the configuration from \"%s\"\n", fileName_.c_str());
    return kResultFailed;
  }
  if (findController(lib, adapterNumber_) == nullptr) return kResultInvalidController;
  // The image cannot be written to any controller of this system: refused
  // before a task is stopped or a logical drive deleted.
  returnCodes = Ret(Ret::kNotSupported);
  return kResultLibraryFailure;
}

}  // namespace velkor::cli
