// The requests of the children's calls as the emulated firmware receives
// them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/fsa/Family.h"
#include "tests/velkor/fsa/adapter/EmulatedAdapter.h"
#include "velkor/fsa/adapter/SasPhy.h"
#include "velkor/fsa/devices/Battery.h"
#include "velkor/fsa/devices/Enclosure.h"
#include "velkor/fsa/devices/ErrorTunable.h"
#include "velkor/fsa/devices/Expanders.h"
#include "velkor/fsa/devices/PreservedCache.h"
#include "velkor/fsa/devices/Spares.h"

namespace {

using namespace fsa_emulated;
using nlohmann::json;

class RequestBytes : public EmulatedAdapter {};

// The request of each call as the firmware receives it: the FIB command,
// its Size field (container commands go as 2048-byte FIBs, Size 2016, on
// this large-FIB adapter) and the data words that carry the request (offsets from
// the data area, FIB byte 32). The first frame of the call whose command
// (and, for FIB 500, VM command) matches is checked.
TEST_F(RequestBytes, RequestBytes) {
  open();
  struct Row {
    const char* name;
    std::function<void(FsaHandle)> call;
    uint16_t command;
    uint32_t vm;  // data word 0 of a FIB 500
    uint16_t size;
    std::vector<std::pair<size_t, uint32_t>> words;
  };
  const Row rows[] = {
      {"a PHY read for a counter refresh",
       [](FsaHandle h) {
         _FSA_SAS_PHY_ENTITY p;
         FsaGetAdapterSasPhyInfo(h, 3, &p, 1);
       },
       612, 0, 20, {{0, 3}, {16, 1}}},
      {"the expander count",
       [](FsaHandle h) {
         uint32_t n = 0;
         FsaGetExpanderCount(h, &n);
       },
       910, 0, 480, {{0, 2}, {4, 0}, {16, 0}, {24, 4}}},
      {"an expander's address",
       [](FsaHandle h) {
         uint8_t a[9];
         const uint32_t n = 9;
         FsaGetSASAddress(h, 0, &n, a);
       },
       910, 0, 480, {{0, 3}, {4, 0}, {24, 9}}},
      {"an SMP request",
       [](FsaHandle h) {
         const uint8_t frame[8] = {0x40, 0x01, 0, 0, 0, 0, 0, 0};
         uint8_t response[64];
         const uint32_t room = 64;
         FsaSendSMPCommand(h, 0, 8, frame, response, &room);
       },
       910, 0, 480, {{0, 0}, {4, 0}, {16, 0}, {20, 8}, {24, 64}, {28, 0x0140}}},
      {"the error-handling profile",
       [](FsaHandle h) {
         uint32_t p = 0;
         FsaGetErrorTunableProfileID(h, &p);
       },
       500, 33, 296, {{0, 33}, {28, 0}}},
      {"the battery: object 0, SCSI method 3, control 0x30000, 24 bytes",
       [](FsaHandle h) {
         FSA_BATTERY_INFO b;
         FsaBattery(h, 2, &b);
       },
       500, 3, 44, {{0, 3}, {4, 9}, {8, 3}, {12, 0}, {16, 0x30000}}},
      {"the preserved-cache summary",
       [](FsaHandle h) {
         auto info = std::make_unique<FSA_PRESERVED_CACHE_INFO>();
         FsaGetPreservedLogicalDriveInfo(h, info.get());
       },
       500, 2, 2016, {{0, 2}, {4, 262}, {20, 0xFFFFFFFF}}},
      {"the alarm state",
       [](FsaHandle h) {
         FSA_ALARM_SETTING a;
         FsaAlarm(h, 0, &a);
       },
       500, 2, 2016, {{4, 190}, {8, 1}}},
      {"an enclosure processor's information",
       [](FsaHandle h) {
         FSA_ENCLOSURE_MGT r;
         r.functionCode = FSA_ECM_GET_EMP_INFO;
         r.parameters[0] = 0;
         FsaEnclosureMgt(h, &r);
       },
       500, 12, 480, {{0, 12}, {4, 7u << 16}, {8, 0}}},
      {"a container's dedicated spares: its unique id first",
       [](FsaHandle h) {
         tag_FSA_CONTAINER c{1, 0, 0};
         uint32_t n = 64;
         std::vector<FSA_STORAGE_DEVICE> d(64);
         FsaFailoverSpace(h, &c, FSA_FF_GETFAILOVER, &n, d.data());
       },
       500, 2, 2016, {{4, 165}, {8, 1}}},
  };
  auto& log = emulator::fsa::runnerOf(guard_->os().machine())->log();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const size_t before = log.size();
    r.call(h_);
    const emulator::fsa::ReceivedFrame* found = nullptr;
    for (size_t i = before; i < log.size() && found == nullptr; ++i) {
      const auto& b = log[i].bytes;
      if (b.size() < 36) continue;
      const uint16_t command = static_cast<uint16_t>(b[4] | b[5] << 8);
      uint32_t vm = 0;
      std::memcpy(&vm, b.data() + 32, 4);
      if (command == r.command && (command != 500 || vm == r.vm)) found = &log[i];
    }
    ASSERT_NE(found, nullptr);
    const auto& b = found->bytes;
    EXPECT_EQ(b[8] | b[9] << 8, r.size);
    for (const auto& [offset, value] : r.words) {
      uint32_t word = 0;
      std::memcpy(&word, b.data() + 32 + offset, 4);
      EXPECT_EQ(word, value) << "data offset " << offset;
    }
  }
  uint32_t n = 64;
  std::vector<FSA_STORAGE_DEVICE> d(64);
  tag_FSA_CONTAINER parity{1, 0, 0};
  const size_t before = log.size();
  FsaFailoverSpace(h_, &parity, FSA_FF_GETFAILOVER, &n, d.data());
  bool asked = false;
  for (size_t i = before; i < log.size(); ++i) {
    const auto& b = log[i].bytes;
    uint32_t code = 0, p1 = 0, p2 = 0;
    std::memcpy(&code, b.data() + 36, 4);
    std::memcpy(&p1, b.data() + 40, 4);
    std::memcpy(&p2, b.data() + 44, 4);
    if (code == 43) {
      asked = true;
      EXPECT_EQ(p1, 0xA00001u) << "the container's unique id";
      EXPECT_EQ(p2, 2u);
    }
  }
  EXPECT_TRUE(asked);
}


}  // namespace
