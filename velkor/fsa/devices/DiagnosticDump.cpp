#include "velkor/fsa/devices/DiagnosticDump.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cstring>
#include <set>
#include <string>

#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/devices/Battery.h"
#include "velkor/fsa/devices/DeviceProbe.h"
#include "velkor/fsa/devices/DeviceTransport.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr uint32_t kDcBatterySerial = 0x80000;
constexpr uint32_t kDcBatterySpecification = 0x100;
constexpr uint32_t kDcBatteryType18 = 0x500000;
constexpr uint32_t kDumpBatteryScsiMethod = 3;
constexpr uint32_t kOptionsOtherBattery = 0x200;
constexpr uint32_t kAdapterTypeOtherBattery = 18;
constexpr uint32_t kMaxMembers = 128;

// Containers printed since the last container table header. A set of
// numbers, so that no container is taken for another.
std::set<uint32_t>& printedContainers() {
  static std::set<uint32_t> printed;
  return printed;
}

uint32_t recordU32(const cttype& r, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, r.bytes + at, 4);
  return v;
}

bool isHalvikRomb(const FSAAPI_CONTEXT& c) {
  return c.platformCode == 9 || c.platformCode == 13 || c.platformCode == 14;
}

// The battery commands go out with SCSI method 3; the context's own is put
// back on every path.
class BatteryMethodScope {
 public:
  explicit BatteryMethodScope(FSAAPI_CONTEXT& c) : c_(c), saved_(c.scsiMethod) { c.scsiMethod = kDumpBatteryScsiMethod; }
  ~BatteryMethodScope() { c_.scsiMethod = saved_; }
  BatteryMethodScope(const BatteryMethodScope&) = delete;
  BatteryMethodScope& operator=(const BatteryMethodScope&) = delete;

 private:
  FSAAPI_CONTEXT& c_;
  uint32_t saved_;
};

std::string dumpValue(const char* fmt, int value) {
  char t[64];
  std::snprintf(t, sizeof t, fmt, value);
  return t;
}

void otherBattery(FSAAPI_CONTEXT& c, FsaDumpCallback cb, void* data) {
  std::array<uint8_t, 24> a{};
  const bool ok = SCSI_sendfib(&c, 0, kDcBatteryType18, a.data(), 24, 0) == 1;
  auto value = [&](size_t at, const char* fmt) {
    int16_t v = 0;
    std::memcpy(&v, a.data() + at, 2);
    return ok ? dumpValue(fmt, v) : std::string("Unknown");
  };
  MSC_DTprintf(cb, data, "\nBattery Serial Number:     NONE");
  MSC_DTprintf(cb, data, "\nFull Charge Capacity:      %s", value(16, "%d mAh").c_str());
  MSC_DTprintf(cb, data, "\nDesign capacity:           %s", value(14, "%d mAh").c_str());
  MSC_DTprintf(cb, data, "\nRemaining Capacity:        %s", value(18, "%d mAh").c_str());
  MSC_DTprintf(cb, data, "\nVoltage:                   %s", value(10, "%d mV").c_str());
  MSC_DTprintf(cb, data, "\nCurrent:                   %s", value(12, "%d mA").c_str());
  MSC_DTprintf(cb, data, "\nSpecification Information: NONE");
  MSC_DTprintf(cb, data, "\nTemperature:               %s", value(8, "%d C").c_str());
  MSC_DTprintf(cb, data, "\nLast recondition date:     NONE");
  MSC_DTprintf(cb, data, "\nNext recondition date:     NONE");
}

void cacheBattery(FSAAPI_CONTEXT& c, FsaDumpCallback cb, void* data) {
  const std::string none = isHalvikRomb(c) ? "Not Available" : "Unknown";
  FSA_BATTERY_INFO info;
  if (FsaBattery(c.handle, 2, &info) != 1) info = FSA_BATTERY_INFO{};
  auto word = [&](uint32_t control) -> std::optional<uint16_t> {
    std::array<uint8_t, 2> w{};
    if (SCSI_sendfib(&c, 0, control, w.data(), 2, 0) != 1) return std::nullopt;
    return static_cast<uint16_t>(w[0] | w[1] << 8);
  };
  auto valid = [&](uint32_t bit) { return (info.validFlags & bit) == bit; };
  auto show = [&](const char* label, bool present, const std::string& value) {
    MSC_DTprintf(cb, data, label, present ? value.c_str() : none.c_str());
  };
  const std::optional<uint16_t> serial = word(kDcBatterySerial);
  show("\nBattery Serial Number:     %s", serial.has_value(), serial ? dumpValue("%d", *serial) : "");
  show("\nFull Charge Capacity:      %s", valid(0x4), dumpValue("%hu mAh", info.fullChargeCapacity));
  show("\nDesign capacity:           %s", valid(0x8), dumpValue("%hu mAh", info.designCapacity));
  show("\nRemaining Capacity:        %s", valid(0x2), dumpValue("%hu mAh", info.remainingCapacity));
  show("\nVoltage:                    %s", valid(0x8000), dumpValue("%hu mV", info.voltage));
  show("\nCurrent:                   %s", valid(0x10), dumpValue("%hd mA", info.current));
  const std::optional<uint16_t> spec = word(kDcBatterySpecification);
  std::string specText;
  if (spec) specText = (*spec & 0x8000) != 0 ? dumpValue("%d mA", 65536 - *spec) : dumpValue("%d", *spec);
  show("\nSpecification Information: %s", spec.has_value(), specText);
  char kelvin[32];
  std::snprintf(kelvin, sizeof kelvin, "%.1f K", info.temperature / 10.0);
  show("\nTemperature:               %s", valid(0x800), kelvin);
  show("\nLast recondition date:     %s", valid(0x80000000u), dumpValue("0x%x", static_cast<int>(info.lastReconditionDate)));
  show("\nNext recondition date:     %s", valid(0x80000000u), dumpValue("0x%x", static_cast<int>(info.nextReconditionDate)));
}

}  // namespace

