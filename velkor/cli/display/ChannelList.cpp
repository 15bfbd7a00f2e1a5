#include "velkor/cli/display/ChannelList.h"

#include <cstring>
#include <vector>

#include "velkor/cli/display/DeviceLines.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnclosureSection.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/PhysicalDeviceSection.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/OtherDevices.h"
#include "velkor/model/SASPhy.h"
#include "velkor/model/SES2EnclosureDevice.h"

namespace velkor::cli {

namespace {
namespace channel_list {

constexpr unsigned kSkippedDeviceNumber = 255;

bool isVantleArray(const Adapter* adapter) {
  return adapter != nullptr && adapter->getFeature(featVantleArrayController) == 1;
}

bool isEnclosureType(const PhysicalDevice* device) {
  const int type = static_cast<int>(device->getDeviceType());
  return type == 3 || type == 13;
}

std::vector<PhysicalDevice*> devicesBelow(RaidObject* root) {
  std::vector<PhysicalDevice*> list;
  for (RaidObject* object : sortedDescendants(root, "PhysicalDevice")) {
    list.push_back(dynamic_cast<PhysicalDevice*>(object));
  }
  return list;
}

int channelNumberOf(const Channel* channel) {
  return static_cast<int>(channel->getAddr().getChannelID());
}

}  // namespace channel_list
}  // namespace

void printChannel(Adapter* adapter, Channel* channel) {
  if (adapter == nullptr || channel == nullptr) return;
  const int number = channel_list::channelNumberOf(channel);
  if (number != 2) CONFIGOUT->printf("   Channel #%d:\n", number);
  if (!channel_list::isVantleArray(adapter)) {
    if (channel->isInstanceOf("SCSIChannel")) {
      printProperty("Transfer Speed", getTransferSpeed(channel->getTransferSpeed()), 2);
      auto* scsi = dynamic_cast<const SCSIChannel*>(channel);
      CONFIGOUT->printf("      Initiator at SCSI ID %d\n",
                        scsi != nullptr ? static_cast<int>(scsi->getInitiatorID()) : 0);
    } else if (channel->isInstanceOf("SATAChannel")) {
      printProperty("Transfer Speed", getTransferSpeed(channel->getTransferSpeed()), 2);
    }
  }
  bool listed = false;
  for (PhysicalDevice* device : channel_list::devicesBelow(channel)) {
    if (device == nullptr ||
        (device->getAddr().getDeviceID() & 0xFFFF) == channel_list::kSkippedDeviceNumber) {
      continue;
    }
    listed = true;
    if (channel_list::isEnclosureType(device)) {
      auto* ses = dynamic_cast<const SES2EnclosureDevice*>(device);
      if (ses == nullptr || !ses->isDirectAttached) {
        CONFIGOUT->printf("   Channel #%d:\n", number);
        printEnclosure(adapter, device, -1);
      }
    } else if (static_cast<int>(device->getDeviceType()) == 1 &&
               channel_list::isVantleArray(device->getAdapter()) &&
               dynamic_cast<TapeDrive*>(device) != nullptr) {
      printTapeDevice(adapter, dynamic_cast<TapeDrive*>(device), -1);
    } else {
      printPhysicalDevice(adapter, device, -1);
    }
  }
  if (!listed) CONFIGOUT->write("      No physical drives attached\n");
}

void printSASPhysicalDevices(Adapter* adapter) {
  if (adapter == nullptr) return;
  const std::vector<PhysicalDevice*> devices = channel_list::devicesBelow(adapter);
  bool printed = false;
  for (size_t i = 0; i < devices.size(); ++i) {
    PhysicalDevice* device = devices[i];
    if (device == nullptr || (device->getAddr().getDeviceID() & 0xFFFFFFFF) == 0xFFFFFFFF) {
      continue;
    }
    printed = true;
    if (channel_list::isEnclosureType(device)) {
      printEnclosure(adapter, device, static_cast<int>(i));
    } else {
      printPhysicalDevice(adapter, device, static_cast<int>(i));
    }
  }
  if (!printed) CONFIGOUT->write("      No physical drives attached\n");
}

void printTapeDevice(Adapter* adapter, TapeDrive* drive, int number) {
  if (adapter == nullptr || drive == nullptr) return;
  if (number < 0) number = static_cast<int>(drive->getAddr().getDeviceID() & 0xFFFF);
  CONFIGOUT->printf("      Device #%d\n", number);
  CONFIGOUT->printf("         Device is a %s\n",
                    std::strcmp(drive->serializedName(), "RemovableDrive") == 0
                        ? "Removable Media"
                        : getDeviceType(drive->getDeviceType()));
  printProperty("State", drive->getVantleArrayTDStatus(), 3);
  printProperty("Reported Channel,Device(T:L)", reportedChannelDevice(drive), 3);
  printProperty("Vendor", drive->getVendor(), 3);
  printProperty("Model", drive->getModel(), 3);
  printProperty("Firmware", drive->getFirmwareLevel(), 3);
  printSerialAndWwn(drive, channel_list::isVantleArray(adapter));
  printDeviceSubSectionHeader("Device Phy Information");
  const std::vector<RaidObject*> phys = sortedDevicePhys(drive);
  if (phys.empty()) {
    printDeviceField("No Phy information available");
    return;
  }
  char rate[32];
  for (size_t i = 0; i < phys.size(); ++i) {
    CONFIGOUT->printf("         Phy #%d\n", static_cast<int>(i));
    auto* phy = dynamic_cast<const SASPhy*>(phys[i]);
    if (phy == nullptr) continue;
    printProperty("Negotiated Link Rate",
                  std::string(getNegotiatedTapePhyLinkRateString(phy->negPhyLinkRate, rate)) + " ",
                  4);
    printProperty(
        "Maximum Link Rate",
        std::string(getNegotiatedTapePhyLinkRateString(phy->progMaxPhyLinkRate, rate)) + " ", 4);
  }
  CONFIGOUT->write("\n");
}

}  // namespace velkor::cli
