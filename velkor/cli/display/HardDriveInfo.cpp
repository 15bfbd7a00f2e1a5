#include "velkor/cli/display/HardDriveInfo.h"

#include <cstdio>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/display/DeviceLocation.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/HardDrive.h"

namespace velkor::cli {

namespace {

constexpr unsigned kSummaryLabelWidth = 47;

const char* serialOf(const HardDrive* drive) {
  const char* serial = drive->getSerialNumber();
  return serial != nullptr ? serial : "";
}

}  // namespace

std::string driveSizeText(const HardDrive* drive) {
  char text[32];
  std::snprintf(text, sizeof text, "%lluMB",
                static_cast<unsigned long long>((drive->getSize() * drive->getBlockSize()) >> 20));
  return text;
}

const char* driveInterfaceText(const HardDrive* drive) {
  switch (static_cast<int>(drive->getInterfaceType())) {
    case 4:
    case 7:
      return "SAS";
    case 1:
    case 6:
      return "SATA";
    default:
      return "";
  }
}

const char* driveMediaText(const HardDrive* drive) { return drive->nonSpinning_ ? "SSD" : "HDD"; }

std::string driveSpareStateText(const HardDrive* drive) {
  const int state = static_cast<int>(drive->getState());
  std::string text = getPhysicalState(state);
  if (state != 4) return text;
  const int spareType = static_cast<int>(drive->getSpareType());
  if (drive->getSpareListSize() >= 2) {
    text = "Pooled Hot-Spare";
  } else if (spareType == 2) {
    text = "Dedicated Hot-Spare";
  } else if (spareType == 4) {
    text = "Auto Replace Hot-Spare";
  }
  if (spareType == 1) text = "Global Hot-Spare";
  return text;
}

void printHardDriveInfo(const RaidObject* object) {
  auto* drive = dynamic_cast<const HardDrive*>(object);
  if (drive == nullptr || drive->getAdapter() == nullptr) {
    if (ORYX_DEBUG != 0) CONFIGOUT->printf("object not found\n");
    return;
  }
  char labelText[32];
  const auto deviceID = drive->getAddr().getDeviceID();
  std::snprintf(labelText, sizeof labelText, "Device %d", static_cast<int>(deviceID));
  char label[kSummaryLabelWidth];
  getFormattedString(1, labelText, kSummaryLabelWidth, label);

  std::string state = driveSpareStateText(drive);
  if (drive->getAdapter()->getFeature(featVantleArrayController) == 1 && state == "Unknown") {
    state = drive->vantleArrayHDStatus_;
  }
  const bool failed = static_cast<int>(drive->getState()) == 2;
  const std::string size = driveSizeText(drive);
  const char* iface = driveInterfaceText(drive);
  const char* media = driveMediaText(drive);
  const int channel = static_cast<int>(drive->getAddr().getChannelID());
  const int number = static_cast<int>(static_cast<uint16_t>(deviceID));
  DeviceLocation where = resolveDeviceLocation(drive, LocationForm::kSummary);
  const char* shown = failed ? "Missing" : state.c_str();
  switch (where.kind) {
    case kLocationEnclosureSlot:
    case kLocationConnector: {
      const bool slot = where.kind == kLocationEnclosureSlot;
      CONFIGOUT->printf("%s: %s (%s, %s, %s, %s:%d, %s:%d) %s\n", label, shown, size.c_str(), iface,
                        media, slot ? "Enclosure" : "Connector", static_cast<int>(where.first),
                        slot ? "Slot" : "Device", static_cast<int>(where.second), serialOf(drive));
      break;
    }
    case kLocationPortMultiplier:
      CONFIGOUT->printf("%s: %s (%s, %s, %s, %s:%d, %s:%d, %s:%d, %s:%d) %s\n", label,
                        state.c_str(), size.c_str(), iface, media, "Port Multiplier",
                        static_cast<int>(where.first), "Port", static_cast<int>(where.second),
                        "Channel", channel, "Device", number, serialOf(drive));
      break;
    case kLocationUnresolved:
      if (failed) {
        CONFIGOUT->printf("%s: %s\n", label, "Missing");
      } else {
        CONFIGOUT->printf("%s: %s (%s, %s, %s, %s:%d, %s:%d) %s\n", label, state.c_str(),
                          size.c_str(), iface, media, "Channel", channel, "Device", number,
                          serialOf(drive));
      }
      break;
  }
}

}  // namespace velkor::cli
