// FIB 500: the container commands (VM 2) the open sends, the bus
// information of the device commands (VM 3) and the dynamic adapter
// properties (VM 25). Offsets are within the FIB's data area: a container
// command's answer carries its VM status at 0, the command echo at 4, the
// command status at 8, answer words 1-3 at 12-20 and its data from 32; a
// device command's answer its status at 0 and its data from 20.
#include <algorithm>
#include <cstring>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/ContainerAnswer.h"
#include "emulator/fsa/DeviceAnswer.h"
#include "emulator/fsa/Wire.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Reply;


void putGroups(common::ByteWriter d, const std::optional<OptionGroup>* groups, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    common::ByteWriter g = d.from(36 * k);
    if (!groups[k]) {
      put32(g, 0, 0xFFFFFFFFu);
      put32(g, 4, 0xFFFFFFFFu);
      continue;
    }
    const OptionGroup& o = *groups[k];
    const std::int32_t words[9] = {o.minMembers, o.maxMembers, o.minStripe, o.maxStripe,
                                   o.defaultStripe, o.sizeUnit, o.word6, o.word7, o.limit};
    for (std::size_t w = 0; w < 9; ++w) put32(g, 4 * w, static_cast<std::uint32_t>(words[w]));
  }
}

// 4: the container count as the command status, the container and
// simple-volume limits in words 1 and 2, the extended-limits block as data.
void containerCount(Command& c, Reply& r) {
  const ContainerLimits& l = c.adapter.containerLimits;
  std::vector<std::uint8_t> block(46, 0);
  put16(block, 0, l.extendedLimitVersion);
  for (std::size_t i = 0; i < l.extendedLimits.size(); ++i)
    put16(block, 2 + 2 * i, l.extendedLimits[i]);
  ctAnswer(c, r, l.count, l.maxContainers, l.maxSimpleVolumes, block);
}

// 64: the SCSI method as the command status.
void scsiMethod(Command& c, Reply& r) { ctAnswer(c, r, c.adapter.scsiMethod, 0, 0, {}); }

// 73: the container parameters, 8 groups of 9 words.
void containerOptions(Command& c, Reply& r) {
  std::vector<std::uint8_t> d(288, 0);
  putGroups(d, c.adapter.containerOptions.data(), 8);
  ctAnswer(c, r, kCtOptionsOk, 0, 0, d);
}

// 217: the 500-series parameters, 6 groups.
void containerOptions500(Command& c, Reply& r) {
  std::vector<std::uint8_t> d(216, 0);
  putGroups(d, c.adapter.containerOptions500.data(), 6);
  ctAnswer(c, r, kCtOk, 0, 0, d);
}

// 87: the miscellaneous status (48 bytes with supplement feature bit 4, else
// the older 40): word 0 the status, bytes 4-11 the serial number.
void miscStatus(Command& c, Reply& r) {
  const bool wide = (c.adapter.generalInfo.supportedOptions & 0x10) != 0;
  std::vector<std::uint8_t> d(wide ? 48 : 40, 0);
  put32(d, 0, c.adapter.miscStatus);
  put32(d, 4, c.adapter.enumeration.serialNumber0);
  put32(d, 8, c.adapter.enumeration.serialNumber1);
  ctAnswer(c, r, kCtMiscStatusOk, 0, 0, d);
}

// 190: the alarm's 8-byte record, flags in byte 0.
void alarmState(Command& c, Reply& r) {
  std::vector<std::uint8_t> d(8, 0);
  d[0] = c.adapter.alarm;
  ctAnswer(c, r, kCtAlarmOk, 0, 0, d);
}

// 193: the OEM id as the command status.
void eeOemId(Command& c, Reply& r) { ctAnswer(c, r, c.adapter.eeOemId, 0, 0, {}); }

// 219: the RAID-6 options, 340 bytes: words at 4 and 8, count at 12, flags at 16,
// entries of 4 bytes at 84 and (flags bit 0) 212, 32 each.
void raid6Options(Command& c, Reply& r) {
  const Raid6Options& o = c.adapter.raid6Options;
  std::vector<std::uint8_t> d(340, 0);
  put32(d, 4, o.word4);
  put32(d, 8, o.word8);
  put32(d, 12, o.count.value_or(static_cast<std::uint32_t>(o.table1.size())));
  put32(d, 16, o.flags);
  auto table = [&](std::size_t at, const std::vector<Raid6Entry>& entries) {
    for (std::size_t i = 0; i < entries.size() && i < 32; ++i) {
      d[at + 4 * i] = entries[i].a;
      d[at + 4 * i + 1] = entries[i].b;
      put16(d, at + 4 * i + 2, entries[i].value);
    }
  };
  table(84, o.table1);
  table(212, o.table2);
  ctAnswer(c, r, kCtOk, 0, 0, d);
}

// Any other container command: not supported.
void containerNotSupported(Command& c, Reply& r) { ctAnswer(c, r, kCtNotSupported, 0, 0, {}); }

