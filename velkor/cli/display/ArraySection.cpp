#include "velkor/cli/display/ArraySection.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "velkor/cli/display/DeviceLines.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/MemberList.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/LogicalDrive.h"

namespace velkor::cli {

namespace {

constexpr uint64_t kNoArrayMember = 0x7FFFFFFF;
constexpr size_t kArrayInterfaceWidth = 16;

bool sameArrayText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The block size text as a number; anything but digits counts as 0.
unsigned long long arrayBlockSize(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  unsigned long long value = std::strtoull(start, &end, 10);
  return end == start ? 0 : value;
}

uint64_t logicalSizeMb(const LogicalDrive* drive) {
  const uint64_t space = drive->getDataSpace();
  if (drive->getBlockSize() == 512) return space / 2048;
  if (drive->getBlockSize() == 4096) return (space * 4096) >> 20;
  return space;
}

void printArrayLogicalDrives(const Array* array, Adapter* adapter) {
  std::vector<RaidObject*> chunks;
  array->getChildren(chunks, "Chunk", true, false);
  // Every chunk names its volume; a volume is listed once, in id order.
  std::set<uint64_t> ids;
  for (RaidObject* object : chunks) {
    auto* chunk = dynamic_cast<const Chunk*>(object);
    if (chunk == nullptr) continue;
    // A chunk cut from a hard drive names its volume as its consumer.
    uint64_t id = chunk->getAddr().getLogicalDriveID();
    if (id == kNoArrayMember && chunk->getConsumer() != nullptr) {
      id = chunk->getConsumer()->getAddr().getLogicalDriveID();
    }
    if (id != kNoArrayMember) ids.insert(id);
  }
  for (uint64_t id : ids) {
    auto* drive = dynamic_cast<const LogicalDrive*>(adapter->getObject(
        adapter->getAddr().getAdapterID(), kNoArrayMember, id, kNoArrayMember, kNoArrayMember));
    if (drive == nullptr) continue;
    const int state = static_cast<int>(drive->getState());
    const std::string status =
        state == 255 ? drive->vantleArrayLDStatus_ : getLogicalState(state, drive->subState_);
    printProperty(deviceText("Logical %d", static_cast<int>(id)).c_str(),
                  deviceText("%s (%s, %s, %s %s) %s", status.c_str(),
                              getRAIDLevelString(drive->getRaidLevel()), drive->driveType_.c_str(),
                              u64ToString(logicalSizeMb(drive)).c_str(), "MB", drive->getName()));
  }
}

}  // namespace

void printArray(const Array* array) {
  if (array == nullptr) return;
  Adapter* adapter = array->adapter_;
  if (adapter == nullptr || !adapter->isInstanceOf("VelkAdapter") ||
      adapter->getFeature(featVantleArrayController) != 1) {
    return;
  }
  CONFIGOUT->printf("Array Number %u\n", static_cast<unsigned>(array->getAddr().getArrayID()));
  printProperty("Name", array->arrayName_);
  printProperty("Status", array->status_);
  std::string iface = array->interfaceType_.substr(0, kArrayInterfaceWidth);
  std::vector<char> upper(iface.begin(), iface.end());
  upper.push_back('\0');
  toUpper(upper.data());
  iface = upper.data();
  printProperty("Interface", iface);
  const unsigned long long block = arrayBlockSize(array->blockSize_);
  printProperty(
      "Total Size",
      deviceText("%llu MB", static_cast<unsigned long long>((array->totalSize_ * block) >> 20)));
  printProperty(
      "Unused Size",
      deviceText("%llu MB", static_cast<unsigned long long>((array->unUsedSpace_ * block) >> 20)));
  printProperty("Block Size", block == 512 ? "512 Bytes" : block == 4096 ? "4K Bytes" : "Unknown");
  if (sameArrayText(array->status_, "Has Failed Physical Drive")) {
    printProperty("Array Utilization", deviceText("%.2f%% Used", array->utilizationPercentage_));
  } else {
    printProperty("Array Utilization",
                  deviceText("%.2f%% Used, %.2f%% Unused", array->utilizationPercentage_,
                              array->freeSpacePercentage_));
  }
  printProperty("Type", array->arrayType_);
  if (sameArrayText(array->arrayType_, "Split Mirror Set Primary")) {
    printProperty("Associated Split Mirror Array",
                  "Primary Array in a split mirror backup set with Array " +
                      array->associatedSplitMirrorArray_ + " as its backup");
  }
  if (sameArrayText(array->arrayType_, "Split Mirror Set Backup")) {
    printProperty("Associated Split Mirror Array",
                  "Backup Array in a split mirror backup set with Array " +
                      array->associatedSplitMirrorArray_ + " as its primary");
  }
  if (adapter->getFeature(featSoftwareRAIDSupport) != 1) {
    printProperty("Transformation Status", array->transformingStatus_);
  }
  const std::string& mode = array->spareRebuildMode_;
  printProperty("Spare Rebuild Mode", mode == "Dedicated"      ? "Dedicated"
                                      : mode == "Auto Replace" ? "Auto Replace"
                                                               : "None");
  if (adapter->getFeature(featBootConnectorSupport) == 1) {
    printProperty("Array On Boot Connector", array->onBootConnector_ ? "Yes" : "No");
  }
  if (adapter->getFeature(featSSDIOBypassDriverSupport) == 1) {
    const bool ssd = sameArrayText(iface, "SATA SSD") || sameArrayText(iface, "SAS SSD");
    printProperty("SSD I/O Bypass", !ssd                  ? "Not Applicable"
                                    : array->ssdIOBypass_ ? "Enabled"
                                                          : "Disabled");
  }
  printSubSectionHeader("Array Logical Device Information");
  printArrayLogicalDrives(array, adapter);
  printVelkSegmentStatus(array);
}

}  // namespace velkor::cli
