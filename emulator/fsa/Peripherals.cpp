// What stands around the drives: the cache battery (device commands
// 0x30000, 0xA0000 and 0x700000 with object id 0), the enclosure
// processors (VM 12), the drive error-handling profile (VM 33) and the SAS
// expanders (FIB 910) and the connector map (FIB 708).
//
// VM 12 request (data offsets): 0 = 12, 4 sub-command | function << 16,
// 8-24 parameters 1-5, 28 transfer length, 32.. payload. Answer: 0 the
// enclosure status (0 done, 18 no such processor, 22 a bad request), 4 the
// echo, 8-24 the five answer words, 32.. the data. Data longer than the
// FIB's room comes as a started transfer: word 1 = 201, word 2 the total,
// word 4 the transfer handle; the pieces (432 bytes, 448 on large-FIB
// adapters) are asked for with container command 83.
//
// FIB 910 request: 0 function (0 SMP, 2 count, 3 SAS address), 4 expander,
// 16 previous status, 20 total request length, 24 response room, 28.. a
// request piece of at most 452 bytes. Answer: 0, 4 and 20 echoed, 16 the
// header status (0 done, 0x20000 next request piece, 0x100000 more
// response), 24 the total response length, 28.. the response piece.
#include <algorithm>
#include <cstring>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/DeviceAnswer.h"
#include "emulator/fsa/Records.h"
#include "emulator/fsa/Wire.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Reply;

// ---- battery (device commands) ----

constexpr std::uint32_t kCcBatteryBasic = 0x30000;
constexpr std::uint32_t kCcBatteryNextRecondition = 0xA0000;
constexpr std::uint32_t kCcBatteryEnhanced = 0x700000;

void batteryBasic(Command& c, Reply& r) {
  const auto& b = c.adapter.battery;
  if (!b) return deviceAnswer(c, r, kStNotSupported, {});
  std::vector<std::uint8_t> d(24, 0);
  std::copy(b->indicators.begin(), b->indicators.end(), d.begin());
  put32(d, 4, b->lastRecondition);
  put16(d, 8, b->temperature);
  put16(d, 10, b->voltage);
  put16(d, 12, static_cast<std::uint16_t>(b->current));
  put16(d, 14, b->designCapacity);
  put16(d, 16, b->fullCapacity);
  put16(d, 18, b->remainingCapacity);
  d[20] = b->pair[0];
  d[21] = b->pair[1];
  put16(d, 22, b->flags);
  deviceAnswer(c, r, kStOk, d);
}

void batteryNextRecondition(Command& c, Reply& r) {
  const auto& b = c.adapter.battery;
  if (!b) return deviceAnswer(c, r, kStNotSupported, {});
  std::vector<std::uint8_t> d(4, 0);
  put32(d, 0, b->nextRecondition);
  deviceAnswer(c, r, kStOk, d);
}

void batteryEnhanced(Command& c, Reply& r) {
  const auto& b = c.adapter.battery;
  if (!b || b->enhanced.empty()) return deviceAnswer(c, r, kStFailed, {});
  deviceAnswer(c, r, kStOk, b->enhanced);
}

// ---- enclosure management (VM 12) ----

constexpr std::uint32_t kEcmNoProcessor = 18;
constexpr std::uint32_t kEcmBadRequest = 22;
constexpr std::uint32_t kEcmStarted = 201;
constexpr std::uint32_t kSes2 = 80;
constexpr std::size_t kEcmData = 32;
constexpr std::size_t kEcmConfig = 168;
constexpr std::size_t kEcmStatus = 908;
constexpr std::size_t kSlotEntry = 44;

std::uint32_t ecmWord(const Command& c, std::size_t at) { return c.dataSize >= at + 4 ? le32(c.request(), at) : 0; }

void ecmReply(Command& c, Reply& r, std::uint32_t status, const std::array<std::uint32_t, 5>& words,
              const std::vector<std::uint8_t>& data) {
  const std::size_t room = c.answerRoom > kEcmData ? c.answerRoom - kEcmData : 0;
  if (status == 0 && data.size() > room) {
    // A started transfer: the pieces follow through container command 83.
    const bool large = (c.adapter.generalInfo.options & 0x8000) != 0;
    const std::uint32_t handle = c.session.nextTransfer++;
    c.session.transfers[handle] = Session::Transfer{data, 0, large ? 448u : 432u};
    r.data.assign(kEcmData, 0);
    put32(r.data, 4, ecmWord(c, 4));
    put32(r.data, 8, kEcmStarted);
    put32(r.data, 12, static_cast<std::uint32_t>(data.size()));
    put32(r.data, 20, handle);
    return;
  }
  r.data.assign(kEcmData + (status == 0 ? data.size() : 0), 0);
  put32(r.data, 0, status);
  put32(r.data, 4, ecmWord(c, 4));
  for (std::size_t i = 0; i < 5; ++i) put32(r.data, 8 + 4 * i, words[i]);
  if (status == 0) std::copy(data.begin(), data.end(), r.data.begin() + kEcmData);
}

