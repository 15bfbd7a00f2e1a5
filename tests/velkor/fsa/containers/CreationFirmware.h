// A scripted first-family firmware for the creation and check tests: drives
// as slices (see command 63 below), the in-memory
// partition table, container records, the container count, the controller
// serial and the creation commands, whose requests it keeps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/containers/ContainerCreate.h"

namespace creation_test {

using namespace fsatest;

inline constexpr uint32_t kSerial = 0x1234;
inline constexpr uint64_t kGiB = 1ull << 30;
// 2026-03-14 15:09:26 UTC; the machine's zone is UTC.
inline constexpr time_t kNow = 1773500966;
// The creation stamp that time gives: {1, 0, 2, 126}, month 3 | day 14 << 4
// | hour 15 << 10 | minute 9 << 16 | second 26 << 22, then the serial.
inline constexpr uint32_t kPackedNow = 3u | 14u << 4 | 15u << 10 | 9u << 16 | 26u << 22;
inline const char kControllerSerial[9] = "SN-4711A";

// One partition of the in-memory table.
struct Part {
  uint32_t slice;
  uint32_t start;  // sectors
  uint32_t count;
  uint16_t container;
  uint32_t type = 4;
  uint16_t members = 3;
  std::map<size_t, uint32_t> words = {};    // further 32-bit fields
  std::map<size_t, uint16_t> halves = {};   // further 16-bit fields
};

struct Sent {
  uint32_t code;
  std::vector<uint8_t> payload;  // the FIB from byte 64 to its end
  uint16_t sizeField;
  unsigned long request;
  std::array<uint32_t, 3> params{};  // parameter words 1-3 (FIB bytes 40-51)
};

struct Firmware {
  ScopedFibDriver driver;
  OpenAdapter adapter{FSA_ACC_READ_WRITE, true, kSerial};
  std::map<uint32_t, uint64_t> slices;  // slice -> size in sectors (from 128)
  std::vector<Part> parts;
  std::map<uint32_t, std::vector<uint8_t>> records;  // container -> 1160-byte record
  std::map<uint32_t, uint32_t> types;                 // container -> firmware type
  std::vector<Sent> sent;
  uint32_t createStatus = 297;
  uint32_t createVmStatus = 0;      // non-zero: the newer creation commands are unknown
  uint32_t containerSlots = 64, visible = 32, partitionLimit = 300;
  std::optional<uint32_t> noSliceTarget;
  bool allNumbersInUse = false;
  std::vector<uint32_t> survivors;          // unique ids a multiple delete leaves
  std::map<uint32_t, std::vector<int32_t>> failover;  // fail-over slices by unique id (0x80000000 global)
  std::optional<uint32_t> refuseSlice;      // commands 41 and 42 refuse this slice
  int mbr = 1;                              // 1 the slices carry the cookie, 0 not, 2 unreadable
  uint32_t phyDevStatus = 218;              // command 251's answer
  std::map<uint32_t, uint32_t> statusFor;   // a command's status, whatever it asks
  std::map<uint32_t, uint32_t> word1For;    // a command's answer word 1 (parameter 2 on return)
  std::map<uint32_t, std::vector<uint8_t>> dataFor;  // a command's answer data
  std::optional<std::vector<uint32_t>> phyDevLeft;  // the slices 251 hands back (default: all)             // command 153 answers every number in use  // command 154 answers -1 for this target
  std::vector<uint8_t> params = defaultParams();

  // A container record: member count, state flags, member partition
  // indexes (1-based places in `parts`).
  void container(uint32_t number, uint32_t type, std::vector<uint32_t> indexes, uint32_t flags = 0,
                 uint32_t memberCount = 0) {
    std::vector<uint8_t> r(1160, 0);
    put32(r.data(), 0, memberCount != 0 ? memberCount : static_cast<uint32_t>(indexes.size()));
    put32(r.data(), 12, flags);
    for (size_t i = 0; i < indexes.size(); ++i) put32(r.data(), 20 + 4 * i, indexes[i]);
    records[number] = r;
    types[number] = type;
  }

