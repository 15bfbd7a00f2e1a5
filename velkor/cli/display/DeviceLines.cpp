#include "velkor/cli/display/DeviceLines.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "velkor/cli/display/DeviceLocation.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Channel.h"
#include "velkor/model/PhysicalDevice.h"

namespace velkor::cli {

namespace {
namespace device_lines {

constexpr unsigned kDeviceFieldWidth = 47;
constexpr size_t kSerialShown = 256;

}  // namespace device_lines
}  // namespace

std::string deviceText(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

void printDeviceField(const char* label) {
  char field[device_lines::kDeviceFieldWidth];
  getFormattedString(3, label, device_lines::kDeviceFieldWidth, field);
  CONFIGOUT->write(field);
  CONFIGOUT->write("\n");
}

void printDeviceSubSectionHeader(const char* title) {
  const std::string dashes = "      " + std::string(64, '-') + "\n";
  char field[device_lines::kDeviceFieldWidth];
  getFormattedString(2, title, device_lines::kDeviceFieldWidth, field);
  CONFIGOUT->write(dashes);
  CONFIGOUT->write(field);
  CONFIGOUT->write("\n");
  CONFIGOUT->write(dashes);
}

std::string reportedChannelDevice(const PhysicalDevice* device) {
  const Channel* channel = device->getChannel();
  const uint64_t channelId =
      channel != nullptr ? channel->getAddr().getChannelID() : device->getAddr().getChannelID();
  const auto id = static_cast<unsigned long>(device->getAddr().getDeviceID());
  int lun = 0;
  const int target = devID2TL(id, &lun);
  return deviceText("%d,%d(%d:%d)", static_cast<int>(channelId), static_cast<int>(id), target, lun);
}

void printSerialAndWwn(PhysicalDevice* device, bool vantleArray) {
  const char* serial = device->getSerialNumber();
  if (serial != nullptr && serial[0] != '\0' && strcasecmp(serial, "none") != 0) {
    std::string shown(serial, strnlen(serial, device_lines::kSerialShown));
    std::vector<char> text(shown.begin(), shown.end());
    text.push_back('\0');
    trim(text.data());
    printProperty("Serial number", text.data(), 3);
  }
  if (vantleArray || (device->getWWN0() == 0 && device->getWWN1() == 0)) {
    printProperty("World-wide name", device->getWWN(), 3);
    return;
  }
  device->updateWWN();
  if (device->getWWN()[0] == '5') printProperty("World-wide name", device->getWWN(), 3);
}

std::vector<RaidObject*> sortedDescendants(RaidObject* root, const char* className) {
  std::vector<RaidObject*> all;
  if (root == nullptr) return all;
  all.push_back(root);
  for (size_t i = 0; i < all.size(); ++i) {
    for (RaidObject* child : all[i]->childList()) {
      if (child != nullptr) all.push_back(child);
    }
  }
  std::vector<RaidObject*> kept;
  for (RaidObject* object : all) {
    if (object->isInstanceOf(className)) kept.push_back(object);
  }
  const std::string name = className;
  auto channelOf = [](const RaidObject* object) {
    auto* device = dynamic_cast<const PhysicalDevice*>(object);
    const Channel* channel = device != nullptr ? device->getChannel() : nullptr;
    return channel != nullptr ? channel->getAddr().getChannelID()
                              : object->getAddr().getChannelID();
  };
  if (name == "PhysicalDevice" || name == "HardDrive" || name == "TapeDrive" ||
      name == "Enclosure" || name == "OtherDevice" || name == "CDROMDrive") {
    std::stable_sort(kept.begin(), kept.end(), [&](const RaidObject* a, const RaidObject* b) {
      const uint64_t ca = channelOf(a), cb = channelOf(b);
      if (ca != cb) return ca < cb;
      return a->getAddr().getDeviceID() < b->getAddr().getDeviceID();
    });
  } else if (name == "SASPhy") {
    std::stable_sort(kept.begin(), kept.end(), [](const RaidObject* a, const RaidObject* b) {
      return a->getAddr().getSASPhyID() < b->getAddr().getSASPhyID();
    });
  } else if (name == "Array") {
    std::stable_sort(kept.begin(), kept.end(), [](const RaidObject* a, const RaidObject* b) {
      return a->getAddr().getArrayID() < b->getAddr().getArrayID();
    });
  } else if (name == "LogicalDrive") {
    std::stable_sort(kept.begin(), kept.end(), [](const RaidObject* a, const RaidObject* b) {
      return a->getAddr().getLogicalDriveID() < b->getAddr().getLogicalDriveID();
    });
  }
  return kept;
}

std::vector<RaidObject*> sortedDevicePhys(PhysicalDevice* device) {
  return sortedDescendants(device, "SASPhy");
}

std::string joinNumbers(const std::vector<uint32_t>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += ",";
    text += std::to_string(numbers[i]);
  }
  return text;
}

bool leadingNumber(const std::string& text, int& value) {
  value = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
  return value != 0;
}

}  // namespace velkor::cli
