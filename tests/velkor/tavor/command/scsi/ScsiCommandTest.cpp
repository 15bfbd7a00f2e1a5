#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/command/scsi/FakeScsiDevice.h"
#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"

using testsupport::FakeScsiDevice;
using testsupport::ScsiAnswer;

namespace {

std::vector<uint8_t> fixedSense(uint8_t key, uint8_t asc, uint8_t ascq, uint8_t s15, uint8_t s16,
                                uint8_t s17) {
  std::vector<uint8_t> s(18, 0);
  s[0] = 0x70;
  s[2] = key;
  s[12] = asc;
  s[13] = ascq;
  s[15] = s15;
  s[16] = s16;
  s[17] = s17;
  return s;
}

TEST(ScsiCommand, SenseDecoding) {
  struct Case {
    const char* name;
    std::vector<uint8_t> sense;
    uint8_t key, asc, ascq;
    uint16_t info;
  };
  std::vector<uint8_t> descriptor = {0x72, 0x03, 0x11, 0x01, 0, 0, 0, 0x0A,
                                     0x02, 0x06, 0,    0,    0x80, 0x12, 0x34};
  std::vector<uint8_t> descriptorNoData = descriptor;
  descriptorNoData[7] = 0;
  const Case cases[] = {
      {"fixed", fixedSense(0x05, 0x24, 0x01, 0x80, 0x00, 0x12), 5, 0x24, 1, 0x0012},
      {"fixed deferred", [] { auto s = fixedSense(0x03, 0x11, 0, 0, 0, 0); s[0] = 0x71; return s; }(),
       3, 0x11, 0, 0},
      {"descriptor with sense-key-specific", descriptor, 3, 0x11, 1, 0x1234},
      {"descriptor without additional data", descriptorNoData, 3, 0x11, 1, 0},
      {"unknown response code", {0x7F, 0x05, 0x24}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    device.standing.scsiStatus = 2;
    device.standing.sense = c.sense;
    TestUnitReady tur;
    EXPECT_FALSE(tur(device));
    EXPECT_EQ(tur.bScsiStatus(), 2);
    EXPECT_EQ(tur.bSenseKey(), c.key);
    EXPECT_EQ(tur.bASC(), c.asc);
    EXPECT_EQ(tur.bASCQ(), c.ascq);
    EXPECT_EQ(tur.wSenseKeyInfo(), c.info);
  }
}

TEST(ScsiCommand, Outcomes) {
  struct Case {
    const char* name;
    ScsiAnswer answer;
    bool result, delivered;
    const char* text;
  };
  ScsiAnswer overrun;
  overrun.commandStatus = 3;
  ScsiAnswer checkWithUnderrun;
  checkWithUnderrun.commandStatus = 2;
  checkWithUnderrun.scsiStatus = 2;
  ScsiAnswer transport;
  transport.lowLevelStatus = 19;
  ScsiAnswer busy;
  busy.scsiStatus = 8;
  const Case cases[] = {
      {"clean", ScsiAnswer{}, true, true, SCSIStatus::DEFAULT_SUCCESS},
      {"overrun", overrun, true, true, SCSIStatus::DEFAULT_SUCCESS},
      {"check condition with underrun", checkWithUnderrun, false, true, SCSIStatus::DEFAULT_SUCCESS},
      {"transport", transport, false, false, SCSIStatus::DEFAULT_COMMUNICATION_ERROR},
      {"busy", busy, false, true, SCSIStatus::DEFAULT_FAILURE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    device.standing = c.answer;
    TestUnitReady tur;
    EXPECT_EQ(tur(device), c.result);
    EXPECT_EQ(tur.delivered(), c.delivered);
    EXPECT_STREQ(tur.statusDescription(), c.text);
  }
}

// The command blocks, directions and lengths of the single-block commands.
TEST(ScsiCdbCommands, Frames) {
  static _StandardInquiry inquiry;
  static _VPD_PAGE_80 vpd80;
  static _VPD_PAGE_86 vpd86;
  static _VPD_PAGE_D0 vpdD0;
  static _SSMLOG_PAGE_11 ssm;
  static _PDLOG_PAGE_15 pd;
  static _WLL_PAGE_36 wll;
  static _WLL_PAGE_2F_PARAM_0 p0;
  static _WLL_PAGE_2F_PARAM_4 p4;
  static READ_CAPACITY_10 rc10;
  static READ_CAPACITY_16 rc16;
  static unsigned char buffer[4096];
  static Common::bitset<256> pages;
  static Common::bitset<512> nvmePages;
  struct Case {
    const char* name;
    std::function<bool(FakeScsiDevice&)> run;
    const char* cdb;
    int direction;
    uint32_t length;
  };
#define RUN(expr) [](FakeScsiDevice& d) { auto c = expr; return c(d); }
  const Case cases[] = {
      {"test unit ready", RUN(TestUnitReady()), "00 00 00 00 00 00", 5, 0},
      {"standard inquiry", RUN(ReportStandardInquiry(inquiry)), "12 00 00 00 5F 00", 0, 95},
      {"inquiry n bytes", RUN(SCSIIdentify(buffer, 36)), "12 00 00 00 24 00", 0, 36},
      {"vpd 80", RUN(VPDPage80(vpd80)), "12 01 80 00 FF 00", 0, 255},
      {"vpd 86", RUN(VPDPage86(vpd86)), "12 01 86 00 40 00", 0, 64},
      {"vpd d0", RUN(VPDPageD0(vpdD0)), "12 01 D0 00 3C 00", 0, 60},
      {"vpd 83", RUN(SCSIReadVPDPage(buffer, 157, 0x83)), "12 01 83 00 9D 00", 0, 157},
      {"request sense", RUN(SCSIRequestSense(buffer, 18)), "03 00 00 00 12 00", 0, 18},
      {"mode sense page", RUN(SCSIModeSense(buffer, 0x0123, 0x1C, 0x01)),
       "5A 08 1C 01 00 00 00 01 23 00", 0, 0x123},
      {"mode select 6", RUN(ModeSelect6(buffer, 12)), "15 00 00 00 0C 00", 2, 12},
      {"mode select 10", RUN(SCSIModeSelect(buffer, 20, 1, 1)), "55 11 00 00 00 00 00 00 14 00", 2,
       20},
      {"log select all pages", RUN(SCSILogSelect(buffer, 16, 0, 0, 1, 0, 3)),
       "4C 02 C0 00 00 00 00 00 10 00", 2, 16},
      {"log select one page", RUN(SCSILogSelect(buffer, 16, 0x15, 0, 0, 1, 1)),
       "4C 01 55 00 00 00 00 00 00 00", 2, 16},
      {"supported log pages", RUN(ReadSupportedLogPages(pages)), "4D 00 00 00 00 00 00 01 00 00", 0,
       260},
      {"nvme supported log pages", RUN(ReadNVMESupportedLogPages(nvmePages)),
       "4D 00 40 00 00 00 00 02 00 00", 0, 512},
      {"ssm log", RUN(ReadSSMLogPage(ssm)), "4D 00 51 00 00 00 00 01 00 00", 0, 12},
      {"background scan log", RUN(ReadPDLogPage(pd)), "4D 00 55 00 00 00 00 00 14 00", 0, 20},
      {"wear page", RUN(ReadWLLPage(wll)), "4D 00 76 00 00 00 00 10 00 00", 0, 260},
      {"informational exceptions", RUN(ReadWLLSmartPageParam0(p0)),
       "4D 00 6F 00 00 00 00 00 10 00", 0, 16},
      {"informational exceptions from 4", RUN(ReadWLLSmartPageParam4(p4)),
       "4D 00 6F 00 00 00 04 01 00 00", 0, 12},
      {"read capacity 10", RUN(SCSIReadCapacity10(0x01020304u, rc10)),
       "25 00 01 02 03 04 00 00 00 00", 0, 8},
      {"read capacity 16", RUN(SCSIReadCapacity16(0x0102030405060708ull, rc16)),
       "9E 10 01 02 03 04 05 06 07 08 00 00 00 20 00 00", 0, 32},
      {"read 10", RUN(SCSIRead10(0x10u, buffer, 4096, 512)), "28 00 00 00 00 10 00 00 08 00", 0,
       4096},
      {"write 10 on 4K blocks", RUN(SCSIWrite10(0x10u, buffer, 4096, 4096)),
       "2A 00 00 00 00 10 00 00 01 00", 2, 4096},
      {"write 10", RUN(SCSIWrite10(7u, buffer, 1024)), "2A 00 00 00 00 07 00 00 02 00", 2, 1024},
      {"read 16", RUN(SCSIRead16(0x100000000ull, buffer, 4096, 4096)),
       "88 00 00 00 00 01 00 00 00 00 00 00 00 01 00 00", 0, 4096},
      {"write 16", RUN(SCSIWrite16(2ull, buffer, 1024, 512)),
       "8A 00 00 00 00 00 00 00 00 02 00 00 00 02 00 00", 2, 1024},
      {"sanitize overwrite", RUN(SCSISanitize(buffer, 0, 0x01, 1)), "48 A1 00 00 00 00 00 00 08 00",
       2, 8},
      {"sanitize block erase", RUN(SCSISanitize(buffer, 0, 0x02, 0)), "48 82 00 00 00 00 00 00 00 00",
       5, 0},
      {"sanitize crypto erase", RUN(SCSISanitize(buffer, 0, 0x03, 1)),
       "48 A3 00 00 00 00 00 00 00 00", 5, 0},
      {"sanitize exit failure mode", RUN(SCSISanitize(buffer, 0, 0x1F, 0)),
       "48 9F 00 00 00 00 00 00 00 00", 5, 0},
      {"supported opcodes", RUN(SCSIReportSupportedOpCodes(buffer, 0x200, 0x3B, 0x05, 0x0A)),
       "A3 0C 02 3B 00 05 00 00 02 00 00 00", 0, 0x200},
      {"controller scan", RUN(CISSScan()), "02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 3, 0},
  };
#undef RUN
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    EXPECT_TRUE(c.run(device));
    ASSERT_EQ(device.sent.size(), 1u);
    EXPECT_EQ(device.sent[0].cdb, c.cdb);
    EXPECT_EQ(device.sent[0].direction, c.direction);
    EXPECT_EQ(device.sent[0].length, c.length);
  }
}

TEST(ScsiCdbCommands, SanitizeOverwriteSendsItsOwnList) {
  FakeScsiDevice device;
  unsigned char callers[4] = {9, 9, 9, 9};
  SCSISanitize c(callers, 4, 0x01, 0);
  EXPECT_TRUE(c(device));
  EXPECT_EQ(testsupport::hexOf(device.sent[0].out.data(), device.sent[0].out.size()),
            "01 00 00 04 00 00 00 00");
}

TEST(ScsiCdbCommands, CommandsThatAlwaysReachTheDevice) {
  FakeScsiDevice device;
  unsigned char buffer[64];
  SCSIRequestSense sense(buffer, 18);
  sense(device);
  EXPECT_TRUE(sense.PassThrough());
  EXPECT_TRUE(sense.NoCache());
  SCSIReportSupportedOpCodes opcodes(buffer, 64, 0, 0, 0);
  opcodes(device);
  EXPECT_TRUE(opcodes.PassThrough());
}

// Lengths that are not whole blocks, and blocks of size 0, send nothing and fail.
TEST(ScsiCdbCommands, BlockTransfersCheckTheirLength) {
  unsigned char buffer[1024];
  struct Case {
    const char* name;
    std::function<bool(FakeScsiDevice&)> run;
  };
  const Case cases[] = {
      {"read 10, block size 0", [&](FakeScsiDevice& d) { SCSIRead10 c(0u, buffer, 512, 0); return c(d); }},
      {"write 10, partial block", [&](FakeScsiDevice& d) { SCSIWrite10 c(0u, buffer, 700); return c(d); }},
      {"read 16, partial block", [&](FakeScsiDevice& d) { SCSIRead16 c(0ull, buffer, 1000, 512); return c(d); }},
      {"write 16, block size 0", [&](FakeScsiDevice& d) { SCSIWrite16 c(0ull, buffer, 512, 0); return c(d); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    EXPECT_FALSE(c.run(device));
    EXPECT_TRUE(device.sent.empty());
  }
  SCSIRead10 zero(0u, buffer, 512, 0);
  FakeScsiDevice device;
  zero(device);
  EXPECT_STREQ(zero.statusDescription(), SCSIStatus::DEFAULT_FAILURE);
}

TEST(ScsiCdbCommands, AnswersConvertedToHostOrder) {
  FakeScsiDevice device;
  device.script = {
      ScsiAnswer{0, 0, 0, {}, {0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x02, 0x00}},
      ScsiAnswer{0, 0, 0, {}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x10, 0x00}},
  };
  READ_CAPACITY_10 rc10{};
  SCSIReadCapacity10 c10(0u, rc10);
  ASSERT_TRUE(c10(device));
  EXPECT_EQ(rc10.lastLba, 0x1000u);
  EXPECT_EQ(rc10.blockLength, 512u);
  READ_CAPACITY_16 rc16{};
  SCSIReadCapacity16 c16(0ull, rc16);
  ASSERT_TRUE(c16(device));
  EXPECT_EQ(rc16.lastLba, 0x100000000ull);
  EXPECT_EQ(rc16.blockLength, 4096u);
}

TEST(ScsiCdbCommands, SupportedLogPagesAddBits) {
  FakeScsiDevice device;
  device.standing.data = {0x00, 0x00, 0x00, 0x03, 0x00, 0x0D, 0x2F};
  Common::bitset<256> pages;
  pages.set(200);
  ReadSupportedLogPages c(pages);
  ASSERT_TRUE(c(device));
  for (std::size_t i = 0; i < 256; ++i) {
    const bool expected = i == 0 || i == 13 || i == 47 || i == 200;
    EXPECT_EQ(pages.test(i), expected) << i;
  }
}

// The device's own buffer: read at 1024, then at the size it names, until
// two reads agree; sizes that cannot be are refused.
TEST(ScsiCdbCommands, ReadSOB) {
  auto sob = [](uint32_t size) {
    std::vector<uint8_t> d(12, 0);
    d[3] = 2;  // version 2
    d[4] = 0xA5;
    d[5] = 0xA5;
    d[6] = 0x5A;
    d[7] = 0x5A;
    d[8] = static_cast<uint8_t>(size >> 24);
    d[9] = static_cast<uint8_t>(size >> 16);
    d[10] = static_cast<uint8_t>(size >> 8);
    d[11] = static_cast<uint8_t>(size);
    return ScsiAnswer{0, 0, 0, {}, d};
  };
  struct Case {
    const char* name;
    std::vector<uint32_t> sizes;  // the size each successive read names
    bool result;
    std::vector<std::string> cdbs;
  };
  const Case cases[] = {
      {"stable", {2048, 2048}, true,
       {"3C 05 00 00 00 00 00 04 00 00", "3C 05 00 00 00 00 00 08 00 00"}},
      {"grows once", {2048, 4096, 4096}, true,
       {"3C 05 00 00 00 00 00 04 00 00", "3C 05 00 00 00 00 00 08 00 00",
        "3C 05 00 00 00 00 00 10 00 00"}},
      {"never settles", {2048, 4096, 8192, 16384, 32768}, false,
       {"3C 05 00 00 00 00 00 04 00 00", "3C 05 00 00 00 00 00 08 00 00",
        "3C 05 00 00 00 00 00 10 00 00", "3C 05 00 00 00 00 00 20 00 00"}},
      {"too small", {8}, false, {"3C 05 00 00 00 00 00 04 00 00"}},
      {"too large", {0x1000000}, false, {"3C 05 00 00 00 00 00 04 00 00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    for (uint32_t s : c.sizes) device.script.push_back(sob(s));
    ReadSOB command;
    EXPECT_EQ(command(device), c.result);
    std::vector<std::string> cdbs;
    for (const auto& b : device.sent) cdbs.push_back(b.cdb);
    EXPECT_EQ(cdbs, c.cdbs);
    if (c.result) {
      EXPECT_EQ(command.size(), c.sizes.back());
      uint32_t size = 0;
      std::memcpy(&size, command.pBuffer() + 8, 4);
      EXPECT_EQ(size, c.sizes.back());  // converted to host order
    } else {
      EXPECT_EQ(command.pBuffer(), nullptr);
    }
  }
}

}  // namespace

#include "velkor/tavor/command/scsi/LogicalIOCommand.h"

namespace {

class FakeLogicalIO : public LogicalIODevice {
 public:
  uint32_t status = 0;
  bool delivered = true;
  mutable Interface::SysMod::Command::LogicalIORequest seen{};
  bool sendLogicalIOCommand(LogicalIOCommand& command) const override {
    seen = *command.Request();
    command.Request()->lowLevelStatus = status;
    return delivered;
  }
};

TEST(LogicalIOCommand, StatusWordDecides) {
  struct Case {
    uint32_t status;
    bool delivered, result;
  };
  const Case cases[] = {{0, true, true}, {5, true, false}, {0, false, false}};
  for (const auto& c : cases) {
    FakeLogicalIO device;
    device.status = c.status;
    device.delivered = c.delivered;
    unsigned char block[4096];
    LogicalIOCommand write(true, block, 4096, 4096, 0x1234);
    EXPECT_EQ(write(device), c.result);
    EXPECT_EQ(device.seen.direction, Interface::SysMod::Command::TRANSFER_OUT);
    EXPECT_EQ(device.seen.lba, 0x1234u);
    EXPECT_EQ(device.seen.dataLength, 4096u);
    EXPECT_EQ(device.seen.blockSize, 4096);
  }
}

}  // namespace
