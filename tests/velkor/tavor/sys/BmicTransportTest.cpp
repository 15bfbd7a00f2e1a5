#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include "tests/velkor/tavor/sys/SysFixture.h"
#include "velkor/tavor/sys/Command.h"

using namespace Interface::SysMod::Command;
using Core::SysMod::HandleFields;

namespace {

std::vector<uint8_t> hex(const std::string& text) {
  std::istringstream in(text);
  std::vector<uint8_t> out;
  std::string pair;
  while (in >> pair) out.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
  return out;
}

std::string controllerHandle(const std::string& node, const std::string& protocol) {
  HandleFields fields;
  fields[3] = "/sys/devices/pci0000:3a/0000:3a:00.0/0000:3b:00.0";
  fields[4] = node;
  fields[20] = protocol;
  fields[21] = "CISS:0000000000000000";
  fields[23] = "ARRAY_CONTROLLER";
  return Core::SysMod::toDeviceInfo(fields);
}

BMICRequest readRequest(uint8_t* buffer, uint32_t length) {
  BMICRequest r{};
  r.direction = TRANSFER_IN;
  r.timeout = 60;
  r.command = 0x11;
  r.dataBuffer = buffer;
  r.dataLength = length;
  return r;
}

// A firmware that answers every command with a recognisable pattern.
uint8_t fillPattern(const std::vector<uint8_t>&, uint8_t* data, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(i * 7);
  return 0;
}

TEST(BmicTransport, ReadOnAnSgNodeTravelsByCissPassthrough) {
  testsupport::ScriptedMachine m;
  m.os().nodes["/dev/sg3"].scsi = fillPattern;
  m.os().nodes["/dev/sg3"].cissCommandStatus = 0x0001;
  std::vector<uint8_t> buffer(512);
  BMICRequest r = readRequest(buffer.data(), 512);
  r.commandStatus = 0xBEEF;
  EXPECT_TRUE(SendBMICCommand(controllerHandle("/dev/sg3", "1"), r));
  ASSERT_EQ(m.os().received.size(), 1u);
  const auto& got = m.os().received[0];
  EXPECT_EQ(got.request, 0xC058420Bu);
  // LUN 0, CDB length 10, read with simple attribute (A0), 60 s, the BMIC
  // read block, empty error block, buffer size 512.
  const std::vector<uint8_t> expected = hex(
      "00 00 00 00 00 00 00 00  0A A0 3C 00"
      " 26 00 00 00 00 00 11 02 00 00 00 00 00 00 00 00"
      " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 00 02 00 00");
  EXPECT_EQ(got.block, expected);
  EXPECT_EQ(buffer[3], 21);
  EXPECT_EQ(r.lowLevelStatus, 0u);
  EXPECT_EQ(r.commandStatus, 0);  // kept only for protocol 0
  EXPECT_EQ(m.os().opens, 1);
}

TEST(BmicTransport, ProtocolZeroKeepsTheCissCommandStatus) {
  testsupport::ScriptedMachine m;
  m.os().nodes["/dev/sg3"].cissCommandStatus = 0x0001;
  std::vector<uint8_t> buffer(512);
  BMICRequest r = readRequest(buffer.data(), 512);
  EXPECT_TRUE(SendBMICCommand(controllerHandle("/dev/sg3", "0"), r));
  EXPECT_EQ(r.commandStatus, 1);
}

TEST(BmicTransport, WriteOnABsgNodeTravelsBySgIoVersion4) {
  testsupport::ScriptedMachine m;
  m.os().nodes["/dev/bsg/3:0:0:0"];
  std::vector<uint8_t> buffer(4096);
  BMICRequest r{};
  r.direction = TRANSFER_OUT;
  r.timeout = 20;
  r.command = 0x27;
  r.blockNumber = 0x01020304;
  r.driveNumber = 0x0102;
  r.blockCount = 8;
  r.dataBuffer = buffer.data();
  r.dataLength = 4096;
  EXPECT_TRUE(SendBMICCommand(controllerHandle("/dev/bsg/3:0:0:0", "1"), r));
  ASSERT_EQ(m.os().received.size(), 1u);
  const auto& got = m.os().received[0];
  EXPECT_EQ(got.request, 0x2285u);
  EXPECT_EQ(got.cdb, hex("27 02 01 02 03 04 27 00 08 01"));
  EXPECT_EQ(got.doutLength, 4096u);
  EXPECT_EQ(got.dinLength, 0u);
  EXPECT_EQ(got.timeout, 30000u);  // seconds x 1000 + 1, at least 30 s on this path
}

struct BlockCase {
  EnTransferType direction;
  uint32_t dataLength, blockCount;
  const char* block;
};

TEST(BmicTransport, CommandBlockBytes) {
  const BlockCase cases[] = {
      {TRANSFER_IN, 512, 0, "26 00 00 00 00 00 11 02 00 00"},
      {TRANSFER_IN, 4096, 8, "26 00 00 00 00 00 11 00 08 00"},
      {TRANSFER_NONE, 0, 0, "27 00 00 00 00 00 11 00 00 00"},
      {TRANSFER_IN_OUT, 65535, 0, "27 00 00 00 00 00 11 FF FF 00"},
  };
  for (const BlockCase& c : cases) {
    BMICRequest r = readRequest(nullptr, c.dataLength);
    r.direction = c.direction;
    r.blockCount = c.blockCount;
    unsigned char block[10];
    ASSERT_TRUE(BuildBMICCommandBlock(r, block));
    EXPECT_EQ(std::vector<uint8_t>(block, block + 10), hex(c.block)) << c.block;
  }
}

TEST(BmicTransport, ByteCountsBeyondSixteenBitsAreRefused) {
  // 74565 bytes would travel as 0x2345: the controller would move less than
  // the buffer holds. Nothing is sent.
  testsupport::ScriptedMachine m;
  m.os().nodes["/dev/sg3"];
  std::vector<uint8_t> buffer(74565);
  BMICRequest r = readRequest(buffer.data(), 74565);
  r.direction = TRANSFER_OUT;
  EXPECT_FALSE(SendBMICCommand(controllerHandle("/dev/sg3", "1"), r));
  EXPECT_EQ(r.lowLevelStatus, static_cast<uint32_t>(EINVAL));
  EXPECT_TRUE(m.os().received.empty());
}

struct FailureCase {
  const char* name;
  std::string node;
  std::string protocol;
  std::vector<int> errnos;
  uint32_t lowLevelStatus;
};

TEST(BmicTransport, EveryTransportFailureCarriesAnError) {
  const FailureCase cases[] = {
      {"node missing", "/dev/sg7", "1", {}, ENOENT},
      {"ioctl errno", "/dev/sg3", "1", {EIO}, EIO},
      {"still busy", "/dev/sg3", "0", std::vector<int>(10, EBUSY), EBUSY},
      {"protocol 7", "/dev/sg3", "7", {}, EPROTONOSUPPORT},
      {"protocol 8", "/dev/sg3", "8", {}, EPROTONOSUPPORT},
      {"masked drive", "/dev/sg3", "9", {}, EPROTONOSUPPORT},
  };
  for (const FailureCase& c : cases) {
    testsupport::ScriptedMachine m;
    m.os().nodes["/dev/sg3"].errnos.assign(c.errnos.begin(), c.errnos.end());
    std::vector<uint8_t> buffer(512);
    BMICRequest r = readRequest(buffer.data(), 512);
    EXPECT_FALSE(SendBMICCommand(controllerHandle(c.node, c.protocol), r)) << c.name;
    EXPECT_EQ(r.lowLevelStatus, c.lowLevelStatus) << c.name;
  }
}

TEST(ScsiRequest, CheckConditionIsCarriedWithItsSense) {
  testsupport::ScriptedMachine m;
  m.os().nodes["/dev/sg3"].scsi = [](const std::vector<uint8_t>&, uint8_t*, uint32_t) -> uint8_t {
    return 2;
  };
  uint8_t cdb[6] = {0x12, 0x01, 0x80, 0x00, 0x60, 0x00};
  uint8_t data[96] = {};
  uint8_t sense[32] = {};
  SCSIRequest r{};
  r.direction = TRANSFER_IN;
  r.timeout = 30;
  r.cdb = cdb;
  r.cdbLength = 6;
  r.dataBuffer = data;
  r.dataLength = sizeof data;
  r.senseBuffer = sense;
  r.senseLength = sizeof sense;
  EXPECT_TRUE(SendSCSICommand(controllerHandle("/dev/sg3", "5"), r));
  EXPECT_EQ(r.scsiStatus, 2);
  EXPECT_EQ(r.lowLevelStatus, 0u);
  ASSERT_EQ(m.os().received.size(), 1u);
  EXPECT_EQ(m.os().received[0].cdb, hex("12 01 80 00 60 00"));
  EXPECT_EQ(m.os().received[0].timeout, 30001u);
  EXPECT_EQ(m.os().received[0].sgDirection, -3);
}

}  // namespace

