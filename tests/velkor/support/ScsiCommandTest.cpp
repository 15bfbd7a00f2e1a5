#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "velkor/support/SCSICommand.h"
#include "velkor/support/SmpCommand.h"
#include "velkor/support/VelkScsiCommand.h"

namespace {

std::string hex(const Buffer& b) {
  std::string out;
  for (uint64_t i = 0; i < b.getLength(); ++i) {
    char two[4];
    snprintf(two, sizeof two, i == 0 ? "%02X" : " %02X", b.getByte(i));
    out += two;
  }
  return out;
}

}  // namespace

TEST(ScsiCommandTest, BuildersFillCdbDirectionAndBuffers) {
  struct Case {
    const char* name;
    std::function<void(SCSICommand&)> build;
    const char* cdb;
    EnumDirection direction;
    uint64_t readLength, writeLength, senseLength;
  };
  const Case cases[] = {
      {"inquiry 0", [](SCSICommand& c) { c.initInquiry(0); }, "12 00 00 00 FF 00",
       DIRECTION_IN_DATA, 255, 0, 255},
      {"inquiry 80", [](SCSICommand& c) { c.initInquiry(0x80); }, "12 01 80 00 FF 00",
       DIRECTION_IN_DATA, 255, 0, 255},
      {"inquiry long", [](SCSICommand& c) { c.initInquiry(0x83, 0x0120, true); },
       "12 01 83 01 20 00", DIRECTION_IN_DATA, 0x120, 0, 0x120},
      {"test unit ready", [](SCSICommand& c) { c.initTestUnitReady(); }, "00 00 00 00 00 00",
       DIRECTION_NONE, 0, 0, 255},
      {"mode sense", [](SCSICommand& c) { c.initModeSense(0x08); }, "1A 08 08 00 FC 00",
       DIRECTION_IN_DATA, 252, 0, 252},
      {"mode select", [](SCSICommand& c) { c.initModeSelect(12, nullptr); }, "15 11 00 00 0C 00",
       DIRECTION_OUT_DATA, 0, 12, 255},
      {"read fua", [](SCSICommand& c) { c.initRead(16, 8, true); }, "28 08 00 00 00 10 00 00 08 00",
       DIRECTION_IN_DATA, 4096, 0, 255},
      {"write", [](SCSICommand& c) { c.initWrite(0x01020304, 2, nullptr, false); },
       "2A 00 01 02 03 04 00 00 02 00", DIRECTION_OUT_DATA, 0, 1024, 255},
      {"read 4Kn", [](SCSICommand& c) { c.initRead(1, 2, false, 4096); },
       "28 00 00 00 00 01 00 00 02 00", DIRECTION_IN_DATA, 8192, 0, 255},
      {"read SES", [](SCSICommand& c) { c.initReadSES(0x02, 0x1234); }, "1C 01 02 12 34 00",
       DIRECTION_IN_DATA, 0x1234, 0, 255},
      {"write buffer", [](SCSICommand& c) { c.initWriteBuffer(7, 0x0A0B0C); },
       "3B 07 00 00 00 00 0A 0B 0C 00", DIRECTION_OUT_DATA, 0, 0, 255},
      {"SES download", [](SCSICommand& c) { c.initSESDownloadMicrocode(0x200, 0x0E); },
       "3B 0E 00 00 00 00 00 02 00 00", DIRECTION_OUT_DATA, 0, 0, 255},
      {"log sense 7F", [](SCSICommand& c) { c.initLogSenseCommand(0x7F); },
       "4D 00 7F 00 00 00 00 02 00 00", DIRECTION_IN_DATA, 512, 0, 512},
      {"log sense 0D", [](SCSICommand& c) { c.initLogSenseCommand(0x0D); },
       "4D 00 4D 00 00 00 00 02 00 00", DIRECTION_IN_DATA, 512, 0, 512},
      {"defects 10", [](SCSICommand& c) { c.initReadDefectData10(); },
       "37 00 0C 00 00 00 00 00 04 00", DIRECTION_IN_DATA, 4, 0, 512},
      {"defects 12", [](SCSICommand& c) { c.initReadDefectData12(); },
       "B7 0C 00 00 00 00 00 00 00 08 00 00", DIRECTION_IN_DATA, 8, 0, 512},
      {"capacity 10", [](SCSICommand& c) { c.initReadCapacity10(); },
       "25 00 00 00 00 00 00 00 00 00", DIRECTION_IN_DATA, 8, 0, 512},
      {"capacity 16", [](SCSICommand& c) { c.initReadCapacity16(); },
       "9E 10 00 00 00 00 00 00 00 00 00 00 00 20 00 00", DIRECTION_IN_DATA, 32, 0, 512},
      {"report luns", [](SCSICommand& c) { c.reportLuns12(2); },
       "A0 00 02 00 00 00 00 00 00 20 00 00", DIRECTION_IN_DATA, 32, 0, 512},
      {"identify", [](SCSICommand& c) { c.initAtaPassthrough12IdentifyDevice(); },
       "A1 08 0E 00 01 00 00 00 00 EC 00 00", DIRECTION_IN_DATA, 512, 0, 255},
      {"read log ext", [](SCSICommand& c) { c.initATAReadLogExt(); },
       "A1 08 0A 00 01 11 00 00 00 2F 00 00", DIRECTION_IN_DATA, 512, 0, 255},
      {"smart", [](SCSICommand& c) { c.initRead(0xD0, 0xB0, DIRECTION_IN_DATA); },
       "A1 08 0E D0 01 00 4F C2 00 B0 00 00", DIRECTION_IN_DATA, 512, 0, 255},
      {"smart no data", [](SCSICommand& c) { c.initRead(0xD8, 0xB0, DIRECTION_NONE); },
       "A1 08 0E D8 01 00 4F C2 00 B0 00 00", DIRECTION_NONE, 512, 0, 0},
      {"ata download", [](SCSICommand& c) { c.initAtaPassthrough12DownloadMicrocode(3, 0x0102); },
       "A1 0A 06 03 02 01 00 00 00 92 00 00", DIRECTION_OUT_DATA, 0, 0, 255},
      {"set password", [](SCSICommand& c) { c.initAtaPassthroughSetPassword("pw"); },
       "85 0A 02 00 00 00 02 00 00 00 00 00 00 00 F1 00", DIRECTION_OUT_DATA, 0, 512, 255},
      {"disable password", [](SCSICommand& c) { c.initAtaPassthroughDisablePassword("pw"); },
       "85 0A 02 00 00 00 02 00 00 00 00 00 00 00 F6 00", DIRECTION_OUT_DATA, 0, 512, 255},
  };
  for (const auto& c : cases) {
    SCSICommand command;
    c.build(command);
    EXPECT_EQ(hex(command.getCdb()), c.cdb) << c.name;
    EXPECT_EQ(command.getDirection(), c.direction) << c.name;
    EXPECT_EQ(command.getReadData().getLength(), c.readLength) << c.name;
    EXPECT_EQ(command.getWriteData().getLength(), c.writeLength) << c.name;
    EXPECT_EQ(command.getSenseData().getLength(), c.senseLength) << c.name;
  }
}