// The bus information: bus count at 4, targets per bus at 8, per bus the
// initiator id at 12+b and the state at 22+b; the version at 32, per bus
// the type at 36+4b, the ports at 76+b and the speed at 86+2b.
std::vector<std::uint8_t> busInfo(const Adapter& a) {
  std::vector<std::uint8_t> d(156, 0);
  put32(d, 4, static_cast<std::uint32_t>(a.buses.size()));
  put32(d, 8, a.targetsPerBus);
  put32(d, 32, a.busInfoVersion);
  for (std::size_t b = 0; b < a.buses.size(); ++b) {
    d[12 + b] = a.buses[b].initiatorId;
    d[22 + b] = a.buses[b].state;
    put32(d, 36 + 4 * b, a.buses[b].type);
    d[76 + b] = a.buses[b].ports;
    put16(d, 86 + 2 * b, a.buses[b].speed);
  }
  return d;
}

// 12 EnhancedGetBusInfo: the 156-byte record.
void enhancedBusInfo(Command& c, Reply& r) { deviceAnswer(c, r, kStOk, busInfo(c.adapter)); }

// 9 GetBusInfo: its first 32 bytes.
void plainBusInfo(Command& c, Reply& r) {
  std::vector<std::uint8_t> d = busInfo(c.adapter);
  d.resize(32);
  deviceAnswer(c, r, kStOk, d);
}

// Any other device command: refused as not supported.
void deviceNotSupported(Command& c, Reply& r) { deviceAnswer(c, r, kStFailed, {}); }

// VM 25: the 480-byte dynamic properties.
void dynamicProperties(Command& c, Reply& r) {
  const DynamicProperties& p = c.adapter.dynamicProperties;
  r.data.assign(480, 0);
  common::ByteWriter d(r.data);
  put32(d, 0, p.status);
  d.bytes(4, common::ByteView(p.validity));
  put32(d, 44, p.taskPriority);
  d.u8(52, p.cachePolicy);
  put32(d, 88, p.performanceMode);
  put16(d, 92, p.powerManagement);
  put32(d, 96, p.stayAwakeStart);
  put32(d, 100, p.stayAwakeEnd);
  put32(d, 104, p.spinupInternal);
  put32(d, 108, p.spinupExternal);
  d.u8(121, p.functionalMode);
  put64(d, 124, p.bootDeviceWwn);
  d.u8(82, p.driveCount);
  d.u8(83, p.buLearnStatus);
  d.u8(132, static_cast<std::uint8_t>(p.buStorageStatus << 4 | (p.buStatus & 0x0F)));
  d.u8(134, static_cast<std::uint8_t>(p.buFuelStatus & 0x0F));
  put16(d, 136, static_cast<std::uint16_t>(p.buTemperature));
  for (std::size_t i = 0; i < 10; ++i)
    put16(d, 138 + 2 * i, static_cast<std::uint16_t>(p.buValues[i]));
  put16(d, 160, static_cast<std::uint16_t>(p.buChargeLevel));
  put32(d, 162, p.buTimeEstimate);
  putBytes(d, 166, common::ByteView::of(p.buSerial), 16);
  put16(d, 182, static_cast<std::uint16_t>(p.buCapacitance));
  d.u8(184, p.linkRate);
  d.u8(185, p.historyLevel);
  d.u8(208, p.fairnessMode);
  put16(d, 210, static_cast<std::uint16_t>(p.buLearnTime));
  for (std::size_t i = 0; i < 4; ++i) put16(d, 212 + 2 * i, p.fairness[i]);
  // Raw bytes of the machine description; any that would pass the record's
  // end are left out.
  for (const auto& [offset, bytes] : p.raw) d.bytes(offset, bytes);
}

// VM 28: the performance-mode parameters for the mode asked for (data byte 5).
void performanceParameters(Command& c, Reply& r) {
  const PerformanceParameters& p = c.adapter.performanceParameters;
  r.data.assign(96, 0);
  common::ByteWriter d(r.data);
  put32(d, 0, p.status);
  if (p.status != kStOk) return;
  d.u8(4, p.version);
  d.u8(5, c.data[5]);
  put16(d, 6, p.flags);
  put64(d, 8, p.presenceMask);
  d.bytes(28, p.values);
}

// Any other VM command: ST_NOTSUPP in the first word.
void vmNotSupported(Command&, Reply& r) {
  r.data.assign(4, 0);
  put32(r.data, 0, kStNotSupported);
}

}  // namespace