namespace {

TEST(ScsiRequest, DriveBehindABsgControllerIsReachedThroughTheTunnel) {
  testsupport::ScriptedMachine m;
  std::vector<uint8_t> seen;
  // The firmware: reads the wrapped request, answers CHECK CONDITION with
  // 18 sense bytes and fills the In data.
  m.os().nodes["/dev/bsg/3:0:0:0"].scsi = [&](const std::vector<uint8_t>&, uint8_t* buffer,
                                              uint32_t length) -> uint8_t {
    seen.assign(buffer, buffer + length);
    buffer[104] = 2;
    buffer[105] = 2;
    buffer[106] = 0;
    buffer[107] = 18;
    buffer[108] = 0x70;
    buffer[110] = 0x05;
    for (uint32_t i = 0; i < 512; ++i) buffer[368 + i] = static_cast<uint8_t>(i);
    return 0;
  };
  HandleFields fields;
  fields[4] = "/dev/bsg/3:0:0:0";
  fields[20] = "1";
  fields[21] = "CISS:0500000000000101";
  fields[24] = "CISS:0000000000000000";
  fields[23] = "PHYSICAL_DRIVE";
  uint8_t cdb[10] = {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  std::vector<uint8_t> data(512, 0xEE);
  uint8_t sense[32] = {};
  SCSIRequest r{};
  r.direction = TRANSFER_IN;
  r.timeout = 60;
  r.cdb = cdb;
  r.cdbLength = 10;
  r.dataBuffer = data.data();
  r.dataLength = 512;
  r.senseBuffer = sense;
  r.senseLength = sizeof sense;
  EXPECT_TRUE(SendSCSICommand(Core::SysMod::toDeviceInfo(fields), r));
  ASSERT_EQ(m.os().received.size(), 1u);
  const auto& got = m.os().received[0];
  EXPECT_EQ(got.cdb, hex("27 00 00 00 00 18 68 03 74 00 00 00 00 00 00 00"));
  // The wrapped buffer carries the request and receives the answer: both ways.
  EXPECT_EQ(got.dinLength, 884u);
  EXPECT_EQ(got.doutLength, 884u);
  ASSERT_EQ(seen.size(), 884u);
  const std::vector<uint8_t> head = hex(
      "1C 00 00 00  00 00 00 00 00 00 00 00  3C 00 00 00  18 00 00 00  00 00 00 00  58 03 00 00"
      " 00 00 00 00  00 00 00 00 00 00 00 00  05 00 00 00 00 00 01 01  0A 00 00 00"
      " 28 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00  01 00 00 00");
  EXPECT_EQ(std::vector<uint8_t>(seen.begin(), seen.begin() + 72), head);
  EXPECT_EQ(std::vector<uint8_t>(seen.begin() + 96, seen.begin() + 100), hex("00 02 00 00"));
  EXPECT_EQ(r.scsiStatus, 2);
  EXPECT_EQ(sense[0], 0x70);
  EXPECT_EQ(sense[2], 0x05);
  EXPECT_EQ(data[5], 5);
  EXPECT_EQ(r.lowLevelStatus, 0u);
}

}  // namespace

namespace {

struct CissFormCase {
  uint32_t dataLength;
  uint32_t timeout;
  unsigned long request;
  const char* sizeBytes;  // block bytes from 76 up to the buffer pointer
  uint8_t timeoutByte;    // block byte 10
};

TEST(CissPassthrough, FormSizeAndTimeout) {
  const CissFormCase cases[] = {
      {512, 0, 0xC058420B, "00 02 00 00", 30},
      {512, 1000, 0xC058420B, "00 02 00 00", 0x58},  // 600 = 0x258
      {65535, 20, 0xC058420B, "FF FF 00 00", 30},
      // Larger than the plain form's 16-bit size: the big form, never a cut size.
      {65536, 60, 0xC0604212, "00 0C 00 00 00 00 01 00", 60},
      {127999, 60, 0xC0604212, "00 14 00 00 FF F3 01 00", 60},
      {128000, 60, 0xC0604212, "00 14 00 00 00 F4 01 00", 60},
      {158720, 60, 0xC0604212, "00 14 00 00 00 6C 02 00", 60},
  };
  for (const CissFormCase& c : cases) {
    testsupport::ScriptedMachine m;
    m.os().nodes["/dev/sg3"];
    HandleFields fields;
    fields[4] = "/dev/sg3";
    fields[20] = "0";
    fields[21] = "CISS:0000000000000000";
    uint8_t cdb[6] = {0x12, 0, 0, 0, 0x60, 0};
    std::vector<uint8_t> data(c.dataLength);
    SCSIRequest r{};
    r.direction = TRANSFER_IN;
    r.timeout = c.timeout;
    r.cdb = cdb;
    r.cdbLength = 6;
    r.dataBuffer = data.data();
    r.dataLength = c.dataLength;
    EXPECT_TRUE(SendSCSICommand(Core::SysMod::toDeviceInfo(fields), r)) << c.dataLength;
    ASSERT_EQ(m.os().received.size(), 1u);
    const auto& block = m.os().received[0].block;
    EXPECT_EQ(m.os().received[0].request, c.request) << c.dataLength;
    const std::vector<uint8_t> expected = hex(c.sizeBytes);
    ASSERT_EQ(block.size(), 76 + expected.size() + (expected.size() == 8 ? 4 : 0));
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 76, block.begin() + 76 + expected.size()),
              expected)
        << c.dataLength;
    EXPECT_EQ(block[10], c.timeoutByte) << c.dataLength;
  }
}

}  // namespace