TEST(ScsiCommandTest, ReadAndWriteRefuseLbasBeyondTenByteCdbs) {
  SCSICommand c;
  ASSERT_TRUE(c.initRead(0xFFFFFFFF, 1, false));
  EXPECT_EQ(hex(c.getCdb()), "28 00 FF FF FF FF 00 00 01 00");
  EXPECT_FALSE(c.initRead(0x100000000ull, 1, false));
  EXPECT_FALSE(c.initRead(0xFFFFFFFF, 2, false));
  EXPECT_EQ(hex(c.getCdb()), "28 00 FF FF FF FF 00 00 01 00");  // unchanged
  const unsigned char data[1024] = {0x5A};
  EXPECT_FALSE(c.initWrite(0x200000000ull, 2, data, true));
  ASSERT_TRUE(c.initWrite(7, 2, data, true));
  EXPECT_EQ(c.getWriteData().getByte(0), 0x5A);
}

TEST(ScsiCommandTest, PasswordSitsAfterTheControlWord) {
  SCSICommand c;
  const std::string longest(40, 'k');
  c.initAtaPassthroughSetPassword(longest.c_str());
  const Buffer& data = c.getWriteData();
  EXPECT_EQ(data.getByte(0), 0);
  EXPECT_EQ(data.getByte(1), 0);
  for (int i = 2; i < 34; ++i) EXPECT_EQ(data.getByte(i), 'k') << i;  // all 32 characters
  EXPECT_EQ(data.getByte(34), 0);
  c.initAtaPassthroughDisablePassword("abc");
  EXPECT_EQ(c.getWriteData().getByte(2), 'a');
  EXPECT_EQ(c.getWriteData().getByte(5), 0);
}

