#include "velkor/tavor/sys/DeviceDiscovery.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "velkor/tavor/common/ByteOrder.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/Timer.h"
#include "velkor/tavor/sys/Command.h"
#include "velkor/tavor/sys/DeviceHandle.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

using namespace Core::SysMod;
using Command::SCSIRequest;

namespace {

constexpr int kLevel = 8;
constexpr uint32_t kEntrySize = 24;
// A list longer than this many entries is read no further: the length is
// the device's word, and the buffer is sized from it.
constexpr uint64_t kMaxEntries = 4096;

// The subsystem id (handle field 1) of the one controller model that keeps
// the identifiers of external logical devices in reversed 4-byte groups.
const char kGroupReversedSubsystem[] = "ABCD0D01";

std::string hex(const uint8_t* bytes, std::size_t count) {
  return Conversion::arrayToString(bytes, count, "");
}

// One CISS report-LUNs command with its allocation length.
bool reportLuns(const std::string& controller, uint8_t operation, uint8_t form,
                std::vector<uint8_t>& answer) {
  uint8_t cdb[12] = {operation, form};
  ConvertValueToBigEndianByteArray(cdb + 6, 4, static_cast<uint32_t>(answer.size()));
  std::fill(answer.begin(), answer.end(), 0);
  SCSIRequest request{};
  request.direction = Command::TRANSFER_IN;
  request.timeout = 1000;
  request.cdb = cdb;
  request.cdbLength = sizeof cdb;
  request.dataBuffer = answer.data();
  request.dataLength = static_cast<uint32_t>(answer.size());
  request.senseBuffer = nullptr;
  request.senseLength = 0;
  return Command::SendSCSICommand(controller, request) && request.scsiStatus == 0;
}

uint32_t listLength(const std::vector<uint8_t>& answer) {
  uint32_t length = 0;
  ConvertBigEndianByteArrayToValue(answer.data(), 4, length);
  return length;
}

// The two-step read: the header for the list's length, then the list. The
// entries are counted from both answers' lengths and the buffer, so a list
// that shrank between the two or a wild length never reads past the answer.
bool readLunList(const std::string& controller, uint8_t operation, uint8_t form,
                 std::vector<uint8_t>& answer, uint32_t& entries) {
  entries = 0;
  answer.assign(8, 0);
  if (!reportLuns(controller, operation, form, answer)) return false;
  const uint64_t first = std::min<uint64_t>(listLength(answer), kMaxEntries * kEntrySize);
  if (first / kEntrySize == 0) return false;
  answer.assign(static_cast<std::size_t>(first + 8), 0);
  if (!reportLuns(controller, operation, form, answer)) return false;
  const uint64_t second = listLength(answer);
  entries = static_cast<uint32_t>(std::min({first, second, uint64_t{answer.size() - 8}}) / kEntrySize);
  return true;
}

void append(DeviceHandleMap& devices, uint16_t kind, const std::string& handle) {
  devices[kind].push_back(handle);
}

const char* kindText(uint16_t kind) {
  switch (kind) {
    case PHYSICAL_DRIVE: return "PHYSICAL_DRIVE";
    case TAPE_DRIVE: return "TAPE_DRIVE";
    case EXPANDER: return "EXPANDER";
    case SEP: return "SEP";
    case EXTERNAL_ARRAY_CONTROLLER: return "EXTERNAL_ARRAY_CONTROLLER";
    default: return "UNKNOWN";
  }
}

std::string csmiAddress(uint8_t phy, const uint8_t* sas) {
  return "CSMI:" + std::to_string(phy) + ":" + hex(sas, 8);
}

CSMIPhysicalDeviceInfo recordOf(const uint8_t* entity, uint8_t kind, bool behindExpander,
                                const CSMIAddress& parent, uint8_t phyIndex) {
  CSMIPhysicalDeviceInfo info;
  info.kind = kind;
  info.phyIdentifier = entity[CsmiPhyInfo::kPhyIdentifier];
  std::memcpy(info.sasAddress, entity + CsmiPhyInfo::kAttachedSasAddress, 8);
  if (behindExpander) {
    info.parentPhyIdentifier = parent.phyIdentifier;
    std::memcpy(info.parentSasAddress, parent.sasAddress, 8);
  }
  info.phyIndex = phyIndex;
  return info;
}

}  // namespace

