// IMAGEUPDATE and EXPANDERUPGRADE. The image file is loaded and checked
// (a regular, non-empty file of a size a device can take) before the first
// request reaches the device; a file that is not one is refused whole.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ImageFileLoader.h"
#include "platform/Os.h"
#include "velkor/cli/base/DriveAddress.h"
#include "velkor/cli/base/Prompts.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/base/ValueParsing.h"
#include "velkor/cli/commands/DeviceFirmwareCommands.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

constexpr size_t dfkDeviceImageCap = size_t{64} << 20;
constexpr int32_t dfkFileUnusable = 591;
constexpr unsigned long dfkVantleMinimumChunk = 32768;
constexpr const char* dfkImageWarning =
    "Updating a device with an invalid image file may render the device unusable. Please make "
    "sure you have the correct image file.\n\n";
constexpr const char* dfkRestart = "You must restart the system for firmware updates to take effect.\n";
constexpr const char* dfkVantleRestart =
    "You must restart the system for device firmware update to take effect.\n";

bool dfdecimal(const char* w) { return isDecimalWord(w); }

int dfunusableImage() {
  Ret r(Ret::kApiFailure);
  r.apiReturnCode = dfkFileUnusable;
  returnCodes = r;
  return kResultLibraryFailure;
}

void dfchunkTooLarge(long maximum) {
  std::printf("Chunk size specified in the command is greater than the max supported value of %d "
              "bytes.\n",
              static_cast<int>(maximum));
}

}  // namespace

bool deviceImageLoadable(const std::string& path) {
  return static_cast<bool>(platform::loadImageFile(path, dfkDeviceImageCap));
}

int ImageUpdate::loadArguments(char** words, int count, KestlibPlugin* lib) {
  file_.clear();
  channel_ = device_ = 0x7FFFFFFF;
  chunk_ = 0x80000000;
  mode_ = -1;
  bufferId_ = 0x7FFFFFFF;
  modeGiven_ = bufferIdGiven_ = noQuiesce_ = rescan_ = false;
  if (count < 8 || count > 13) return kResultInvalidArguments;
  int index = 0;
  Adapter* adapter = nullptr;
  if (const int r = addressedController(words, count, lib, index, adapter); r != 0) return r;
  adapterNumber_ = index;
  if (!wordIs(words[3], "DEVICE")) return kResultInvalidArguments;
  int at = 4;
  if (wordIs(words[at], "BYSLOT")) {
    ++at;
    std::vector<unsigned long> channels, devices;
    int used = at < count ? getDeviceAddress(count - at, adapter, words + at, channels, devices) : -1;
    if (used < 1 || channels.empty()) {
      std::printf("A valid disk not found.\n");
      return kResultInvalidArguments;
    }
    channel_ = channels.front();
    device_ = devices.front();
    at += used;
  } else {
    if (at + 1 >= count || !dfdecimal(words[at]) || !dfdecimal(words[at + 1])) {
      return kResultInvalidArguments;
    }
    channel_ = static_cast<unsigned long>(ascii2int(words[at]));
    device_ = static_cast<unsigned long>(ascii2int(words[at + 1]));
    at += 2;
  }
  const bool vantle = isVantleArray(adapter);
  if (at >= count) return kResultInvalidArguments;
  if (vantle) {
    if (!dfdecimal(words[at])) return kResultInvalidArguments;
    chunk_ = static_cast<unsigned long>(ascii2int(words[at++]));
    if (chunk_ == 0) return kResultInvalidArguments;
    if (chunk_ < dfkVantleMinimumChunk) {
      std::printf("Chunk size input doesn't support value lesser than %d for Vantle Array "
                  "Controller \n",
                  static_cast<int>(dfkVantleMinimumChunk));
      return kResultInvalidArguments;
    }
  } else if (dfdecimal(words[at])) {
    chunk_ = static_cast<unsigned long>(ascii2int(words[at++]));
  }
  if (at >= count) return kResultInvalidArguments;
  file_ = words[at++];
  if (at < count && dfdecimal(words[at])) {
    mode_ = ascii2int(words[at++]);
    modeGiven_ = true;
    if (vantle && mode_ != 3 && mode_ != 5 && mode_ != 7 && mode_ != 14 && mode_ != 239) {
      return kResultInvalidArguments;
    }
  }
  if (!vantle && chunk_ == 0x80000000 && !modeGiven_) return kResultInvalidArguments;
  if (at < count && dfdecimal(words[at])) {
    bufferId_ = static_cast<unsigned long>(ascii2int(words[at++]));
    bufferIdGiven_ = true;
  }
  const char* optional[] = {"forcelog", "noquiesce", "RESCAN"};
  size_t next = 0;
  for (; at < count; ++at) {
    while (next < 3 && !wordIs(words[at], optional[next])) ++next;
    if (next == 3) return kResultInvalidArguments;
    if (next == 1) noQuiesce_ = true;
    if (next == 2) rescan_ = true;
    ++next;
  }
  traceArgumentsValid("IMAGEUPDATE");
  return 0;
}