int MSC_ShowContainer(FSAAPI_CONTEXT* c, FsaDumpCallback cb, void* data, uint32_t number, int header, int numberFirst) {
  if (header != 0) {
    MSC_DTprintf(cb, data, "%s", MSC_ContainerTableHeader().c_str());
    printedContainers().clear();
  }
  cttype record{};
  uint32_t type = 0;
  if (!CT_GetContainer(c, number, &record, &type)) return 0;
  const uint32_t count = recordU32(record, 0);
  if ((count == 0 && type != 5 && type != 6) || printedContainers().count(number) != 0) return 0;
  printedContainers().insert(number);

  MSC_ContainerRecord row;
  row.number = number;
  row.type = type;
  row.record.assign(record.bytes, record.bytes + kContainerRecordSize);
  for (uint32_t i = 0; i < std::min(count, kMaxMembers); ++i) {
    MSC_ContainerRecord::Member m;
    m.index = recordU32(record, 20 + 4 * i);
    m.partition.assign(kPartitionSize, 0);
    if (m.index != 0) CT_GetPartitionInMemory(c, m.index, m.partition.data());
    uint16_t primaryEntries = 0;
    std::memcpy(&primaryEntries, m.partition.data() + 56, 2);
    if (primaryEntries != 0) {
      uint32_t handle = 0;
      std::memcpy(&handle, m.partition.data() + 124, 4);
      FSA_STORAGE_DEVICE device;
      SCSI_GetStandardID(c, &device, handle);
      m.bus = device.busNumber;
      m.target = device.target;
      m.lun = device.lun;
    }
    row.members.push_back(std::move(m));
  }
  const MSC_ContainerText out = MSC_ContainerRow(row, numberFirst != 0);
  MSC_DTprintf(cb, data, "%s", out.text.c_str());
  for (uint32_t secondary : out.secondaries) MSC_ShowContainer(c, cb, data, secondary, 0, 0);
  return 1;
}

void MSC_ShowBattery(FSAAPI_CONTEXT* c, FsaDumpCallback cb, void* data) {
  MSC_DTprintf(cb, data, "\n\nBattery Information");
  MSC_DTprintf(cb, data, "\n-------------------");
  BatteryMethodScope method(*c);
  if (c->adapterTypeCode == kAdapterTypeOtherBattery && (c->adapterInfoOptions & kOptionsOtherBattery) != 0) {
    otherBattery(*c, cb, data);
  } else {
    cacheBattery(*c, cb, data);
  }
}

FSA_STATUS MSC_DumpMonitorArchive(FSAAPI_CONTEXT*, uint32_t, FsaDumpCallback, void*) {
  return FSA_STS_NOT_IMPLEMENTED;  // the history log commands are not built yet
}

FSA_STATUS MSC_DumpMassiveTextData(FSAAPI_CONTEXT* c, uint32_t options, FsaDumpCallback cb, void* data) {
  if ((options & kDumpPartitions) != 0) {
    const FSA_STATUS st = CT_UpdateCache(c);
    if (st != 1) FsaRaise(st);
    const std::vector<FSA_PARTITION_CACHE_ELEMENT>& list = CT_CachedPartitions(c);
    MSC_DTprintf(cb, data, "%s", MSC_PartitionTableHeader(list.size()).c_str());
    for (const FSA_PARTITION_CACHE_ELEMENT& e : list) MSC_DTprintf(cb, data, "%s", MSC_PartitionRow(e).c_str());
    MSC_DTprintf(cb, data, "\n\n");
  }
  if ((options & kDumpContainers) != 0) {
    const uint32_t count = CT_GetContainerCount(c, nullptr, nullptr, nullptr, nullptr, 0);
    for (uint32_t n = 0; n < count; ++n)
      if (MSC_ShowContainer(c, cb, data, n, n == 0 ? 1 : 0, 1) != 0) MSC_DTprintf(cb, data, "\n");
    MSC_DTprintf(cb, data, "\n\n");
  }
  if ((options & kDumpBattery) != 0) MSC_ShowBattery(c, cb, data);
  if ((options & (kDumpHistory | kDumpHistoryLastRun)) != 0) return FSA_STS_NOT_IMPLEMENTED;
  return 1;
}

FSA_STATUS FsaDiagnostic(FsaHandle handle, int type, uint32_t* options, FsaDumpCallback callback, void* data) {
  return FsaRunPublic("FsaDiagnostic", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    switch (type) {
      case 0:
        return MSC_DumpMassiveTextData(&c, options != nullptr ? *options : 0, callback, data);
      case 2:
      case 3:
        // Either reconfiguration changes the adapter: a read-only handle may not.
        if (!kFsaWriteAccess.allows(c.accessMode)) return kFsaWriteAccess.refusal;
        CT_ReConfig(&c, type == 2 ? 2 : 1);
        return 1;
      case 5:
        MSC_ShowBattery(&c, callback, data);
        return 1;
      case 6:
        return MSC_DumpMonitorArchive(&c, options != nullptr ? *options : 0, callback, data);
      default:
        return 92;
    }
  });
}