uint64_t AddressUniqueID(const CSMIPhysicalDeviceInfo& info) {
  uint64_t key = 0;
  std::memcpy(&key, info.sasAddress, sizeof key);
  return key;
}

uint32_t DiscoverUnmaskedPhysicalDevices(const std::string& controller, DeviceHandleMap& devices) {
  devices.clear();
  Common::DebugLogger::Log(kLevel, "Entered DiscoverUnmaskedPhysicalDevices");
  HandleFields fields;
  toPropertyTable(controller, fields);
  const uint32_t count = fields[FIELD_DEVICE_TYPE] == "ARRAY_CONTROLLER"
                             ? DiscoverVantleArrayPhysicalDevices(controller, devices)
                             : DiscoverCSMIPhysicalDevices(controller, devices);
  Common::DebugLogger::Log(kLevel, "DiscoverUnmaskedPhysicalDevices discovered %d devices",
                           static_cast<int>(count));
  return count;
}

uint32_t DiscoverVantleArrayPhysicalDevices(const std::string& controller,
                                            DeviceHandleMap& devices) {
  devices.clear();
  HandleFields fields;
  toPropertyTable(controller, fields);
  std::vector<uint8_t> answer;
  uint32_t entries = 0;
  if (!readLunList(controller, 0xC3, 0x02, answer, entries)) return 0;
  uint32_t count = 0;
  for (uint32_t i = 0; i < entries; ++i) {
    const uint8_t* e = answer.data() + 8 + kEntrySize * i;
    const uint8_t type = e[16];
    uint16_t kind = type;
    uint16_t drive = 0;
    if (type == 7) {
      kind = EXTERNAL_ARRAY_CONTROLLER;
      drive = e[0];
    } else {
      if ((e[3] & 0x3F) != 0) continue;
      drive = static_cast<uint16_t>((((e[7] & 0x3F) << 8) | e[6]) - 256);
      if (type == 1 || type == 2 || type == 9)
        kind = (e[17] & 1) != 0 ? TAPE_DRIVE : PHYSICAL_DRIVE;
    }
    const bool known = type == 1 || type == 2 || type == 9 || type == 5 || type == 6 || type == 7;
    HandleFields device;
    device[FIELD_UNIQUE_KEY] = fields[FIELD_UNIQUE_KEY];
    device[FIELD_NODE] = fields[FIELD_NODE];
    device[FIELD_DEVICE_INDEX] = std::to_string(drive);
    device[FIELD_PROTOCOL] = fields[FIELD_PROTOCOL];
    device[FIELD_ADDRESS] = "CISS:" + hex(e, 8);
    device[FIELD_DEVICE_TYPE] = known ? kindText(kind) : "UNKNOWN";
    device[FIELD_PARENT_ADDRESS] = fields[FIELD_ADDRESS];
    append(devices, kind, toDeviceInfo(device));
    ++count;
  }
  return count;
}

void ProcessCSMIEndDevice(CSMICommandHandler& handler, OpenDeviceNode& node, const uint8_t* entity,
                          bool behindExpander, const CSMIAddress& parent, CSMIDeviceMap& records,
                          uint8_t phyIndex) {
  if (entity == nullptr || entity[CsmiPhyInfo::kAttachedDeviceType] != 0x10) return;
  uint8_t cdb[6] = {0x12, 0x00, 0x00, 0x00, 0x74, 0x00};
  uint8_t answer[116] = {};
  uint8_t sense[40] = {};
  uint32_t length = sizeof answer;
  uint8_t status = 0;
  CSMIAddress target;
  target.phyIdentifier = entity[CsmiPhyInfo::kPhyIdentifier];
  std::memcpy(target.sasAddress, entity + CsmiPhyInfo::kAttachedSasAddress, 8);
  if (!handler.SendCSMISSPPassthruCommand(node, Command::TRANSFER_IN, target, cdb, sizeof cdb,
                                          answer, length, sense, sizeof sense, status))
    return;
  const char* product = reinterpret_cast<const char*>(answer + 16);
  uint8_t kind = 0;
  switch (answer[0]) {
    case 0x00:
      Common::DebugLogger::Log(kLevel, "Direct Access Device. Product ID: %.16s", product);
      kind = 0x10;
      break;
    case 0x0D:
      Common::DebugLogger::Log(kLevel, "SES Device. Product ID: %.16s", product);
      kind = 0x1D;
      break;
    case 0x01:
      Common::DebugLogger::Log(kLevel, "Sequential Access Device. Product ID: %.16s", product);
      return;
    default:
      return;
  }
  const CSMIPhysicalDeviceInfo info = recordOf(entity, kind, behindExpander, parent, phyIndex);
  // The map's insert replaces: a device met again keeps its first record.
  if (records.find(AddressUniqueID(info)) == records.end())
    records.insert(CSMIDeviceMap::value_type(AddressUniqueID(info), info));
}

