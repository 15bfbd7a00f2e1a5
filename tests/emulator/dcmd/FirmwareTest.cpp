// The emulated third-family firmware at the driver packet: routing, malformed
// packets, records, state changes and injected faults.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "emulator/dcmd/InfoRecord.h"
#include "platform/Os.h"
#include "tests/emulator/dcmd/DriverPacket.h"
#include "tests/support/TempMachine.h"

namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;

const char* kMachine = R"({
  "controllers": [
    {"family": "zorvath", "host": 4, "pci": "0000:04:00.0", "info": {"productName": "Z4"}},
    {"family": "zorvath", "host": 6, "pci": "0000:06:00.0", "driver": "zorvsr", "info": {"productName": "Z6"}}
  ],
  "faults": [{"family": "zorvath", "opcode": "0x010E8481", "status": 45, "count": 1}]
})";

void put32(uint8_t* p, uint32_t v) { dcmd_test::putLe(p, v, 4); }
void put64(uint8_t* p, uint64_t v) { dcmd_test::putLe(p, v, 8); }

// A direct-command driver packet reading len bytes into buf.
std::vector<uint8_t> dcmdPacket(uint16_t host, uint32_t opcode, uint8_t* buf, uint32_t len,
                                uint16_t flags = 0x14) {
  return dcmd_test::directCommandPacket(host, opcode, {1}, buf, len, flags, 1);
}

class Firmware : public dcmd_test::EmulatedDriver {
 protected:
  void SetUp() override {
    openMachine(kMachine);
    ASSERT_NO_FATAL_FAILURE(dcmd_test::openNode("/dev/zsas", 245, &sas_));
    ASSERT_NO_FATAL_FAILURE(dcmd_test::openNode("/dev/zswr", 246, &swr_));
    emulator::zorvath::clearFrameLog();
  }
  void TearDown() override {
    platform::os().close(sas_);
    platform::os().close(swr_);
  }
  int send(int fd, unsigned long request, std::vector<uint8_t>& packet) {
    errno = 0;
    return platform::os().ioctl(fd, request, packet.data());
  }
  int sas_ = -1, swr_ = -1;
};

TEST_F(Firmware, RoutesByHostAndDriver) {
  std::vector<uint8_t> info(2488, 0);
  auto p = dcmdPacket(4, 0x01010000, info.data(), 2488);
  ASSERT_EQ(send(sas_, 0xC1944D01, p), 0);
  EXPECT_EQ(p[22], 0);
  EXPECT_STREQ(reinterpret_cast<char*>(info.data()) + 0x540, "Z4");
  // Host 6 belongs to the software-RAID driver's node only.
  p = dcmdPacket(6, 0x01010000, info.data(), 2488);
  EXPECT_EQ(send(sas_, 0xC1944D01, p), -1);
  EXPECT_EQ(errno, ENODEV);
  ASSERT_EQ(send(swr_, 0xC1945201, p), 0);
  EXPECT_STREQ(reinterpret_cast<char*>(info.data()) + 0x540, "Z6");
}

TEST_F(Firmware, MalformedPacketsAreRefusedNotFollowed) {
  std::vector<uint8_t> buf(64, 0);
  struct Case {
    const char* what;
    unsigned long request;
    size_t offset;
    uint32_t value;
    int err;
  };
  const Case cases[] = {
      {"other request", 0xC1945201, 0, 0, ENOTTY},  {"unknown host", 0xC1944D01, 0, 99, ENODEV},
      {"element count", 0xC1944D01, 8, 17, EINVAL}, {"null vector", 0xC1944D01, 148, 0, EFAULT},
      {"huge vector", 0xC1944D01, 160, 1, EFAULT},
  };
  for (const Case& c : cases) {
    auto p = dcmdPacket(4, 0x01020100, buf.data(), 64);
    if (c.offset == 0 && c.value != 0) {
      p[0] = static_cast<uint8_t>(c.value);
    } else if (c.offset == 148) {
      put64(&p[148], 0);
    } else if (c.offset == 160) {
      put64(&p[156], uint64_t{1} << 30);
    } else if (c.offset != 0) {
      put32(&p[c.offset], c.value);
    }
    EXPECT_EQ(send(sas_, c.request, p), -1) << c.what;
    EXPECT_EQ(errno, c.err) << c.what;
  }
  EXPECT_EQ(platform::os().ioctl(sas_, 0xC1944D01, nullptr), -1);
}