void enclosureManagement(Command& c, Reply& r) {
  if (c.dataSize < 32) return ecmReply(c, r, kEcmBadRequest, {}, {});
  const Adapter& a = c.adapter;
  const std::uint32_t request = ecmWord(c, 4);
  const std::uint32_t function = request >> 16;
  const std::uint32_t sub = request & 0xFFFF;
  const std::uint32_t p1 = ecmWord(c, 8);
  if (function == 1 && sub == 0) {
    std::vector<std::uint8_t> d(4, 0);
    put32(d, 0, static_cast<std::uint32_t>(a.enclosures.size()));
    return ecmReply(c, r, 0, {}, d);
  }
  if (function == 7 && sub == 0) {
    if (p1 >= a.enclosures.size()) return ecmReply(c, r, kEcmNoProcessor, {}, {});
    const Enclosure& e = a.enclosures[p1];
    return ecmReply(c, r, 0, {e.bus, e.target, e.lun, e.ses2 ? kSes2 : 0u, p1}, {});
  }
  if (function == 9 && sub == 0) {
    for (const Drive& d : a.drives) {
      if (driveHandle(a, d) != p1 || !d.slot) continue;
      return ecmReply(c, r, 0, {driveHandle(a, d), 0, *d.slot, 0, d.enclosure}, {});
    }
    return ecmReply(c, r, kEcmBadRequest, {}, {});
  }
  if (function == 2 && (sub == 0x240 || sub == 0x280)) {
    if (p1 >= a.enclosures.size() || a.enclosures[p1].ses2) return ecmReply(c, r, kEcmNoProcessor, {}, {});
    const Enclosure& e = a.enclosures[p1];
    if (sub == 0x240) {
      // The configuration: slot count at byte 2.
      std::vector<std::uint8_t> d(kEcmConfig, 0);
      d[2] = static_cast<std::uint8_t>(e.slots.size());
      return ecmReply(c, r, 0, {}, d);
    }
    // The status: 44-byte slot entries, the device id (target) first.
    std::vector<std::uint8_t> d(kEcmStatus, 0);
    for (std::size_t s = 0; s < e.slots.size(); ++s) {
      std::uint32_t id = 0xFFFFFFFFu;
      for (const Drive& drive : a.drives)
        if (drive.id == e.slots[s] && e.slots[s] != 0) id = drive.target;
      put32(d, kSlotEntry * s, id);
    }
    return ecmReply(c, r, 0, {}, d);
  }
  ecmReply(c, r, kEcmBadRequest, {}, {});
}

// ---- error-handling profile (VM 33) ----

constexpr std::size_t kTunableRecord = 296;

void errorTunableProfile(Command& c, Reply& r) {
  r.data.assign(kTunableRecord, 0);
  std::copy_n(c.data, std::min(kTunableRecord, c.dataSize), r.data.begin());
  put32(r.data, 4, 0);  // the result word: done
  r.data[28] = c.adapter.errorTunableProfile;
}

// ---- expanders (FIB 910) ----

constexpr std::size_t kSmpPiece = 452;
constexpr std::uint32_t kSmpNextPiece = 0x20000;
constexpr std::uint32_t kSmpMore = 0x100000;
constexpr std::uint32_t kSmpBadExpander = 2;
constexpr std::uint32_t kSmpBadRequest = 4;

void smpReply(Command& c, Reply& r, std::uint32_t status, std::uint32_t total,
              const std::uint8_t* piece, std::size_t n) {
  r.data.assign(28 + n, 0);
  put32(r.data, 0, ecmWord(c, 0));
  put32(r.data, 4, ecmWord(c, 4));
  put32(r.data, 16, status);
  put32(r.data, 20, ecmWord(c, 20));
  put32(r.data, 24, total);
  if (n != 0) std::copy_n(piece, n, r.data.begin() + 28);
}

// The response of an expander to an SMP request frame: the frame it was
// given for that function, else "function not supported" (result 1).
std::vector<std::uint8_t> smpResponse(const Expander& x, const std::vector<std::uint8_t>& request) {
  const std::uint8_t function = request.size() > 1 ? request[1] : 0;
  auto found = x.responses.find(function);
  if (found != x.responses.end()) return found->second;
  return {0x41, function, 0x01, 0x00};
}

