#include "velkor/fsa/devices/DiagnosticDump.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cstring>
#include <set>
#include <string>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/ControllerLogs.h"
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
  return common::ByteView(r.bytes, sizeof r.bytes).u32le(at).value_or(0);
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
    const int16_t v = common::ByteView(a).s16le(at).value_or(0);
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

bool isHalvikLegacy(const FSAAPI_CONTEXT& c) { return c.platformCode == 8 || isHalvikRomb(c); }

constexpr uint32_t kOptionsNewLogInterface = 0x10000;
constexpr size_t kMeasuredText = 255;
constexpr uint32_t kLegacyEntries = 100;

// A piece of text whose length goes to the first u32 of the caller's record
// before the callback gets it.
void emitMeasured(FsaDumpCallback cb, void* data, const std::string& text) {
  if (data != nullptr) {
    const auto length = static_cast<uint32_t>(text.size());
    std::memcpy(data, &length, 4);
  }
  if (cb != nullptr) cb(text.c_str(), data);
}

// The history text cut into numbered lines: a line that starts in a piece
// gets "[nn]: " before it; the unterminated tail of a piece is printed as it
// is and continues in the next one (unless the piece reached beyond the
// log's end: then it is dropped). Measured output cuts every text to 255
// characters and records its length.
class LogLines {
 public:
  LogLines(FsaDumpCallback cb, void* data, bool measured) : cb_(cb), data_(data), measured_(measured) {}

  void piece(std::string text, bool beyond) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    size_t from = 0;
    while (from < text.size()) {
      const size_t newline = text.find('\n', from);
      if (newline == std::string::npos) {
        if (beyond) return;
        prefix();
        emit(text.substr(from));
        lineStart_ = false;
        return;
      }
      prefix();
      std::string line = text.substr(from, newline - from);
      if (measured_ && line.size() > kMeasuredText - 1) line.resize(kMeasuredText - 1);
      emit(line + "\n");
      lineStart_ = true;
      from = newline + 1;
    }
  }

 private:
  void prefix() {
    if (!lineStart_) return;
    char number[32];
    std::snprintf(number, sizeof number, "[%02d]: ", ++number_);
    emit(number);
  }
  void emit(std::string text) {
    if (!measured_) return MSC_DTprintf(cb_, data_, "%s", text.c_str());
    if (text.size() > kMeasuredText) text.resize(kMeasuredText);
    emitMeasured(cb_, data_, text);
  }

  FsaDumpCallback cb_;
  void* data_;
  bool measured_;
  bool lineStart_ = true;
  int number_ = 0;
};

// Reads a log of `size` bytes in pieces of at most 432 with `command`,
// handing each to each(piece, beyond). A piece of nothing before the end
// stops the read.
template <class Each>
void readPieces(FSAAPI_CONTEXT* c, uint32_t size, unsigned command, Each&& each) {
  uint32_t position = 0, read = 0;
  std::array<uint8_t, kLogPieceSize> buffer{};
  while (read < size) {
    uint32_t length = std::min<uint32_t>(kLogPieceSize, size - read);
    CT_NewGetNvLogEntry(c, &position, &length, buffer.data(), command);
    if (length == 0) return;
    const bool beyond = uint64_t{read} + length > size;
    each(std::string(reinterpret_cast<const char*>(buffer.data()), length), beyond);
    read += length;
  }
}

std::string entryText(const uint8_t* entry, size_t size) {
  const auto* text = reinterpret_cast<const char*>(entry);
  return std::string(text, strnlen(text, size));
}