void ProcessCSMIExpander(CSMICommandHandler& handler, OpenDeviceNode& node, const uint8_t* entity,
                         bool behindExpander, const CSMIAddress& parent, CSMIDeviceMap& records,
                         uint8_t phyIndex) {
  if (entity == nullptr) return;
  const CSMIPhysicalDeviceInfo info = recordOf(
      entity, entity[CsmiPhyInfo::kAttachedDeviceType], behindExpander, parent, phyIndex);
  // Each expander is walked once: that also ends loops in the topology.
  if (records.find(AddressUniqueID(info)) != records.end()) return;
  records.insert(CSMIDeviceMap::value_type(AddressUniqueID(info), info));
  const uint8_t routePhy = entity[CsmiPhyInfo::kPhyIdentifier];
  const uint8_t routePort = entity[CsmiPhyInfo::kPortIdentifier];
  const uint8_t* expander = info.sasAddress;

  uint8_t response[CsmiSmp::kResponseSize] = {};
  uint8_t frameType = 0x40, function = 0x00, result = 0, byte3 = 0, connection = 0;
  if (!handler.SendCSMISMPPassthruCommand(node, Command::TRANSFER_IN_OUT, routePhy, routePort,
                                          expander, frameType, function, nullptr, 4, result,
                                          byte3, response, sizeof response, connection))
    return;
  // Response frame byte k lies at response[k - 4].
  const uint8_t phys = response[5];
  Common::DebugLogger::Log(kLevel, "Expander reports %d phys", phys);
  CSMIAddress self;
  self.phyIdentifier = routePhy;
  std::memcpy(self.sasAddress, expander, 8);
  for (uint8_t n = 0; n < phys; ++n) {
    Common::Synchronization::Sleep(50);
    // The request bytes after the frame's first four; the request length
    // (12) counts the whole frame, so the buffer is the field's full size.
    uint8_t request[CsmiSmp::kRequestSize] = {};
    request[5] = n;  // request frame byte 9: the phy
    std::fill(std::begin(response), std::end(response), 0);
    frameType = 0x40;
    function = 0x10;
    if (!handler.SendCSMISMPPassthruCommand(node, Command::TRANSFER_IN_OUT, routePhy, routePort,
                                            expander, frameType, function, request, 12, result,
                                            byte3, response, sizeof response, connection))
      continue;
    const uint8_t* attached = response + 20;  // frame bytes 24-31
    if (std::memcmp(attached, expander, 8) == 0) continue;
    uint8_t phy[CsmiPhyInfo::kEntitySize] = {};
    const uint8_t deviceType = response[8] & 0x70;  // frame byte 12
    if (deviceType != 0) {
      std::memcpy(phy + CsmiPhyInfo::kIdentifySasAddress, response + 12, 8);  // frame 16-23
      std::memcpy(phy + CsmiPhyInfo::kAttachedSasAddress, attached, 8);
      phy[CsmiPhyInfo::kPhyIdentifier] = routePhy;
      phy[CsmiPhyInfo::kPortIdentifier] = routePort;
      phy[CsmiPhyInfo::kAttachedDeviceType] = deviceType;
      phy[CsmiPhyInfo::kAttachedTargetProtocols] = response[11] & 0x0F;  // frame byte 15
    }
    const unsigned number = (response[8] >> 4) & 7;
    if (number <= 1) {
      const bool virtualPhy = (response[39] & 0x80) != 0;  // frame byte 43
      if (number == 1 && (virtualPhy || (response[11] & 0x09) != 0))
        ProcessCSMIEndDevice(handler, node, phy, true, self, records, n);
    } else {
      ProcessCSMIExpander(handler, node, phy, true, self, records, n);
    }
  }
}

