#include <gtest/gtest.h>

#include "velkor/tavor/command/scsi/ScsiCommand.h"

namespace {

// A status record whose fields a test sets directly.
class StatusUnderTest : public SCSIStatus {
 public:
  void set(bool delivered, int32_t lowLevel, uint16_t command, uint8_t scsi, uint8_t key,
           uint8_t asc, uint8_t ascq) {
    setStatus(delivered, lowLevel, command, scsi, key, asc, ascq);
  }
};

}  // namespace

TEST(ScsiStatusTest, DescriptionsFromTheTables) {
  struct Case {
    bool delivered;
    int32_t lowLevel;
    uint16_t command;
    uint8_t scsi, key;
    bool has;
    const char* text;
  };
  const Case cases[] = {
      {true, 0, 0, 0, 0, true, SCSIStatus::DEFAULT_SUCCESS},
      {true, 0, 2, 2, 5, true, SCSIStatus::DEFAULT_SUCCESS},  // underrun, whatever the sense
      {true, 0, 3, 0, 0, true, SCSIStatus::DEFAULT_SUCCESS},
      {true, 0, 4, 0, 0, true, SCSIStatus::DEFAULT_FAILURE},
      {true, 0, 0, 2, 5, false, SCSIStatus::DEFAULT_FAILURE},  // unregistered CHECK CONDITION
      {false, 16, 0, 0, 0, true, SCSIStatus::DEFAULT_COMMUNICATION_ERROR},
      {false, 0, 0, 0, 0, true, SCSIStatus::DEFAULT_SUCCESS},
      {false, 5, 0, 0, 0, true, SCSIStatus::DEFAULT_COMMUNICATION_ERROR},
  };
  for (const auto& c : cases) {
    StatusUnderTest s;
    s.set(c.delivered, c.lowLevel, c.command, c.scsi, c.key, c.key == 5 ? 0x24 : 0, 0);
    EXPECT_EQ(s.hasStatusDescription(), c.has);
    EXPECT_STREQ(s.statusDescription(), c.text);
    EXPECT_EQ(s.wProtocolStatus(), c.scsi);
  }
}

TEST(ScsiStatusTest, RegisteredSenseCodesAndRemoval) {
  static const char kInvalidField[] = "ATTR_VALUE_STATUS_INVALID_FIELD";
  SCSIStatus::AddStatusDescription(uint16_t{0xFFFF}, uint8_t{2}, uint8_t{5}, uint8_t{0x24},
                                   uint8_t{0xFF}, kInvalidField);
  StatusUnderTest s;
  s.set(true, 0, 0, 2, 5, 0x24, 7);
  EXPECT_TRUE(s.hasStatusDescription());
  EXPECT_STREQ(s.statusDescription(), kInvalidField);
  SCSIStatus::RemoveStatusDescription(uint16_t{0xFFFF}, uint8_t{2}, uint8_t{5}, uint8_t{0x24},
                                      uint8_t{0xFF});
  EXPECT_FALSE(s.hasStatusDescription());

  static const char kBusy[] = "ATTR_VALUE_STATUS_BUSY";
  SCSIStatus::AddStatusDescription(int32_t{16}, kBusy);
  s.set(false, 16, 0, 0, 0, 0, 0);
  EXPECT_STREQ(s.statusDescription(), kBusy);
  SCSIStatus::RemoveStatusDescription(int32_t{16});
  EXPECT_STREQ(s.statusDescription(), SCSIStatus::DEFAULT_COMMUNICATION_ERROR);
}

namespace {

class GoodDevice : public SCSIDevice {
 public:
  bool sendSCSICommand(ScsiCommand& command) const override {
    command.Request()->scsiStatus = status;
    return true;
  }
  uint8_t status = 0;
};

}  // namespace

TEST(ScsiCommandBaseTest, ZeroedRequestAndCleanSend) {
  ScsiCommand command;
  EXPECT_EQ(command.Request()->cdb, nullptr);
  EXPECT_EQ(command.Request()->dataLength, 0u);
  EXPECT_FALSE(command.NoCache());
  EXPECT_FALSE(command.PassThrough());
  command.SetTimeout(30);
  GoodDevice device;
  EXPECT_TRUE(command.sendCommand(device));
  EXPECT_EQ(command.Request()->timeout, 30u);
  device.status = 2;
  EXPECT_FALSE(command.sendCommand(device));
}