int ImageUpdate::execute(KestlibPlugin* lib) {
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return kResultInvalidController;
  Addr addr(static_cast<uint64_t>(adapterNumber_));
  addr.setChannelID(channel_);
  addr.setDeviceID(device_);
  RaidObject* object = findObject(lib, addr);
  if (object == nullptr || !object->isInstanceOf("PhysicalDevice")) {
    std::printf("The device specified does not exist.\n");
    return kResultAborted;
  }
  const bool vantle = isVantleArray(adapter);
  const bool hardDrive = object->isInstanceOf("HardDrive");
  if (!hardDrive && !object->isInstanceOf("TapeDrive")) return kResultLibraryFailure;
  auto* device = static_cast<PhysicalDevice*>(object);
  const long maximum = adapter->getMaxPassthroughBufferSize();
  auto rescanAfter = [&] {
    if (!vantle && rescan_ && !adapter->IsAsyncRescanActive()) {
      lib->syncRescan(Addr(static_cast<uint64_t>(adapterNumber_)));
    }
  };

  if (!hardDrive) {
    if (chunk_ > static_cast<unsigned long>(maximum)) {
      dfchunkTooLarge(maximum);
      return kResultAborted;
    }
    if (!bufferIdGiven_) {
      std::printf("Buffer ID is required for tape drive firmware upgrade. Please refer drive "
                  "manufacturer specification/datasheet for buffer ID details. \n");
      return kResultAborted;
    }
    if (!deviceImageLoadable(file_)) return dfunusableImage();
    std::printf("Updating a device with a wrong buffer ID may prevent tape drive from booting up. "
                "\n\n%s%s",
                dfkImageWarning, dfkRestart);
    if (userwarning("\nAre you sure you want to continue?\n") == 0) return kResultAborted;
    returnCodes = device->readDriveFirmwareFile(file_.c_str(), device->getImageBuffer());
    if (returnCodes.GetReturnCode() != 0) return kResultLibraryFailure;
    const int mode = !vantle && !modeGiven_ ? 7 : mode_;
    returnCodes = device->upgradeSASDriveFirmware(file_.c_str(), chunk_, static_cast<uint8_t>(mode),
                                                  static_cast<uint8_t>(bufferId_));
    if (returnCodes.GetReturnCode() != 0) {
      std::printf("Failed\n");
      return vantle ? kResultFailed : kResultAborted;
    }
    rescanAfter();
    std::printf("Succeeded\n%s\n", vantle ? dfkVantleRestart : "");
    return kResultSuccessNoLog;
  }

  const int kind = static_cast<int>(device->getInterfaceType());
  const bool sata = kind == 1 || kind == 6;
  const bool sas = kind == 4 || kind == 7;
  if (!sata && !sas) {
    std::printf("interface type not supported");
    return kResultAborted;
  }
  // The file is checked whole before the drive is asked for anything.
  if (!deviceImageLoadable(file_)) return dfunusableImage();
  returnCodes = device->readDriveFirmwareFile(file_.c_str(), device->getImageBuffer());
  if (returnCodes.GetReturnCode() != 0) return kResultLibraryFailure;
  if (chunk_ == 0x80000000) {
    if (sata && !vantle && mode_ == 7) {
      chunk_ = static_cast<unsigned long>(device->getImageBuffer().getLength());
    } else {
      std::printf("Chunk size is not specified in the command.\n\n");
      displayHelp();
      return kResultInvalidArguments;
    }
  } else if (sas && chunk_ > static_cast<unsigned long>(maximum)) {
    dfchunkTooLarge(maximum);
    return kResultAborted;
  }
  std::printf("\n%s", dfkImageWarning);
  if (mode_ != 5 && mode_ != 3) std::printf("%s", dfkRestart);
  if (userwarning("\nAre you sure you want to continue?\n") == 0) return kResultAborted;
  AddrCollection drives;
  Addr driveAddr = device->getAddr();
  drives.addAddr(driveAddr);
  const bool protect = !vantle && !noQuiesce_;
  if (protect) {
    returnCodes = adapter->protectHardDriveSet(drives, false, true);
    if (returnCodes.GetReturnCode() != 0) {
      std::printf("Failed\n");
      return kResultFailed;
    }
  }
  Ret result(0);
  if (sata) {
    const int mode = !vantle && !modeGiven_ ? 3 : mode_;
    result = static_cast<HardDrive*>(device)->upgradeSATADriveFirmware(file_.c_str(), chunk_,
                                                                      static_cast<unsigned char>(mode));
  } else {
    const int mode = !vantle && !modeGiven_ ? 7 : mode_;
    if (vantle && mode == 3) {
      std::printf("Mode %d is not supported mode for SAS drive \n", 3);
      if (protect) adapter->protectHardDriveSet(drives, false, false);
      return kResultAborted;
    }
    if (bufferIdGiven_) {
      std::printf("Buffer ID is not supported option for image update for devices other than "
                  "tapedrive. The values provided will be ignored. \n");
    }
    result = device->upgradeSASDriveFirmware(file_.c_str(), chunk_, static_cast<uint8_t>(mode), 255);
  }
  returnCodes = result;
  if (result.GetReturnCode() != 0) {
    if (protect && adapter->protectHardDriveSet(drives, false, false).GetReturnCode() != 0) {
      std::printf("Unprotect failed on the HardDrive set\n");
      return kResultFailed16;
    }
    if (!vantle) {
      std::printf("Failed\n");
      return kResultAborted;
    }
    if (result.GetAPIReturnCode() == 26) {
      dfchunkTooLarge(static_cast<long>(result.GetUnsignedReturnValue()));
      return kResultAborted;
    }
    std::printf("Failed\n");
    return kResultFailed;
  }
  if (protect) {
    platform::os().sleep(10);
    if (adapter->protectHardDriveSet(drives, false, false).GetReturnCode() != 0) {
      std::printf("Unprotect failed on the HardDrive set\n");
      return kResultFailed16;
    }
  }
  rescanAfter();
  std::printf("Succeeded\n%s", vantle ? dfkVantleRestart : "");
  return kResultSuccessNoLog;
}