uint32_t DiscoverCSMIPhysicalDevices(const std::string& controller, DeviceHandleMap& devices) {
  devices.clear();
  HandleFields fields;
  toPropertyTable(controller, fields);
  Common::DebugLogger::Log(kLevel, "Entered DiscoverCSMIPhysicalDevices.");
  OpenDeviceNode node(fields, false);
  CSMICommandHandler handler(false);
  if (!node.isOpen()) {
    Common::DebugLogger::Log(kLevel, "Node open failed in DiscoverCSMIPhysicalDevices. Code: 0x%08X",
                             static_cast<uint32_t>(node.lastError));
    return 0;
  }
  std::vector<uint8_t> info(CsmiPhyInfo::kSize, 0);
  uint32_t returnCode = 0;
  // A refused request (a return code) left the list unfilled: as a failure.
  if (!handler.SendCSMICommand(node, kCsmiPhyInfo, info.data(), CsmiPhyInfo::kSize, returnCode) ||
      returnCode != 0) {
    Common::DebugLogger::Log(
        kLevel, "CSMI GetPhyInfo failed in DiscoverCSMIPhysicalDevices. ReturnCode: 0x%08X, llError: 0x%08X",
        returnCode, handler.lastError());
    return 0;
  }
  const uint8_t phys = info[CsmiPhyInfo::kCount];
  Common::DebugLogger::Log(kLevel, "CSMI GetPhysInfo returns %d phys", phys);
  CSMIDeviceMap records;
  const CSMIAddress none;
  for (uint8_t i = 0; i < std::min<std::size_t>(phys, CsmiPhyInfo::kMaxEntities); ++i) {
    const uint8_t* entity = info.data() + CsmiPhyInfo::kEntities + CsmiPhyInfo::kEntitySize * i;
    const uint8_t type = entity[CsmiPhyInfo::kAttachedDeviceType];
    const uint8_t protocols = entity[CsmiPhyInfo::kAttachedTargetProtocols];
    if (type == 0x10 && (protocols & 0x09) != 0) {
      Common::DebugLogger::Log(kLevel, "Phy %d: End device.", i);
      ProcessCSMIEndDevice(handler, node, entity, false, none, records, i);
    } else if ((type == 0x20 || type == 0x30) && (protocols & 0x02) != 0) {
      Common::DebugLogger::Log(kLevel, "Phy %d: Expander.", i);
      ProcessCSMIExpander(handler, node, entity, false, none, records, i);
    } else {
      Common::DebugLogger::Log(kLevel, "Phy %d: Unknown or not connected.", i);
    }
  }
  uint32_t count = 0;
  for (CSMIDeviceMap::iterator it = records.begin(); it != records.end(); ++it) {
    const CSMIPhysicalDeviceInfo& r = it->second;
    uint16_t kind = 0;
    if (r.kind == 0x20 || r.kind == 0x30) {
      kind = EXPANDER;
    } else if ((r.kind & 0x10) != 0 && (r.kind & 0x0D) == 0x0D) {
      kind = SEP;
    } else if (r.kind == 0x10) {
      kind = PHYSICAL_DRIVE;
    } else {
      continue;
    }
    HandleFields device;
    device[FIELD_UNIQUE_KEY] = fields[FIELD_UNIQUE_KEY];
    device[FIELD_NODE] = fields[FIELD_NODE];
    device[FIELD_PROTOCOL] = "3";
    device[FIELD_ADDRESS] = csmiAddress(r.phyIdentifier, r.sasAddress);
    device[FIELD_DEVICE_TYPE] = kindText(kind);
    device[FIELD_PARENT_ADDRESS] = csmiAddress(r.parentPhyIdentifier, r.parentSasAddress);
    append(devices, kind, toDeviceInfo(device));
    ++count;
  }
  Common::DebugLogger::Log(kLevel, "DiscoverCSMIPhysicalDevices discovered %d devices",
                           static_cast<int>(count));
  return count;
}