TEST(ScsiCommandTest, MaxTransferLengthAndCopies) {
  Buffer cdb(6);
  cdb.Clear();
  SCSICommand both(cdb, DIRECTION_BOTH);
  both.setReadData(Buffer(512));
  both.setWriteData(Buffer(1024));
  EXPECT_EQ(both.getMaxTransferLength(), 1024u);
  SCSICommand none(cdb, DIRECTION_NONE);
  none.setReadData(Buffer(512));
  EXPECT_EQ(none.getMaxTransferLength(), 0u);
  both.setScsiStatus(2);
  SCSICommand copy(both);
  EXPECT_EQ(copy.getScsiStatus(), 0u);
  EXPECT_EQ(copy.getWriteData().getLength(), 1024u);
  EXPECT_NE(copy.getWriteData().getData(), both.getWriteData().getData());
}

namespace {

// A device that records the request and answers with a scripted status.
class ScriptedScsiDevice : public SCSIDevice {
 public:
  bool carried = true;
  uint8_t scsiStatus = 0;
  mutable unsigned int seenTimeout = 0;
  mutable bool seenNoCache = true, seenPassThrough = true;
  bool sendSCSICommand(ScsiCommand& command) const override {
    seenTimeout = command.Request()->timeout;
    seenNoCache = command.NoCache();
    seenPassThrough = command.PassThrough();
    command.Request()->scsiStatus = scsiStatus;
    command.Request()->commandStatus = 18;
    return carried;
  }
};

}  // namespace

TEST(VelkScsiCommandTest, SendsWithSixtySecondsAndGoodStatusOnly) {
  unsigned char cdb[6] = {0x12, 0, 0, 0, 0xFF, 0};
  unsigned char data[255] = {};
  unsigned char sense[32] = {};
  Interface::SysMod::Command::SCSIRequest request{};
  request.direction = Interface::SysMod::Command::TRANSFER_IN;
  request.timeout = 5;
  request.cdb = cdb;
  request.cdbLength = 6;
  request.dataBuffer = data;
  request.dataLength = sizeof data;
  request.senseBuffer = sense;
  request.senseLength = sizeof sense;

  struct Case {
    bool carried;
    uint8_t status;
    bool sent;
  };
  const Case cases[] = {{true, 0, true}, {true, 2, false}, {false, 0, false}};
  for (const auto& c : cases) {
    VelkScsiCommand command;
    command.NoCache(true);
    command.PassThrough(true);
    command.setRequest(request);
    ScriptedScsiDevice device;
    device.carried = c.carried;
    device.scsiStatus = c.status;
    EXPECT_EQ(command.sendCommand(device), c.sent);
    EXPECT_EQ(device.seenTimeout, 60u);
    EXPECT_FALSE(device.seenNoCache);
    EXPECT_FALSE(device.seenPassThrough);
    EXPECT_EQ(command.wProtocolStatus(), command.bScsiStatus());

    Interface::SysMod::Command::SCSIRequest back{};
    command.getRequestData(back);
    EXPECT_EQ(back.scsiStatus, c.status);
    EXPECT_EQ(back.commandStatus, 18);
    EXPECT_EQ(back.timeout, 60u);
    EXPECT_EQ(back.dataLength, sizeof data);
    EXPECT_EQ(back.senseLength, sizeof sense);
    EXPECT_EQ(back.cdb, nullptr);  // pointers are not copied back
    EXPECT_EQ(back.dataBuffer, nullptr);
  }
}