  static std::vector<uint8_t> defaultParams() {
    // Eight groups of nine words: members 2-32 (RAID 5: 3-16), stripes of
    // 32 to 2048 blocks, volume unit 2048 blocks.
    std::vector<uint8_t> p(288, 0);
    const int32_t groups[8][2] = {{1, 32}, {2, 32}, {2, 32}, {3, 16}, {2, 32}, {4, 128}, {-1, -1}, {-1, -1}};
    for (int g = 0; g < 8; ++g) {
      const int32_t w[9] = {groups[g][0], groups[g][1], 32, 2048, 512, g == 0 ? 2048 : 0, 0, 0, 256};
      std::memcpy(p.data() + 36 * g, w, 36);
    }
    return p;
  }

  Firmware() {
    FSAAPI_CONTEXT& c = adapter.context();
    c.supplementFeatureBits = 0x200000;  // device handles: target | lun << 16 | bus << 24
    c.highestTarget = 127;
    c.busCount = 1;
    driver.os().nowSeconds = kNow;
    driver.os().script = [this](unsigned long request, uint8_t* b, size_t size) { return answer(request, b, size); };
  }
  FSAAPI_CONTEXT* ctx() { return &adapter.context(); }

  // A RAID 6 table entry for `members` members (first table).
  void raid6(uint32_t members, uint8_t parity, uint16_t data) {
    uint8_t* e = adapter.context().raid6Options.data() + 84 + 4 * (members - 4);
    e[1] = parity;
    std::memcpy(e + 2, &data, 2);
  }

  std::vector<const Sent*> sentOf(uint32_t code) const {
    std::vector<const Sent*> out;
    for (const Sent& s : sent)
      if (s.code == code) out.push_back(&s);
    return out;
  }
  // Codes of the requests that change the configuration.
  bool anyChange() const {
    for (const Sent& s : sent)
      if (s.code == 124 || s.code == 179 || s.code == 221 || s.code == 237 || s.code == 34 || s.code == 17 ||
          s.code == 264 || s.code == 41 || s.code == 42 || s.code == 6 || s.code == 251)
        return true;
    return false;
  }

 private:
  std::vector<uint8_t> partitionRecord(const Part& p) const {
    std::vector<uint8_t> r(420, 0);
    put32(r.data(), 24, p.start);
    put32(r.data(), 28, p.count);
    put32(r.data(), 32, kSerial);
    put32(r.data(), 40, p.slice);
    put32(r.data(), 48, p.type);
    std::memcpy(r.data() + 52, &p.container, 2);
    std::memcpy(r.data() + 56, &p.members, 2);
    put32(r.data(), 112, 1);  // active
    for (const auto& [at, v] : p.words) put32(r.data(), at, v);
    for (const auto& [at, v] : p.halves) std::memcpy(r.data() + at, &v, 2);
    return r;
  }