namespace {

constexpr std::size_t kCtData = 32;
constexpr std::uint32_t kCtMoreData = 200;
constexpr std::uint32_t kCtTransferDone = 198;
constexpr std::uint32_t kCtContinueData = 83;
constexpr std::uint32_t kCtStopData = 84;

std::size_t ctRoom(const Command& c) { return c.answerRoom > kCtData ? c.answerRoom - kCtData : 0; }

void ctHead(Command& c, Reply& r, std::size_t dataBytes, std::uint32_t status,
            std::uint32_t word1, std::uint32_t word2, std::uint32_t handle) {
  r.data.assign(kCtData + dataBytes, 0);
  common::ByteWriter d(r.data);
  put32(d, 0, kStOk);
  put32(d, 4, le32(c.request(), 4));  // the command echo
  put32(d, 8, status);
  put32(d, 12, word1);
  put32(d, 16, word2);
  put32(d, 20, handle);
}

// 83: piece `index` of a transfer (data word 6), for its handle (word 5).
void continueData(Command& c, Reply& r) {
  auto t = c.session.transfers.find(le32(c.request(), 20));
  const std::size_t index = le32(c.request(), 24);
  if (t == c.session.transfers.end() || t->second.piece == 0 ||
      index >= (t->second.data.size() + t->second.piece - 1) / t->second.piece) {
    r.data.assign(4, 0);
    put32(r.data, 0, kStInvalid);  // no such transfer or piece
    return;
  }
  const Session::Transfer& x = t->second;
  const std::size_t start = index * x.piece;
  const std::size_t n = std::min({x.piece, x.data.size() - start, ctRoom(c)});
  ctHead(c, r, n, x.result, static_cast<std::uint32_t>(x.data.size()), x.result, t->first);
  put32(r.data, 24, static_cast<std::uint32_t>(x.piece));
  std::copy_n(x.data.begin() + static_cast<long>(start), n, r.data.begin() + kCtData);
}

// 84: the transfer ends.
void stopData(Command& c, Reply& r) {
  const std::uint32_t handle = le32(c.request(), 20);
  if (c.session.transfers.erase(handle) == 0) {
    r.data.assign(4, 0);
    put32(r.data, 0, kStInvalid);
    return;
  }
  ctHead(c, r, 0, kCtTransferDone, 0, 0, handle);
}

}  // namespace

void ctAnswer(Command& c, Reply& r, std::uint32_t status, std::uint32_t word1,
              std::uint32_t word2, const std::vector<std::uint8_t>& data) {
  const std::size_t room = ctRoom(c);
  if (data.size() <= room) {
    ctHead(c, r, data.size(), status, word1, word2, kCtAnswerComplete);
    std::copy(data.begin(), data.end(), r.data.begin() + kCtData);
    return;
  }
  if (room == 0) {
    r.data.assign(4, 0);
    put32(r.data, 0, kStInvalid);
    return;
  }
  const std::uint32_t handle = c.session.nextTransfer++;
  c.session.transfers[handle] = Session::Transfer{data, status, room};
  ctHead(c, r, room, kCtMoreData, static_cast<std::uint32_t>(data.size()), status, handle);
  put32(r.data, 24, static_cast<std::uint32_t>(room));
  std::copy_n(data.begin(), room, r.data.begin() + kCtData);
}

Rows transferRows() {
  constexpr std::uint32_t fib = kFibContainerCommand;
  constexpr std::uint32_t ct = kVmContainerConfig;
  return {
      {{fib, ct, kCtContinueData}, "send the next piece of a long answer", Effect::reads(),
       continueData},
      {{fib, ct, kCtStopData}, "end a long answer", Effect::reads(), stopData},
  };
}

std::uint32_t ctParameter(const Command& c, int n) {
  return le32(c.request(), kCtRequestParams + 4 * static_cast<std::size_t>(n - 1));
}

Rows containerRows() {
  constexpr std::uint32_t ct = kVmContainerConfig;
  constexpr std::uint32_t dev = kVmIoctl;
  constexpr std::uint32_t fib = kFibContainerCommand;
  using core::kAny;
  return {
      {{fib, ct, kCtGetContainerCount}, "read the container count", Effect::reads(),
       containerCount},
      {{fib, ct, kCtGetScsiMethod}, "read the SCSI method", Effect::reads(), scsiMethod},
      {{fib, ct, kCtContainerOptions}, "read the container parameters", Effect::reads(),
       containerOptions},
      {{fib, ct, kCtGetMiscStatus}, "read the miscellaneous status", Effect::reads(), miscStatus},
      {{fib, ct, kCtAlarmGetState}, "read the alarm state", Effect::reads(), alarmState},
      {{fib, ct, kCtGetEeOemId}, "read the OEM id", Effect::reads(), eeOemId},
      {{fib, ct, kCtContainerOptions500}, "read the 500-series container parameters",
       Effect::reads(), containerOptions500},
      {{fib, ct, kCtGetRaid6Options500}, "read the RAID-6 options", Effect::reads(),
       raid6Options},
      {{fib, ct, kAny}, "refuse a container command not supported", Effect::reads(),
       containerNotSupported},
      {{fib, dev, kCcEnhancedGetBusInfo}, "read the bus information", Effect::reads(),
       enhancedBusInfo},
      {{fib, dev, kCcGetBusInfo}, "read the older bus information", Effect::reads(),
       plainBusInfo},
      {{fib, dev, kAny}, "refuse a device command not supported", Effect::reads(),
       deviceNotSupported},
      {{fib, kVmDynAdapterProps}, "read the dynamic adapter properties", Effect::reads(),
       dynamicProperties},
      {{fib, kVmPerformanceParameters}, "read the performance-mode parameters", Effect::reads(),
       performanceParameters},
      {{fib, kAny}, "refuse a VM command not supported", Effect::reads(), vmNotSupported},
  };
}

}  // namespace emulator::fsa