bool DiscoverMaskedPhysicalDevice(const std::string& controller, uint16_t driveNumber,
                                  EnPhysicalDeviceType /*kind*/,
                                  Common::list<std::string>& devices) {
  HandleFields fields;
  toPropertyTable(controller, fields);
  if (fields[FIELD_DEVICE_TYPE] != "ARRAY_CONTROLLER") return false;
  HandleFields device;
  device[FIELD_UNIQUE_KEY] = fields[FIELD_UNIQUE_KEY];
  device[FIELD_NODE] = fields[FIELD_NODE];
  device[FIELD_DEVICE_INDEX] = std::to_string(driveNumber);
  device[FIELD_PROTOCOL] = "9";
  device[FIELD_ADDRESS] = "CISS:";
  devices.push_back(toDeviceInfo(device));
  return true;
}

uint32_t DiscoverUnmaskedLogicalDevices(const std::string& controller,
                                        Common::list<std::string>& external,
                                        Common::map<uint16_t, std::string>& local) {
  external.clear();
  local.clear();
  HandleFields fields;
  toPropertyTable(controller, fields);
  const uint16_t protocol = Conversion::toNumber<uint16_t>(fields[FIELD_PROTOCOL]);
  std::vector<uint8_t> answer;
  uint32_t entries = 0;
  if (!readLunList(controller, protocol == 2 ? 0xC4 : 0xC2, 0x01, answer, entries)) return 0;
  for (uint32_t i = 0; i < entries; ++i) {
    const uint8_t* e = answer.data() + 8 + kEntrySize * i;
    const uint16_t number = static_cast<uint16_t>(e[0] | e[1] << 8);
    HandleFields device;
    device[FIELD_UNIQUE_KEY] = fields[FIELD_UNIQUE_KEY];
    device[FIELD_NODE] = fields[FIELD_NODE];
    device[FIELD_DEVICE_INDEX] = std::to_string(number);
    device[FIELD_PROTOCOL] = fields[FIELD_PROTOCOL];
    device[FIELD_ADDRESS] = "CISS:" + hex(e, 8);
    device[FIELD_PARENT_ADDRESS] = fields[FIELD_ADDRESS];
    if (e[4] == 1) {
      uint8_t identifier[16];
      std::memcpy(identifier, e + 8, 16);
      if (fields[FIELD_SUBSYSTEM_ID] == kGroupReversedSubsystem)
        for (int g = 0; g < 4; ++g) std::reverse(identifier + 4 * g, identifier + 4 * g + 4);
      device[FIELD_IDENTIFIER] = hex(identifier, 16);
      device[FIELD_DEVICE_TYPE] = "EXTERNAL_LOGICAL_DEVICE";
      external.push_back(toDeviceInfo(device));
    } else {
      device[FIELD_IDENTIFIER] = hex(e + 8, 16);
      device[FIELD_DEVICE_TYPE] = "LOCAL_LOGICAL_DEVICE";
      local[number] = toDeviceInfo(device);
    }
  }
  return entries;
}

uint32_t DiscoverMaskedLogicalDevice(const std::string& controller, uint16_t number,
                                     Common::map<uint16_t, std::string>& local) {
  if (local.find(number) != local.end()) return 0;
  HandleFields fields;
  toPropertyTable(controller, fields);
  HandleFields device;
  device[FIELD_UNIQUE_KEY] = fields[FIELD_UNIQUE_KEY];
  device[FIELD_NODE] = fields[FIELD_NODE];
  device[FIELD_DEVICE_INDEX] = std::to_string(number);
  device[FIELD_PROTOCOL] = fields[FIELD_PROTOCOL];
  device[FIELD_ADDRESS] = "BMIC:" + std::to_string(number);
  device[FIELD_DEVICE_TYPE] = "LOCAL_LOGICAL_DRIVE";
  device[FIELD_PARENT_ADDRESS] = fields[FIELD_ADDRESS];
  local[number] = toDeviceInfo(device);
  return 1;
}

}  // namespace Discovery
}  // namespace SysMod
}  // namespace Interface
