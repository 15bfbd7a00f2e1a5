#include "velkor/cli/display/PhysicalDeviceSection.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "velkor/cli/display/DeviceLines.h"
#include "velkor/cli/display/DeviceLocation.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/PowerSection.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/SASPhy.h"
#include "velkor/model/System.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {
namespace device_block {

constexpr int64_t kUnset = 0x7FFFFFFF;
constexpr unsigned long long kOneMegabyte = 0x100000;
constexpr int kStateFailed = 2;
constexpr int kStateHotSpare = 4;

bool isSet(int64_t value) { return value != kUnset; }

const char* yesNo(bool value) { return value ? "Yes" : "No"; }
const char* trueFalse(bool value) { return value ? "True" : "False"; }

void line(const char* label, const std::string& value) { printProperty(label, value, 3); }
void line4(const char* label, const std::string& value) { printProperty(label, value, 4); }

bool hasAccessName(const HardDrive* drive) {
  return drive->accessName_.find("PhysicalDrive") != std::string::npos ||
         drive->accessName_.find("dev") != std::string::npos;
}

const char* blockSizeText(uint64_t size) {
  return size == 512 ? "512 Bytes" : size == 4096 ? "4K Bytes" : "Unknown";
}

// a - b, or 0 when the controller's numbers do not add up.
unsigned long long minus(unsigned long long a, unsigned long long b) { return a > b ? a - b : 0; }

std::string stateText(const HardDrive* drive) {
  const int state = static_cast<int>(drive->getState());
  std::string text = getPhysicalState(state);
  if (drive->driveInTransitToHBAMode_) text += "(In transit to HBA mode)";
  if (state == kStateHotSpare) {
    const int spareType = static_cast<int>(drive->getSpareType());
    if (drive->getSpareListSize() >= 2) {
      text = "Pooled Hot-Spare";
    } else if (spareType == 2) {
      text = "Dedicated Hot-Spare";
    } else if (spareType == 4) {
      text = "Auto Replace Hot-Spare";
    }
    if (spareType == 1) text = "Global Hot-Spare";
  }
  if (drive->isJBOD()) text = "Online (JBOD)";
  if (state != 11 && drive->rawDevice_) text = "Raw (Pass Through)";
  return text;
}

void printVantleSizes(const Adapter* adapter, const HardDrive* drive) {
  const unsigned long long block = drive->getBlockSize();
  const unsigned long long reserved = drive->reservedBlocks_ * block;
  line("Reserved Size", deviceText("%llu KB", reserved >> 10));
  const unsigned long long total = drive->getSize() * block;
  const int state = static_cast<int>(drive->getState());
  const bool inUse = state == 1 || state == kStateHotSpare;
  const unsigned long long used = inUse ? minus(total, reserved) : 0;
  const unsigned long long unused = inUse ? 0 : minus(total, reserved);
  if (adapter->getFeature(featHBAMode) != 0 &&
      static_cast<int>(adapter->getFunctionalMode()) == 2) {
    return;
  }
  line("Used Size", deviceText("%llu MB", used >> 20));
  line("Unused Size", deviceText("%llu MB", unused >> 20));
}

void printOtherSizes(const Adapter* adapter, const HardDrive* drive) {
  const unsigned long long size = drive->getSize();
  const unsigned long long block = drive->getBlockSize();
  const int state = static_cast<int>(drive->getState());
  unsigned long long used = 0, reserved = 0, unused = size;
  if (state == kStateHotSpare) {
    used = size;
    unused = 0;
  }
  for (RaidObject* child : drive->childList()) {
    auto* chunk = dynamic_cast<const Chunk*>(child);
    if (chunk == nullptr) continue;
    const unsigned long long sectors = chunk->getNumSector();
    const bool reservedSpace = static_cast<int>(chunk->getChunkType()) == 1;
    if (state == kStateHotSpare) {
      used = minus(minus(size, static_cast<unsigned long long>(adapter->getReservedInBeginning())),
                   sectors);
      if (reservedSpace) reserved = sectors;
      unused = minus(minus(size, used), reserved);
      break;
    }
    unused = minus(unused, sectors);
    (reservedSpace ? reserved : used) += sectors;
  }
  line("Reserved Size", deviceText("%llu KB", (block * reserved) >> 10));
  if (state == 10 || state == 11) return;
  line("Used Size", deviceText("%llu MB", (used * block) >> 20));
  const unsigned long long unusedBytes = unused * block;
  line("Unused Size", unusedBytes >= kOneMegabyte ? deviceText("%llu MB", unusedBytes >> 20)
                                                  : deviceText("%llu KB", unusedBytes >> 10));
}

void printTemperature(const Adapter* adapter, const HardDrive* drive) {
  if (adapter->getFeature(featPhysicalDeviceTemperatureSupport) == 0) {
    line("Temperature", "Not Supported");
    return;
  }
  const int t = drive->recentTemperature_;
  switch (drive->temperatureIsSupported_) {
    case 0:
      line("Temperature", "Not Supported");
      break;
    case 1:
      line("Temperature", deviceText("%d C/ %d F ", t, t * 9 / 5 + 32));
      break;
    case 2:
      line("Temperature", "Invalid Temperature");
      break;
    case 3:
      line("Temperature", "Not Applicable (SMART poll is disabled on the controller)");
      break;
    case 4:
      line("Temperature", "Not Applicable (Until the next SMART poll)");
      break;
    default:
      break;
  }
}

void printNcq(const Adapter* adapter, const HardDrive* drive, bool va) {
  const int type = static_cast<int>(drive->getInterfaceType());
  if (type != 1 && type != 6) return;
  if (va) {
    if (drive->ncqSupported_) {
      line("NCQ supported", "Supported");
      line("NCQ status", getNCQSettingString(drive->sataNCQEnabled_ ? 1 : 0));
    } else {
      line("NCQ supported", "Not Supported");
    }
  } else if (adapter->isSataNCQSupported()) {
    line("NCQ status", getNCQSettingString(drive->sataNCQEnabled_ ? 1 : 0));
  }
}

void printTemperatureText(const char* label, const std::string& text, bool always) {
  int degrees = 0;
  if (leadingNumber(text, degrees)) {
    line(label, deviceText("%d deg C", degrees));
  } else if (always) {
    line(label, text);
  }
}

// The lines that only second-line controllers report.
void printVantleDetails(const Adapter* adapter, const HardDrive* drive) {
  const bool softwareRaid = adapter->getFeature(featSoftwareRAIDSupport) == 1;
  const int mode = static_cast<int>(adapter->getFunctionalMode());
  if (!softwareRaid) line("Boot Type", getStringForBootVolumeType(drive->bootType_));
  if (!drive->nonSpinning_) {
    const std::string& speed = drive->rotationalSpeed_;
    line("Rotational Speed",
         strcasecmp(speed.c_str(), "Not Applicable") == 0 ? speed : speed + " RPM");
  }
  printTemperatureText("Current Temperature", drive->currentTemperature_, true);
  printTemperatureText("Maximum Temperature", drive->maximumTemperature_, true);
  printTemperatureText("Threshold Temperature", drive->thresholdTemperature_, false);
  line("PHY Count", drive->phyCount_);
  line("Drive Configuration Type", getStringForDriveConfigType(drive->driveConfigType_));
  if (!softwareRaid) {
    line("Drive Encryption Capability", drive->sedDrive_ ? "SED" : "None");
    line("Drive Encryption Status",
         drive->sedDrive_ ? getStringForSEDEncryptionStatus(drive->sedStatus_) : "Not Applicable");
  }
  const bool ready = static_cast<int>(drive->getState()) == 0;
  if (((mode == 5 && ready) || mode == 2) && hasAccessName(drive)) {
    line("Mount Point(s)", drive->getHardDriveMountPoint());
  }
  line("Drive Exposed to OS", trueFalse(drive->isDriveExposedToOS_));
  if (!softwareRaid) {
    line("Sanitize Erase Support", trueFalse(drive->sanitizeEraseSupported_));
    if (drive->sanitizeEraseSupported_) {
      line("Sanitize Lock Freeze Support", trueFalse(drive->sanitizeLockFreezeSupported_));
      line("Sanitize Lock Anti-Freeze Support", trueFalse(drive->sanitizeLockAntiFreezeSupported_));
      line("Sanitize Lock Setting", getSanitizeLockString(drive->sanitizeLockSetting_));
    }
  }
  if (drive->nonSpinning_) {
    int percent = 0;
    leadingNumber(drive->usageRemaining_, percent);
    line("Usage Remaining", deviceText("%d percent", percent));
    line("Estimated Life Remaining", drive->estimatedLifeRemaining_);
    line("SSD Smart Trip Wearout", trueFalse(drive->ssdSmartTripWearout_));
    line("56 Day Warning Present", trueFalse(drive->ssdHas56DayWarning_));
  }
  line("Drive Unique ID", drive->uniqueID_);
  line("Last Failure Reason", drive->lastFailureReason_);
  if (drive->risConfig_) {
    line("Warning",
         "The physical device contains firmware configuration data(RIS) and has been masked in "
         "order to protect the configuration data. Please execute UNINIT command to clear the "
         "configuration on this drive.");
  }
}

void printPhys(PhysicalDevice* device, bool va) {
  printDeviceSubSectionHeader("Device Phy Information");
  const std::vector<RaidObject*> phys = sortedDevicePhys(device);
  if (phys.empty()) {
    printDeviceField("No Phy information available");
    return;
  }
  char rate[32];
  for (size_t i = 0; i < phys.size(); ++i) {
    auto* phy = dynamic_cast<const SASPhy*>(phys[i]);
    CONFIGOUT->printf("         Phy #%d\n", static_cast<int>(i));
    if (phy == nullptr) continue;
    if (va) {
      line4("Negotiated Physical Link Rate",
            std::string(getNegotiatedTapePhyLinkRateString(phy->negPhyLinkRate, rate)) + " ");
      line4("Negotiated Logical Link Rate",
            std::string(getNegotiatedTapePhyLinkRateString(phy->negLinkRate, rate)) + " ");
      line4("Maximum Link Rate",
            std::string(getNegotiatedTapePhyLinkRateString(phy->progMaxPhyLinkRate, rate)) + " ");
      continue;
    }
    line4("PHY Identifier", deviceText("%u", static_cast<unsigned>(phy->getAddr().getSASPhyID())));
    line4("SAS Address", phy->SASaddress);
    if (phy->attachedSASaddress[0] != '0') {
      line4("Attached PHY Identifier", deviceText("%u", static_cast<unsigned>(phy->attachedPhyID)));
      line4("Attached SAS Address", phy->attachedSASaddress);
    }
  }
  if (va) {
    CONFIGOUT->write("\n");
    return;
  }
  const std::vector<uint32_t> controllerPhys = device->getDeviceControllerPhyIdVector();
  if (!controllerPhys.empty()) line("Attached PHY Identifier", joinNumbers(controllerPhys));
}

void printRuntimeCounters(const HardDrive* drive) {
  printDeviceSubSectionHeader("Runtime Error Counters");
  _DEVICE_ERROR_COUNTERS counters;
  if (drive->getDriveErrorCounters(counters).GetReturnCode() != 0) {
    printDeviceField("No device error counters available");
    return;
  }
  const std::pair<const char*, uint32_t> rows[] = {
      {"Hardware Error Count", counters.senseKey4Count},
      {"Medium Error Count", counters.mediumErrorCount},
      {"Parity Error Count", counters.parityErrorCount},
      {"Link Failure Count", counters.linkFailureCount},
      {"Aborted Command Count", counters.abortedCmdCount},
      {"SMART Warning Count", counters.smartWarningCount},
  };
  for (const auto& [label, value] : rows) line(label, deviceText("%u", value));
}

void printDeviceErrorCounters(const HardDrive* drive) {
  printDeviceSubSectionHeader("Device Error Counters");
  const std::pair<const char*, uint32_t> signedRows[] = {
      {"Aborted Commands", drive->getAbortedCommands()},
      {"Bad Target Errors", drive->getBadTargetErrors()},
      {"Ecc Recovered Read Errors", drive->getEccRecoveredReadErrors()},
      {"Failed Read Recovers", drive->getFailedReadRecovers()},
      {"Failed Write Recovers", drive->getFailedWriteRecovers()},
      {"Format Errors", drive->getFormatErrors()},
      {"Hardware Errors", drive->getHardwareErrors()},
      {"Hard Read Errors", drive->getHardReadErrors()},
      {"Hard Write Errors", drive->getHardWriteErrors()},
      {"Hot Plug Count", drive->getHotPlugCount()},
      {"Media Failures", drive->getMediaFailures()},
      {"Not Ready Errors", drive->getNotReadyErrors()},
      {"Other Time Out Errors", drive->getTimeOutErrors()},
      {"Predictive Failures", drive->getPredictiveFailures()},
      {"Retry Recovered Read Errors", drive->getRetryRecoveredReadErrors()},
      {"Retry Recovered Write Errors", drive->getRetryRecoveredWriteErrors()},
      {"Scsi Bus Faults", drive->getScsiBusFaults()},
  };
  for (const auto& [label, value] : signedRows)
    line(label, deviceText("%d", static_cast<int>(value)));
  line("Sectors Reads",
       deviceText("%llu", static_cast<unsigned long long>(drive->getSectorsRead())));
  line("Sectors Written",
       deviceText("%llu", static_cast<unsigned long long>(drive->getSectorsWritten())));
  line("Service Hours", deviceText("%d", static_cast<int>(drive->getServiceHours())));
}

// Steps that every device shows: from the spare lines to the WWN.
void printCommonLines(PhysicalDevice* device, HardDrive* drive, bool va) {
  const int state = static_cast<int>(device->getState());
  if (!va && drive != nullptr && strcasecmp(getPhysicalState(state), "Hot Spare") == 0 &&
      static_cast<int>(drive->getSpareType()) == 2) {
    for (int32_t id : drive->getSpareList()) {
      line("Dedicated Spare for", deviceText("logical device %d", id));
    }
  }
  if (!va) {
    line("Supported",
         device->getZonedType() == SMR_HOST_MANAGED
             ? "No"
             : getSupportStatus(static_cast<long>(device->getUnsupportedDeviceReason())));
  }
  const int64_t programmed = device->getEnumeratedProgrammedMaxSpeed();
  if (isSet(programmed) && state != kStateFailed) {
    line("Programmed Max Speed", getTransferSpeed(programmed));
  }
  const int64_t negotiated = device->getEnumeratedNegotiatedSpeed();
  if (isSet(negotiated)) {
    line("Transfer Speed", state == kStateFailed ? "Unknown" : getTransferSpeed(negotiated));
  }
  line("Reported Channel,Device(T:L)", reportedChannelDevice(device));
  printLocationLines(device);
  if (va && drive != nullptr && state != 0 && isSet(static_cast<int64_t>(drive->arrayID_))) {
    line("Array", deviceText("%d", static_cast<int>(drive->arrayID_)));
  }
  const Channel* channel = device->getChannel();
  if (!va && channel != nullptr && static_cast<int>(channel->getChannelType()) == 5 &&
      isSet(device->getSataPortNumber())) {
    line("SATA Port", deviceText("%d", device->getSataPortNumber()));
  }
  line("Vendor", device->getVendor());
  line("Model", device->getModel());
  line("Firmware", device->getFirmwareLevel());
  printSerialAndWwn(device, va);
}

// Steps 3 to 9: the head of a hard drive's block.
void printDriveHead(const Adapter* adapter, const HardDrive* drive, bool va) {
  const int state = static_cast<int>(drive->getState());
  line("State", state == 20 ? drive->vantleArrayHDStatus_ : stateText(drive));
  if (va && drive->unsupportedReason_ != "Not Applicable") {
    line("Unsupported Reason(s)", drive->unsupportedReason_);
  }
  if (va) line("Drive has stale RIS data", trueFalse(drive->risConfig_));
  if (va) {
    const int mode = static_cast<int>(adapter->getFunctionalMode());
    const bool predictive =
        strcasecmp(drive->vantleArrayHDStatus_.c_str(), "Predictive Failure") == 0;
    const bool shown = drive->sedDrive_ || (mode == 5 && (state == 0 || predictive)) || mode == 2;
    if (shown && hasAccessName(drive)) line("Disk Name", drive->accessName_);
  }
  line("Block Size", blockSizeText(drive->getBlockSize()));
  if (va) line("Physical Block Size", blockSizeText(drive->physicalBlockSize_));
  if (!va) {
    for (const Chunk* chunk : drive->getChunks()) {
      if (static_cast<int>(chunk->getChunkState()) == 2) {
        line("Failed logical device segments", "True");
        break;
      }
    }
  }
}

// Steps 21 to 38: the rest of a hard drive's block.
void printDriveTail(Adapter* adapter, HardDrive* drive, bool va) {
  const int state = static_cast<int>(drive->getState());
  if (state != kStateFailed) {
    if (va) {
      printVantleSizes(adapter, drive);
    } else {
      printOtherSizes(adapter, drive);
    }
  }
  line("Total Size", deviceText("%llu MB", static_cast<unsigned long long>(
                                               (drive->getSize() * drive->getBlockSize()) >> 20)));
  if (va) {
    line("S.M.A.R.T.", yesNo(drive->smartAttributeGivingWarning_ != 0));
    line("S.M.A.R.T. warnings", deviceText("%u", static_cast<unsigned>(drive->getPfaWarn())));
  } else {
    line("Write Cache", getWriteCacheMode(drive));
    line("FRU", drive->getFruNumber()[0] != '\0' ? drive->getFruNumber() : "None");
    const int poll = static_cast<int>(adapter->getSmartPollSetting());
    if (adapter->getFeature(featSmartPoll) == 1 && (poll == 3 || (poll == 2 && state == 10))) {
      line("S.M.A.R.T.", "Not Applicable (SMART poll is disabled on the controller)");
      line("S.M.A.R.T. warnings", "Not Applicable (SMART poll is disabled on the controller)");
    } else {
      line("S.M.A.R.T.", getPfa(drive));
      line("S.M.A.R.T. warnings", deviceText("%u", static_cast<unsigned>(drive->getPfaWarn())));
    }
    if (drive->pmSupportedStates_ != 0) {
      line("Power State", getPowerMgtStateString(static_cast<long>(drive->pmState_)));
      char states[256] = {};
      getPowerMgtSupportedStatesString(static_cast<unsigned long>(drive->pmSupportedStates_),
                                       states, drive->nonSpinning_);
      line("Supported Power States", states);
    }
  }
  line("SSD", getQuickstowSettingString(drive->nonSpinning_ ? 1 : 0));
  if (adapter->getFeature(featBootConnectorSupport) == 1) {
    line("Device On Boot Connector", yesNo(drive->onBootConnector_));
  }
  if (!va && adapter->getFeature(featQuickstowSupport) != 0) {
    line("Quickstow Capable", getQuickstowSettingString(drive->quickstowCapable_ ? 1 : 0));
    line("Quickstow Assigned", getQuickstowSettingString(drive->quickstowAssigned_ ? 1 : 0));
  }
  if (!va) printTemperature(adapter, drive);
  printNcq(adapter, drive, va);
  if (va) printVantleDetails(adapter, drive);
  if (adapter->getFeature(featEncryptionSupport) == 1 &&
      adapter->isEncryptionCryptoOfficerPasswordConfigured()) {
    line("Encrypted", trueFalse(drive->getIsEncryptedDrive()));
    if (adapter->getFeature(featSealvaultVolatileKeySupport) == 1) {
      line("Volatile Sealvault Keys", trueFalse(drive->isVolatileKeysEnabled_));
    }
  }
  printPhys(drive, va);
  if (adapter->getFeature(featDriveErrorCounterSupport) == 1) printRuntimeCounters(drive);
  if (va) printDeviceErrorCounters(drive);
  if (!va && drive->hasDeadMetaData_ && state == 0) {
    CONFIGOUT->write("\nWarning:This drive has metadata.Please initialize it before using.\n");
  }
  CONFIGOUT->write("\n");
}

const char* deviceKindText(const PhysicalDevice* device) {
  if (std::strcmp(device->serializedName(), "RemovableDrive") == 0) return "Removable Media";
  switch (device->getZonedType()) {
    case SMR_HOST_MANAGED:
      return "SMR hard drive (Host Managed)";
    case SMR_DRIVE_MANAGED:
      return "SMR hard drive (Drive Managed)";
    case SMR_HOST_AWARE:
      return "SMR hard drive (Host Aware)";
    default:
      return getDeviceType(device->getDeviceType());
  }
}

}  // namespace device_block
}  // namespace