int ExpanderUpgrade::loadArguments(char** words, int count, KestlibPlugin* lib) {
  connector_ = 0x7FFFFFFF;
  connectorWord_.clear();
  channel_ = device_ = 0x7FFFFFFF;
  chunk_ = 4096;
  file_.clear();
  mode_ = 2;
  if (count < 8 || count > 12) return kResultInvalidArguments;
  int index = 0;
  Adapter* adapter = nullptr;
  if (const int r = addressedController(words, count, lib, index, adapter); r != 0) return r;
  adapterNumber_ = index;
  if (!wordIs(words[3], "ENCLOSURE")) return kResultInvalidArguments;
  int at = 4;
  if (isVantleArray(adapter)) {
    connectorWord_ = words[at];
    if (dfdecimal(words[at])) connector_ = ascii2int(words[at]);
    ++at;
  }
  if (at + 1 >= count || !dfdecimal(words[at]) || !dfdecimal(words[at + 1])) {
    return kResultInvalidArguments;
  }
  channel_ = static_cast<unsigned long>(ascii2int(words[at]));
  device_ = static_cast<unsigned long>(ascii2int(words[at + 1]));
  at += 2;
  if (at < count && dfdecimal(words[at]) && ascii2int(words[at]) != 0) {
    chunk_ = static_cast<unsigned long>(ascii2int(words[at++]));
    if (at >= count) return kResultInvalidArguments;
  }
  if (at >= count) return kResultInvalidArguments;
  if (wordIs(words[at], "expander")) {
    type_ = 0;
  } else if (wordIs(words[at], "mfg")) {
    type_ = 1;
  } else if (wordIs(words[at], "cpld")) {
    type_ = 2;
  } else {
    return kResultInvalidArguments;
  }
  ++at;
  int mode = 2;
  if (at < count) {
    if (wordIs(words[at], "F")) {
      mode = 15;
      ++at;
    } else {
      file_ = words[at++];
      if (at < count) mode = asciiHex2int(words[at++]);
    }
  }
  if (mode != 2 && mode != 6 && mode != 7 && mode != 14 && mode != 15) {
    std::printf("Invalid expander upgrade mode (%d) specified in the command.\n", mode);
    return kResultInvalidArguments;
  }
  if (file_.empty() && mode != 15) return kResultInvalidArguments;
  mode_ = static_cast<unsigned>(mode);
  return at < count ? kResultInvalidArguments : 0;
}