void expanderRequest(Command& c, Reply& r) {
  if (c.dataSize < 28) return smpReply(c, r, kSmpBadRequest, 0, nullptr, 0);
  const Adapter& a = c.adapter;
  const std::uint32_t function = ecmWord(c, 0);
  const std::uint32_t index = ecmWord(c, 4);
  const std::uint32_t room = ecmWord(c, 24);
  const std::size_t carried = std::min(c.dataSize - 28, kSmpPiece);
  if (function == 2) {
    std::uint8_t count[4];
    put32(count, 0, static_cast<std::uint32_t>(a.expanders.size()));
    return smpReply(c, r, 0, 4, count, 4);
  }
  if (index >= a.expanders.size()) return smpReply(c, r, kSmpBadExpander, 0, nullptr, 0);
  const Expander& x = a.expanders[index];
  if (function == 3) {
    std::array<std::uint8_t, kSmpPiece> address{};
    std::copy(x.sasAddress.begin(), x.sasAddress.end(), address.begin());
    const std::size_t n = std::min<std::size_t>(room, kSmpPiece);
    return smpReply(c, r, 0, static_cast<std::uint32_t>(n), address.data(), n);
  }
  if (function != 0) return smpReply(c, r, kSmpBadRequest, 0, nullptr, 0);
  auto& pending = c.session.smp[c.index];
  const std::uint32_t previous = ecmWord(c, 16);
  if (previous == kSmpMore) {
    // The next piece of the response.
    const std::size_t at = std::min(pending.sent, pending.response.size());
    const std::size_t n = std::min(kSmpPiece, pending.response.size() - at);
    pending.sent = at + n;
    const std::uint32_t status = pending.sent < pending.response.size() ? kSmpMore : 0;
    return smpReply(c, r, status, static_cast<std::uint32_t>(pending.response.size()),
                    pending.response.data() + at, n);
  }
  const std::uint32_t total = ecmWord(c, 20);
  if (previous == 0) pending = Session::SmpExchange{};
  const std::size_t take = std::min<std::size_t>(carried, total > pending.request.size() ? total - pending.request.size() : 0);
  pending.request.insert(pending.request.end(), c.data + 28, c.data + 28 + take);
  if (pending.request.size() < total) return smpReply(c, r, kSmpNextPiece, 0, nullptr, 0);
  pending.response = smpResponse(x, pending.request);
  const std::size_t n = std::min(kSmpPiece, pending.response.size());
  pending.sent = n;
  const std::uint32_t status = n < pending.response.size() ? kSmpMore : 0;
  smpReply(c, r, status, static_cast<std::uint32_t>(pending.response.size()), pending.response.data(), n);
}

// ---- connector map (FIB 708) ----

// Word 0 = 1, lane count at 4, connector count at 5, the connector records
// from 8, then the lane records; word 0 = 0 when the adapter has none.
void connectorMap(Command& c, Reply& r) {
  const Adapter& a = c.adapter;
  r.data.assign(8, 0);
  if (a.connectors.empty() || a.lanes.empty()) return;
  put32(r.data, 0, 1);
  r.data[4] = static_cast<std::uint8_t>(a.lanes.size());
  r.data[5] = static_cast<std::uint8_t>(a.connectors.size());
  for (const auto& e : a.connectors) r.data.insert(r.data.end(), e.begin(), e.end());
  for (const auto& e : a.lanes) r.data.insert(r.data.end(), e.begin(), e.end());
}

}  // namespace

Rows peripheralRows() {
  constexpr std::uint32_t fib = kFibContainerCommand;
  constexpr std::uint32_t dev = kVmIoctl;
  return {
      {{fib, dev, kCcBatteryBasic}, "read the battery", Effect::reads(), batteryBasic},
      {{fib, dev, kCcBatteryNextRecondition}, "read the battery's next recondition date", Effect::reads(),
       batteryNextRecondition},
      {{fib, dev, kCcBatteryEnhanced}, "read the battery's enhanced record", Effect::reads(), batteryEnhanced},
      {{fib, 12}, "answer an enclosure-management request", Effect::reads(), enclosureManagement},
      {{fib, 33}, "read the drive error-handling profile", Effect::reads(), errorTunableProfile},
      {{910}, "answer an expander request", Effect::reads(), expanderRequest},
      {{708}, "read the connector map", Effect::reads(), connectorMap},
  };
}

}  // namespace emulator::fsa