void printPhysicalDevice(Adapter* adapter, PhysicalDevice* device, int number) {
  if (adapter == nullptr || device == nullptr) return;
  const bool va = adapter->getFeature(featVantleArrayController) == 1;
  if (number < 0) number = static_cast<int>(device->getAddr().getDeviceID() & 0xFFFF);
  CONFIGOUT->printf("      Device #%d\n", number);
  CONFIGOUT->printf("         Device is a %s\n", device_block::deviceKindText(device));
  auto* drive = device->isInstanceOf("HardDrive") ? dynamic_cast<HardDrive*>(device) : nullptr;
  if (drive != nullptr) device_block::printDriveHead(adapter, drive, va);
  device_block::printCommonLines(device, drive, va);
  if (drive != nullptr) device_block::printDriveTail(adapter, drive, va);
}

const char* getPfa(const HardDrive* drive) { return drive->getPfaError() ? "Yes" : "No"; }

const char* getWriteCacheMode(const HardDrive* drive) {
  if (!drive->writeCacheEnableSupported_) return "Unknown";
  return static_cast<int>(drive->getWriteCacheEnable()) == 0 ? "Enabled (write-back)"
                                                             : "Disabled (write-through)";
}

int operationsAllowedForSED(const HardDrive* drive, bool* isSed) {
  if (drive == nullptr || !drive->sedDrive_) return 1;
  if (isSed != nullptr) *isSed = true;
  return static_cast<int>(drive->sedStatus_) == 0 ? 1 : 0;
}

int displaySmartPollMessage(const KestlibPlugin* library, int controller,
                            const std::string& command, const std::string& extra) {
  if (library == nullptr || library->getCurrentSystem() == nullptr || controller < 0) return 0;
  auto* adapter = dynamic_cast<Adapter*>(
      library->getCurrentSystem()->getObject(Addr(static_cast<uint64_t>(controller))));
  if (adapter == nullptr || adapter->getFeature(featSmartPoll) != 1) return 0;
  const int setting = static_cast<int>(adapter->getSmartPollSetting());
  const char* kind = setting == 3 ? "All" : setting == 2 ? "Raw" : nullptr;
  if (kind == nullptr) return 0;
  DisplayStream* out = standardOutputStream();
  out->printf(
      "\n SMART poll is currently disabled on a controller for %s physical drives.\n %s will "
      "cause a physical drive in reduced RPM or powered off state\n to spin up.\n",
      kind, command.c_str());
  if (!extra.empty()) {
    out->write("\n");
    out->write(extra);
    out->write("\n");
  }
  return 1;
}

}  // namespace velkor::cli