int ExpanderUpgrade::execute(KestlibPlugin* lib) {
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return kResultInvalidController;
  if (adapter->getFeature(featSoftwareRAIDSupport) == 1) {
    std::printf("Command not supported for this controller\n");
    return kResultAborted;
  }
  Addr addr(static_cast<uint64_t>(adapterNumber_));
  addr.setChannelID(channel_);
  addr.setDeviceID(device_);
  RaidObject* object = findObject(lib, addr);
  if (object == nullptr) {
    std::printf("The device specified does not exist.\n");
    return kResultAborted;
  }
  if (!object->isInstanceOf("SES2EnclosureDevice")) {
    std::printf("The device specified is not an enclosure device.\n\n");
    return kResultAborted;
  }
  auto* enclosure = static_cast<SES2EnclosureDevice*>(object);
  if (isVantleArray(adapter)) {
    SES2EnclosureDevice* target = nullptr;
    for (size_t i = 0; i < adapter->getNumSES2EnclosureDevices() && target == nullptr; ++i) {
      auto* e = static_cast<SES2EnclosureDevice*>(adapter->getSES2EnclosureDevice(i));
      if (e == nullptr) continue;
      const bool onConnector = static_cast<long>(e->getConnectorID()) == connector_ ||
                               strcasecmp(e->getConnectorName(), connectorWord_.c_str()) == 0;
      if (!onConnector) continue;
      if (e->getAddr().getChannelID() == channel_ && e->getAddr().getDeviceID() == device_) {
        target = e;
        break;
      }
      auto* connector = static_cast<SASConnector*>(adapter->getSASConnector(e->getConnectorID()));
      if (connector == nullptr || connector->getEnclosures().empty()) {
        std::printf("The expander specified does not exist.\n");
        return kResultAborted;
      }
    }
    if (target == nullptr) {
      if (connector_ > adapter->getNumberOfConnectors()) {
        std::printf("Invalid connector ID (%d) specified in the command.\n\n",
                    static_cast<int>(connector_));
      } else {
        std::printf("The expander specified does not exist.\n");
      }
      return kResultAborted;
    }
    enclosure = target;
  }
  if (chunk_ > static_cast<unsigned long>(adapter->getMaxPassthroughBufferSize())) {
    dfchunkTooLarge(adapter->getMaxPassthroughBufferSize());
    return kResultAborted;
  }
  if (strcasecmp(enclosure->getModel(), "Virtual SGPIO") == 0) {
    std::printf("Expander upgrade is not supported on a Virtual SGPIO enclosure device.\n");
    return kResultAborted;
  }
  uint8_t bufferId = 0;
  if (type_ == 0) {
    Buffer page = enclosure->getPage0E();
    bufferId = page.getLength() > 19 ? page.getData()[19] : 0;
  } else if (type_ == 1) {
    bufferId = 1;
  }
  if (mode_ == 15) {
    std::printf("\n%s", file_.empty() ? "Deferred microcode, if any will be activated with this mode."
                                      : "File specified will be ignored since mode F is specified.");
  } else {
    // The file is checked whole before the enclosure is asked for anything.
    if (!deviceImageLoadable(file_) ||
        enclosure->readSESFirmwareFile(file_.c_str(), enclosure->getSESImageBuffer())
                .GetReturnCode() != 0) {
      std::printf("\nReading the expander firmware/manufacturing image file failed\n");
      return kResultAborted;
    }
  }
  std::printf("\n");
  if (mode_ != 15) {
    std::printf("Updating the enclosure device with an invalid image file may render the enclosure "
                "device unusable. Please make sure you have the correct image file.\n");
    std::printf("You must power cycle the system for firmware updates to take effect.\n");
  }
  if (userwarning("\nAre you sure you want to continue?\n") == 0) return kResultAborted;
  Ret result = type_ == 2 ? enclosure->upgradeSASExpanderCPLDImage(file_.c_str(), chunk_)
                          : enclosure->upgradeSASExpanderFirmware(
                                file_.c_str(), chunk_, static_cast<uint8_t>(mode_ & 0xFF), bufferId);
  if (result.GetReturnCode() == 0) return kResultSuccessNoLog;
  const char* failures[] = {"\nExpander firmware upgrade failed\n",
                            "\nExpander manufacturing upgrade failed\n",
                            "\nExpander CPLD image upgrade failed\n"};
  std::printf("%s", failures[type_]);
  return kResultFailed;
}

}  // namespace velkor::cli
