#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/display/DeviceLocation.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/HardDriveInfo.h"
#include "velkor/cli/display/MemberList.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

namespace velkor::cli {

namespace {

constexpr uint64_t kNoSegmentId = 0x7FFFFFFF;
constexpr unsigned kSegmentLabelWidth = 47;
// No controller builds a group wider than this; a larger size from the
// firmware is taken as unknown rather than filled with missing rows.
constexpr uint64_t kMaxGroupSize = 256;

struct Segment {
  uint64_t group;
  uint64_t position;
  uint64_t groupSize;
  const Chunk* chunk;
};

bool segmentBefore(const Segment& a, const Segment& b) {
  return std::tie(a.group, a.position) < std::tie(b.group, b.position);
}

bool spannedLevel(int level) { return level == 9 || level == 11 || level == 17 || level == 21; }

const char* chunkStateText(const Chunk* chunk) {
  switch (static_cast<int>(chunk->getChunkState())) {
    case 0:
      return "Present";
    case 1:
      return "Rebuilding";
    case 2:
      return "Inconsistent";
    default:
      return "Unknown";
  }
}

HardDrive* driveAt(Adapter* adapter, uint64_t channel, uint64_t device) {
  return dynamic_cast<HardDrive*>(adapter->getObject(adapter->getAddr().getAdapterID(),
                                                     kNoSegmentId, kNoSegmentId, channel, device));
}

// Fills every position of a group of known size that no segment holds.
void fillGaps(std::vector<Segment>& segments, uint64_t largestGroup) {
  for (uint64_t g = 0; g <= largestGroup; ++g) {
    auto first = std::find_if(segments.begin(), segments.end(),
                              [g](const Segment& s) { return s.group == g; });
    if (first == segments.end()) continue;
    const uint64_t size = first->groupSize;
    if (size == kNoSegmentId || size < 1 || size > kMaxGroupSize) continue;
    for (uint64_t position = 0; position < size; ++position) {
      Segment gap{g, position, size, nullptr};
      auto at = std::lower_bound(segments.begin(), segments.end(), gap, segmentBefore);
      if (at != segments.end() && at->group == g && at->position == position) continue;
      segments.insert(at, gap);
    }
  }
}

struct TableContext {
  Adapter* adapter;
  bool driveMode;
  bool vantle;
  int level;
};

// Writes the row of one drive; false when the table must end at once.
bool printSegmentDrive(const TableContext& table, const char* label, const Chunk* chunk,
                       const HardDrive* drive) {
  if ((drive->getAddr().getDeviceID() & 0xFFFF) == 255) {
    CONFIGOUT->printf("%s: %s\n", label, "Missing");
    return true;
  }
  std::string state = chunkStateText(chunk);
  const PhysicalDevice* placed = nullptr;
  if (table.vantle && static_cast<int>(drive->driveConfigType_) == 5) {
    state += " ( Active Spare )";
    placed = drive;
  } else {
    placed = chunk->getPhysicalDevice();
  }
  DeviceLocation where;
  if (placed != nullptr) {
    if (placed->getAdapter() == nullptr) {
      if (ORYX_DEBUG != 0) CONFIGOUT->printf("object not found\n");
      return false;
    }
    where = resolveDeviceLocation(placed, LocationForm::kMember);
    if (table.vantle && where.kind == kLocationConnector) {
      where.second = static_cast<int64_t>(drive->getSlotID());
    }
  }
  const std::string size = driveSizeText(drive);
  const char* iface = driveInterfaceText(drive);
  const char* media = driveMediaText(drive);
  if (table.vantle && drive->vantleArrayHDStatus_ == "Failed") state = "Failed";
  const bool failed = static_cast<int>(drive->getState()) == 2;
  const char* serial = drive->getSerialNumber() != nullptr ? drive->getSerialNumber() : "";
  const int channel = static_cast<int>(drive->getAddr().getChannelID());
  const int device = static_cast<int>(static_cast<uint16_t>(drive->getAddr().getDeviceID()));
  switch (where.kind) {
    case kLocationEnclosureSlot:
      if (table.vantle) {
        std::string shown = !failed ? state
                            : table.driveMode
                                ? getPhysicalState(static_cast<int>(drive->getState()))
                                : "Missing";
        CONFIGOUT->printf("%s: %s (%s, %s, %s, %s:%s, %s:%d, %s:%d) %s\n", label, shown.c_str(),
                          size.c_str(), iface, media, "Connector", drive->getConnectorName(),
                          "Enclosure", static_cast<int>(where.first), "Slot",
                          static_cast<int>(where.second), serial);
      } else {
        CONFIGOUT->printf("%s: %s (%s, %s, %s, %s:%d, %s:%d) %s\n", label,
                          failed ? "Missing" : state.c_str(), size.c_str(), iface, media,
                          "Enclosure", static_cast<int>(where.first), "Slot",
                          static_cast<int>(where.second), serial);
      }
      break;
    case kLocationConnector:
      CONFIGOUT->printf("%s: %s (%s, %s, %s, %s:%d, %s:%d) %s\n", label,
                        failed ? "Missing" : state.c_str(), size.c_str(), iface, media, "Connector",
                        static_cast<int>(where.first), "Device", static_cast<int>(where.second),
                        serial);
      break;
    case kLocationPortMultiplier:
      CONFIGOUT->printf("%s: %s (%s, %s, %s, %s:%d, %s:%d, %s:%d, %s:%d) %s\n", label,
                        state.c_str(), size.c_str(), iface, media, "Port Multiplier",
                        static_cast<int>(where.first), "Port", static_cast<int>(where.second),
                        "Channel", channel, "Device", device, serial);
      break;
    case kLocationUnresolved:
      if (failed) {
        CONFIGOUT->printf("%s: %s\n", label, "Missing");
      } else {
        CONFIGOUT->printf("%s: %s (%s, %s, %s, %s:%d, %s:%d) %s\n", label, state.c_str(),
                          size.c_str(), iface, media, "Channel", channel, "Device", device, serial);
      }
      break;
  }
  return true;
}

}  // namespace

void printVelkSegmentStatus(const RaidObject* object) {
  if (object == nullptr) return;
  const LogicalDrive* drive = nullptr;
  const Array* array = nullptr;
  Adapter* adapter = nullptr;
  if (object->isInstanceOf("VelkBasicLogicalDrive")) {
    drive = dynamic_cast<const LogicalDrive*>(object);
    if (drive != nullptr) adapter = drive->getAdapter();
  } else if (object->isInstanceOf("VelkArray")) {
    array = dynamic_cast<const Array*>(object);
    if (array != nullptr) adapter = array->adapter_;
  }
  if (adapter == nullptr) return;
  TableContext table{adapter, drive != nullptr, adapter->getFeature(featVantleArrayController) == 1,
                     drive != nullptr ? static_cast<int>(drive->getRaidLevel()) : -1};
  if (table.vantle && table.driveMode && !spannedLevel(table.level)) return;

  std::vector<RaidObject*> chunks;
  object->getChildren(chunks, "Chunk", true, false);
  std::vector<Segment> segments;
  uint64_t largestGroup = 0;
  for (RaidObject* child : chunks) {
    auto* chunk = dynamic_cast<const Chunk*>(child);
    if (chunk == nullptr) continue;
    const bool namesDrive = chunk->getAddr().getDeviceID() != kNoSegmentId;
    if (namesDrive && chunk->getGroup() == kNoSegmentId) return;
    if (!namesDrive || chunk->getGroupPosition() == kNoSegmentId) continue;
    Segment s{chunk->getGroup(), chunk->getGroupPosition(), chunk->getGroupSize(), chunk};
    segments.insert(std::upper_bound(segments.begin(), segments.end(), s, segmentBefore), s);
    largestGroup = std::max(largestGroup, s.group);
  }
  if (segments.empty()) return;
  fillGaps(segments, largestGroup);

  printSubSectionHeader(table.driveMode ? "Logical Device segment information"
                                        : "Array Physical Device Information");
  for (const Segment& s : segments) {
    char text[64];
    // A gap in an array's table has no drive to name; its place stands in.
    const auto device =
        static_cast<int>(s.chunk != nullptr ? s.chunk->getAddr().getDeviceID() : s.position);
    const int group = static_cast<int>(s.group);
    const int position = static_cast<int>(s.position);
    if (largestGroup > 0) {
      if (table.driveMode) {
        std::snprintf(text, sizeof text, "Group %d, Segment %d", group, position);
      } else {
        std::snprintf(text, sizeof text, "Group %d, Device %d", group, device);
      }
    } else {
      std::snprintf(text, sizeof text, table.driveMode ? "Segment %d" : "Device %d",
                    table.driveMode ? position : device);
    }
    char label[kSegmentLabelWidth];
    getFormattedString(1, text, kSegmentLabelWidth, label);
    if (s.chunk == nullptr) {
      CONFIGOUT->printf("%s: %s\n", label, "Missing");
      continue;
    }
    const Addr& where = s.chunk->getAddr();
    std::vector<const HardDrive*> rowDrives;
    if (const HardDrive* member = driveAt(adapter, where.getChannelID(), where.getDeviceID())) {
      rowDrives.push_back(member);
      if (table.vantle && table.driveMode && spannedLevel(table.level) &&
          static_cast<int>(member->getState()) == 2 &&
          member->associatedActiveSpare_ != kNoSegmentId) {
        if (const HardDrive* spare = driveAt(adapter, member->getAddr().getChannelID(),
                                             member->associatedActiveSpare_)) {
          rowDrives.push_back(spare);
        }
      }
    }
    for (const HardDrive* member : rowDrives) {
      if (!printSegmentDrive(table, label, s.chunk, member)) return;
    }
  }
  CONFIGOUT->write("\n");
  if (!table.vantle) return;
  const Array* owner = table.driveMode ? drive->getArray() : array;
  if (owner == nullptr) return;
  std::vector<HardDrive*> spares = owner->getAssignedSpareVector();
  if (!spares.empty()) {
    printSubSectionHeader("Array Hotspare Information");
    for (const HardDrive* spare : spares) {
      if (spare != nullptr) printHardDriveInfo(spare);
    }
  }
  CONFIGOUT->write("\n");
}

}  // namespace velkor::cli