TEST_F(Firmware, StatusesAndInjectedFaults) {
  uint8_t oem[24] = {};
  auto p = dcmdPacket(4, 0x010E8481, oem, 24);
  ASSERT_EQ(send(sas_, 0xC1944D01, p), 0);
  EXPECT_EQ(p[22], 45);  // the planned fault, once
  ASSERT_EQ(send(sas_, 0xC1944D01, p), 0);
  EXPECT_EQ(p[22], 0);
  uint8_t none[8] = {};
  p = dcmdPacket(4, 0x01FF0000, none, 8);
  ASSERT_EQ(send(sas_, 0xC1944D01, p), 0);
  EXPECT_EQ(p[22], 1);  // invalid opcode
  p = dcmdPacket(4, 0x01030100, none, 1);
  ASSERT_EQ(send(sas_, 0xC1944D01, p), 0);
  EXPECT_EQ(p[22], 0x22);  // no alarm fitted
  ASSERT_EQ(emulator::zorvath::frameLog().size(), 4u);
  EXPECT_EQ(emulator::zorvath::frameLog()[0].opcode, 0x010E8481u);
}

TEST_F(Firmware, BiosDataWriteNeedsItsChecksum) {
  std::vector<uint8_t> bios(64, 0);
  bios[2] = 1;  // sum 1: refused
  auto p = dcmdPacket(4, 0x010C0200, bios.data(), 64, 0x0C);
  ASSERT_EQ(send(sas_, 0xC1944D01, p), 0);
  EXPECT_EQ(p[22], 3);
  bios[63] = 0xFF;  // sum 0
  p = dcmdPacket(4, 0x010C0200, bios.data(), 64, 0x0C);
  ASSERT_EQ(send(sas_, 0xC1944D01, p), 0);
  EXPECT_EQ(p[22], 0);
  nlohmann::json d = nlohmann::json::parse(machine_->description());
  EXPECT_EQ(d["controllers"][0]["records"]["0x010C0100"].get<std::string>().substr(0, 8),
            "00 00 01");
}

TEST(LateFailure, FromTheNthMatchingCommandOn) {
  TempMachine machine(R"({"controllers": [
    {"family": "zorvath", "host": 4, "pci": "0000:04:00.0",
     "failFrom": [{"opcode": "0x01010000", "from": 3, "status": 12},
                  {"opcode": 16842752, "from": 1, "status": 99}]},
    {"family": "zorvath", "host": 5, "pci": "0000:05:00.0"}]})");
  EmulatedOsGuard guard(machine.directory());
  platform::Os& os = platform::os();
  int fd = -1;
  ASSERT_NO_FATAL_FAILURE(dcmd_test::openNode("/dev/zsas", 245, &fd));
  std::vector<uint8_t> info(2488, 0);
  auto status = [&](uint16_t host, uint32_t opcode) {
    auto p = dcmdPacket(host, opcode, info.data(), static_cast<uint32_t>(info.size()));
    EXPECT_EQ(os.ioctl(fd, 0xC1944D01, p.data()), 0);
    return p[22];
  };
  struct Step {
    uint16_t host;
    uint32_t opcode;
    uint8_t status;
  };
  // Only the first entry naming an opcode counts; the other controller and
  // other opcodes are not touched; once failing, the command keeps failing.
  const Step steps[] = {
      {4, 0x01010000, 0},  {5, 0x01010000, 0}, {4, 0x010E8481, 0},  {4, 0x01010000, 0},
      {4, 0x01010000, 12}, {5, 0x01010000, 0}, {4, 0x01010000, 12}, {4, 0x010E8481, 0},
  };
  int n = 0;
  for (const Step& s : steps) EXPECT_EQ(status(s.host, s.opcode), s.status) << "step " << n++;
  os.close(fd);
}