  int answer(unsigned long request, uint8_t* b, size_t) {
    uint32_t vm, code, p1;
    std::memcpy(&vm, b + 32, 4);
    std::memcpy(&code, b + 36, 4);
    std::memcpy(&p1, b + 40, 4);
    uint16_t sizeField;
    std::memcpy(&sizeField, b + 8, 2);
    const size_t room = request == FSACTL_SEND_LARGE_FIB ? 2048 : 512;
    sent.push_back({code, std::vector<uint8_t>(b + 64, b + room), sizeField, request});
    for (size_t k = 0; k < 3; ++k) std::memcpy(&sent.back().params[k], b + 40 + 4 * k, 4);
    uint32_t vmStatus = 0, st = 218, w1 = 0, w2 = 0;
    std::vector<uint8_t> data;
    if (auto fixed = statusFor.find(code); fixed != statusFor.end()) code = 0xFFFF, st = fixed->second;
    switch (code) {
      case 4: st = containerSlots; w1 = visible; w2 = partitionLimit; break;
      case 73: st = 192; data = params; break;
      case 11: st = 9; break;
      case 2: st = static_cast<uint32_t>(parts.size() + 1); break;
      case 212:
        st = 202;
        data.assign(420, 0);
        for (const Part& p : parts) {
          const auto r = partitionRecord(p);
          data.insert(data.end(), r.begin(), r.end());
        }
        break;
      case 213:
        st = 68;
        if (p1 >= 1 && p1 <= parts.size()) data = partitionRecord(parts[p1 - 1]);
        break;
      case 1: st = slices.empty() ? 0 : slices.rbegin()->first + 1; break;
      case 15:
        st = mbr == 2 ? 0 : 132;
        data.assign(8, 0);
        put32(data.data(), 0, mbr == 1 ? 0x21956 : 0);
        break;
      case 251: {
        st = phyDevStatus;
        data.assign(b + 64, b + 64 + 1032);
        if (phyDevLeft) {
          put32(data.data(), 4, static_cast<uint32_t>(phyDevLeft->size()));
          for (size_t i = 0; i < phyDevLeft->size(); ++i) put32(data.data(), 8 + 4 * i, (*phyDevLeft)[i]);
        }
        break;
      }
      case 214: st = 204; break;
      case 63:
        data.assign(32, 0);
        // A slice of `slices` is the drive at target s (the partition tables'
        // slices); any other is one command 154 named (target s - 10).
        put32(data.data(), 12, slices.count(p1) != 0 || p1 < 10 ? p1 : p1 - 10);
        put32(data.data(), 20, slices.count(p1) != 0 ? 6 : 0);
        put32(data.data(), 24, static_cast<uint32_t>(slices.count(p1) != 0 ? slices[p1] : 0));
        break;
      case 154: {
        const uint32_t target = p1 & 0xFFFF;
        st = noSliceTarget && *noSliceTarget == target ? 0xFFFFFFFF : 10 + target;
        break;
      }
      case 13: data.assign(kControllerSerial, kControllerSerial + 8); break;
      case 153: st = allNumbersInUse || records.count(p1) != 0 ? 1 : 0; break;
      case 165: w1 = 0xA00000 + p1; break;
      case 178:
        if (records.count(p1) == 0) {
          vmStatus = 1;
        } else {
          st = types[p1];
          data = records[p1];
        }
        break;
      case 179:
      case 221: vmStatus = createVmStatus; st = createStatus; break;
      case 124:
      case 237: st = createStatus; break;
      case 41:
      case 42: {
        uint32_t p2;
        std::memcpy(&p2, b + 44, 4);
        auto& list = failover[p1];
        const auto at = std::find(list.begin(), list.end(), static_cast<int32_t>(p2));
        if (refuseSlice && *refuseSlice == p2) {
          st = 0;
        } else if (code == 41) {
          list.push_back(static_cast<int32_t>(p2));
          st = 82;
        } else if (at != list.end()) {
          list.erase(at);
          st = 82;
        } else {
          st = 0;
        }
        break;
      }
      case 43: {
        st = 86;
        data.assign(260, 0xFF);
        const auto& list = failover[p1];
        put32(data.data(), 0, static_cast<uint32_t>(list.size()));
        for (size_t i = 0; i < list.size(); ++i) put32(data.data(), 4 + 4 * i, static_cast<uint32_t>(list[i]));
        break;
      }
      case 208: data.assign(384, 0); break;
      case 264:
        st = survivors.empty() ? 59 : 60;
        data.assign(b + 64, b + 64 + 1284);
        put32(data.data(), 0, static_cast<uint32_t>(survivors.size()));
        for (size_t i = 0; i < survivors.size(); ++i) put32(data.data(), 4 + 4 * i, survivors[i]);
        break;
      default: break;
    }
    std::memcpy(&code, b + 36, 4);
    if (auto it = word1For.find(code); it != word1For.end()) w1 = it->second;
    if (auto it = dataFor.find(code); it != dataFor.end()) data = it->second;
    put32(b, 32, vmStatus);
    put32(b, 36, code);
    put32(b, 40, st);
    put32(b, 44, w1);
    put32(b, 48, w2);
    put32(b, 52, 0xFFFFFFFF);
    if (!data.empty()) std::memcpy(b + 64, data.data(), std::min(data.size(), room - 64));
    return 0;
  }
};

// A member on bus 0: `target` at `offset` bytes, `length` bytes long.
inline FSA_STORAGE_DEVICE_SPACE member(uint32_t target, uint64_t offset, uint64_t length) {
  FSA_STORAGE_DEVICE_SPACE m;
  m.device.target = target;
  m.offset = offset;
  m.length = length;
  return m;
}

}  // namespace creation_test