void oldInterfaceHistory(FSAAPI_CONTEXT* c, uint32_t options, FsaDumpCallback cb, void* data) {
  if ((options & (kDumpHistory | kDumpHistoryLastRun)) == 0) return;
  try {
    CT_GetLogSize(c);
  } catch (const FsaRaised& raised) {
    if (raised.status != 37 || !isHalvikLegacy(*c)) throw;
    std::array<uint8_t, kNvLogLegacyLineSize> entry{};
    const struct {
      uint32_t option, selector;
      const char* banner;
    } runs[] = {{kDumpHistoryLastRun, 1, "\n\n *** HISTORY BUFFER FROM LAST RUN ***\n\n"},
                {kDumpHistory, 0, "\n\n *** HISTORY BUFFER FROM CURRENT CONTROLLER RUN ***\n\n"}};
    for (const auto& run : runs) {
      if ((options & run.option) == 0) continue;
      MSC_DTprintf(cb, data, "%s", run.banner);
      for (uint32_t i = 0; i < kLegacyEntries; ++i) {
        CT_GetLegacyNvLogEntry(c, i, run.selector, entry.data());
        MSC_DTprintf(cb, data, "%s", entryText(entry.data(), entry.size()).c_str());
      }
      MSC_DTprintf(cb, data, "\n");
    }
    return;
  }
  if ((options & kDumpHistory) == 0) return;
  MSC_DTprintf(cb, data, "\n\n");
  MSC_DTprintf(cb, data, " ***      HISTORY BUFFER FROM CONTROLLER     ***\n");
  MSC_DTprintf(cb, data, " ***      Note: Times present elapsed or     ***\n");
  MSC_DTprintf(cb, data, " ***            Greenwich Mean Time once     ***\n");
  MSC_DTprintf(cb, data, " ***            host time update is sent     ***\n\n");
  const FsaNvLogRing ring = FsaNvLogRingState();
  std::array<uint8_t, kNvLogLineSize> entry{};
  bool lineStart = true;
  int lastNumber = 0;
  auto show = [&](uint32_t line, int number) {
    CT_GetNvLogEntry(c, line, 0, entry.data());
    const std::string text = entryText(entry.data(), entry.size());
    if (lineStart) {
      MSC_DTprintf(cb, data, "[%02d]: %s", number, text.c_str());
      lastNumber = number;
    } else {
      MSC_DTprintf(cb, data, "%s", text.c_str());
    }
    lineStart = !text.empty() && text.back() == '\n';
  };
  for (uint32_t line = ring.startLine; line < ring.logLines; ++line)
    show(line, static_cast<int>(line - ring.startLine));
  // The wrapped part counts on from the last number the first part showed.
  const int base = lastNumber;
  for (uint32_t line = 0; line < ring.startLine && line < ring.logLines; ++line)
    show(line, base + static_cast<int>(line));
  MSC_DTprintf(cb, data, "\n");
}

void newInterfaceHistory(FSAAPI_CONTEXT* c, FsaDumpCallback cb, void* data) {
  try {
    uint32_t size = 0, w2 = 0, w3 = 0;
    CT_NewGetLogSize(c, &size, &w2, &w3, kCtGetLogSize);
    if (size == 0) return;
    MSC_DTprintf(cb, data, "\n\n");
    MSC_DTprintf(cb, data, " ***      HISTORY BUFFER FROM CONTROLLER     ***\n");
    LogLines lines(cb, data, false);
    readPieces(c, size, kCtGetNvLogEntry, [&](const std::string& piece, bool beyond) { lines.piece(piece, beyond); });
    MSC_DTprintf(cb, data, "\n");
  } catch (const FsaRaised&) {
    // A read that fails ends the dump quietly.
  }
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
    primaryEntries = common::ByteView(m.partition).u16le(56).value_or(0);
    if (primaryEntries != 0) {
      uint32_t handle = 0;
      handle = common::ByteView(m.partition).u32le(124).value_or(0);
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

FSA_STATUS MSC_DumpMonitorArchive(FSAAPI_CONTEXT* c, uint32_t options, FsaDumpCallback cb, void* data) {
  if ((options & kDumpHistory) == 0) return 1;
  try {
    uint32_t size = 0, w2 = 0, w3 = 0;
    CT_NewGetLogSize(c, &size, &w2, &w3, kCtGetHistLogSize);
    if (size == 0) return 1;
    uint32_t method = 1;
    CT_SetGetNvLogObfuscationMethod(c, &method);
    const bool plain = method == kNvLogPlainText;
    if (plain) {
      emitMeasured(cb, data, "\n\n");
      emitMeasured(cb, data, " ***      HISTORY BUFFER FROM CONTROLLER     ***\n");
    }
    LogLines lines(cb, data, true);
    readPieces(c, size, kCtGetHistLogEntry, [&](const std::string& piece, bool beyond) {
      if (!plain) return emitMeasured(cb, data, piece);
      lines.piece(piece, beyond);
      emitMeasured(cb, data, "\n");
    });
  } catch (const FsaRaised&) {
    // A read that fails ends the dump; what was printed stays.
  }
  return 1;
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
  if ((c->adapterInfoOptions & kOptionsNewLogInterface) == 0) {
    oldInterfaceHistory(c, options, cb, data);
  } else if ((options & kDumpHistory) != 0) {
    newInterfaceHistory(c, cb, data);
  }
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