TEST(LateFailure, MalformedEntriesAnswerLikeAFirmwareFault) {
  TempMachine machine(R"({"controllers": [
    {"family": "zorvath", "host": 4, "pci": "0000:04:00.0", "failFrom": [{"from": 1}]}]})");
  EmulatedOsGuard guard(machine.directory());
  platform::Os& os = platform::os();
  int fd = -1;
  ASSERT_NO_FATAL_FAILURE(dcmd_test::openNode("/dev/zsas", 245, &fd));
  std::vector<uint8_t> info(2488, 0);
  auto p = dcmdPacket(4, 0x01010000, info.data(), 2488);
  ASSERT_EQ(os.ioctl(fd, 0xC1944D01, p.data()), 0);
  EXPECT_EQ(p[22], 3);
  os.close(fd);
}

TEST(PlannedFault, AnErrnoOnOneControllersCommandFailsTheIoctlOnly) {
  TempMachine machine(R"({"controllers": [
    {"family": "zorvath", "host": 4, "pci": "0000:04:00.0"},
    {"family": "zorvath", "host": 5, "pci": "0000:05:00.0"}],
    "faults": [{"family": "zorvath", "controller": 1, "command": "0x01010000", "errno": "ETIMEDOUT",
                "from": 2},
               {"family": "zorvath", "controller": 0, "command": "0x01010000",
                "word": {"offset": 0, "value": 4660}}]})");
  EmulatedOsGuard guard(machine.directory());
  platform::Os& os = platform::os();
  int fd = -1;
  ASSERT_NO_FATAL_FAILURE(dcmd_test::openNode("/dev/zsas", 245, &fd));
  std::vector<uint8_t> info(2488, 0);
  auto send = [&](uint16_t host) {
    auto p = dcmdPacket(host, 0x01010000, info.data(), static_cast<uint32_t>(info.size()));
    errno = 0;
    int rc = os.ioctl(fd, 0xC1944D01, p.data());
    return std::make_pair(rc, rc == 0 ? p[22] : errno);
  };
  EXPECT_EQ(send(5), std::make_pair(0, 0));
  EXPECT_EQ(send(5), std::make_pair(-1, ETIMEDOUT)) << "the 2nd to controller 1";
  EXPECT_EQ(send(4), std::make_pair(0, 0)) << "controller 0 is not failed";
  EXPECT_EQ(info[0], 0x34);  // vendor id's low byte replaced, little-endian
  EXPECT_EQ(info[1], 0x12);
  EXPECT_EQ(send(5), std::make_pair(0, 0)) << "once";
  os.close(fd);
}

TEST(InfoRecord, FieldsByNameAndRawBytes) {
  nlohmann::json info = {
      {"vendorId", 0x1234}, {"productName", "ABC"}, {"raw", {{"0x5E0", "0f 10"}}}};
  std::vector<uint8_t> r = emulator::zorvath::buildInfoRecord(info);
  ASSERT_EQ(r.size(), 2488u);
  EXPECT_EQ(r[0], 0x34);
  EXPECT_EQ(r[1], 0x12);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&r[0x540])), "ABC");
  EXPECT_EQ(r[0x5E0], 0x0F);
  EXPECT_EQ(r[0x5E1], 0x10);
  EXPECT_THROW(emulator::zorvath::buildInfoRecord({{"nonsense", 1}}), std::runtime_error);
  EXPECT_THROW(emulator::zorvath::buildInfoRecord({{"vendorId", 0x10000}}), std::runtime_error);
  EXPECT_THROW(emulator::zorvath::buildInfoRecord({{"raw", {{"0x9B7", "01 02"}}}}),
               std::runtime_error);
  EXPECT_THROW(emulator::zorvath::parseHexBytes("0g"), std::runtime_error);
}

}  // namespace