TEST(SmpCommandTest, RequestFramesAndResponseSizes) {
  struct Case {
    uint8_t function;
    uint32_t requestSize;
    const char* request;
    uint64_t response;
  };
  const Case cases[] = {
      {0x00, 8, "40 00 00 00 00 00 00 00", 32},
      {0x01, 8, "40 01 00 00 00 00 00 00", 64},
      {0x10, 16, "40 10 7C 00 00 00 00 00 00 00 00 00 00 00 00 00", 124},
      {0x11, 16, "40 11 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 32},
      {0x42, 4, "40 42 00 00", 7},  // unknown function: response left as it was
  };
  for (const auto& c : cases) {
    SmpCommand smp;
    smp.setSMPResponseBuffer(Buffer(7));
    smp.initSMPCommand(c.function, c.requestSize);
    EXPECT_EQ(hex(smp.getSMPCommand()), c.request);
    EXPECT_EQ(smp.getResponseData().getLength(), c.response);
  }
  SmpCommand discover;
  discover.initSMPCommand(0x10, 16);
  discover.setphyID(5);
  EXPECT_EQ(discover.getSMPCommand().getByte(9), 5);
}

TEST(SmpCommandTest, CreateCapsFramesAt1024Bytes) {
  std::vector<unsigned char> bytes(2000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i);
  SmpCommand smp;
  smp.setSMPResponseBuffer(Buffer(3));
  smp.createSMPCommand(2000, 0, bytes.data());
  EXPECT_EQ(smp.getSMPCommand().getLength(), 1024u);
  EXPECT_EQ(smp.getSMPCommand().getByte(1023), static_cast<unsigned char>(1023));
  EXPECT_EQ(smp.getResponseData().getLength(), 3u);
  smp.createSMPCommand(0, 5000, nullptr);
  EXPECT_EQ(smp.getResponseData().getLength(), 1024u);
  EXPECT_EQ(smp.getSMPCommand().getLength(), 1024u);
}

TEST(SataCommandTest, DownloadMicrocodeBlockCount) {
  struct Case {
    uint64_t length;
    uint8_t sectorCount, lbaLow;
  };
  const Case cases[] = {{0, 0, 0},
                        {1, 1, 0},
                        {513, 2, 0},
                        {512 * 256, 0, 1},
                        {65535ull * 512, 0xFF, 0xFF},
                        // 65,536 blocks would wrap to 0: left uncounted.
                        {65536ull * 512, 0, 0}};
  for (const auto& c : cases) {
    SATACommand s;
    if (c.length) s.setWriteData(Buffer(c.length));
    s.initDownloadMicroCode(7);
    EXPECT_EQ(s.taskFile().features, 7);
    EXPECT_EQ(s.taskFile().sectorCount, c.sectorCount) << c.length;
    EXPECT_EQ(s.taskFile().lbaLow, c.lbaLow) << c.length;
    EXPECT_EQ(s.taskFile().command, 0x92);
    EXPECT_EQ(s.getProtocol(), 5);
    EXPECT_EQ(s.getDirection(), 1);
    EXPECT_EQ(s.getTransferLengthLocation(), 2);
    EXPECT_FALSE(s.isExtended());
  }
}

TEST(SataCommandTest, RegistersAndCopies) {
  SATACommand s;
  EXPECT_EQ(s.getProtocol(), 3);
  EXPECT_EQ(s.getDirection(), 5);
  _ATARegistersExtended ext{{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12}, 13};
  s.setATAExtRegs(&ext);
  EXPECT_TRUE(s.isExtended());
  s.setWriteData(Buffer(16));
  SATACommand copy(s);
  EXPECT_TRUE(copy.isExtended());
  EXPECT_EQ(copy.taskFile().command, 7);
  EXPECT_EQ(copy.getWriteData().getLength(), 0u);
  _ATARegistersNonExtended plain{0xA, 0, 0, 0, 0, 0, 0xEC, 0};
  copy.setATARegs(plain);
  EXPECT_FALSE(copy.isExtended());
  EXPECT_EQ(SATACommand(plain).taskFile().command, 0xEC);
}
