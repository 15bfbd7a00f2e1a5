#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "velkor/model/Safte.h"
#include "velkor/model/XMLWriter.h"
#include "velkor/support/SimpleXmlParser.h"

namespace {

std::string xmlOf(const RaidObject& object) {
  char* text = nullptr;
  XMLWriter writer(&text);  // owns the text
  writer.writeTree(&object);
  return text == nullptr ? "" : text;
}

SAFTE_CONFIG configBlock(uint8_t fans, uint8_t supplies, uint8_t slots, uint8_t temps,
                         uint8_t flags) {
  SAFTE_CONFIG c{};
  c.bytes[0] = fans;
  c.bytes[1] = supplies;
  c.bytes[2] = slots;
  c.bytes[3] = 1;
  c.bytes[4] = temps;
  c.bytes[5] = 1;
  c.bytes[6] = flags;
  c.bytes[63] = 4;
  return c;
}

}  // namespace

TEST(SafteConfigTest, DecodesTheConfigurationBlock) {
  struct Case {
    uint8_t flags;
    bool celsius;
  };
  for (const Case c : {Case{0x85, true}, Case{0x05, false}, Case{0x80, true}}) {
    SafteConfig config;
    const SAFTE_CONFIG block = configBlock(2, 1, 6, 3, c.flags);
    config.initFieldsFromData(&block);
    EXPECT_EQ(config.isCelsius(), c.celsius);
    EXPECT_EQ(config.getFanCount(), 2);
    EXPECT_EQ(config.getDeviceSlotCount(), 6);
    EXPECT_EQ(config.getVendorUniqueBytes(), 4);
    EXPECT_EQ(config.getStatusLength(), 2u + 1 + 6 + 3 + 5);
  }
  SafteConfig config;
  const unsigned char reserved[70] = {'a', 'b', 0, 'c'};
  config.setReserved(reserved);
  EXPECT_STREQ(reinterpret_cast<const char*>(config.getReserved()), "ab");
  std::vector<unsigned char> full(70, 'z');
  config.setReserved(full.data());  // cut to 58
  EXPECT_EQ(config.getReserved()[57], 'z');
  SafteConfig copy(config);
  EXPECT_EQ(copy.getReserved()[0], 0);  // not copied
}

TEST(SafteStatusTest, GroupsStayAlignedBeyondCapacity) {
  SafteConfig config;
  const SAFTE_CONFIG block = configBlock(40, 2, 3, 1, 0x80);
  config.initFieldsFromData(&block);
  std::vector<unsigned char> data(config.getStatusLength());
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i);
  SafteStatus status;
  ASSERT_TRUE(status.initFieldsFromData(config, data.data(), data.size()));
  EXPECT_EQ(status.getFanStatus()[31], 31);
  EXPECT_EQ(status.getPowerSupplyStatus()[0], 40);  // after 8 skipped fan bytes
  EXPECT_EQ(status.getDeviceIDFromSlotNumber(2), 44);
  EXPECT_EQ(status.getDoorLockStatus(), 45);
  EXPECT_EQ(status.getSpeakerStatus(), 46);
  EXPECT_EQ(status.getTempSensorValues()[0], 47);
  EXPECT_EQ(status.getTempFlags()[0], 48);
  EXPECT_EQ(status.getTempFlags()[2], 50);
  EXPECT_EQ(status.getFanCount(), 40);

  const std::string xml = xmlOf(status);
  EXPECT_NE(xml.find("fan31=\"31\""), std::string::npos);
  EXPECT_EQ(xml.find("fan32="), std::string::npos);  // capacity only

  SafteStatus copy(status);
  EXPECT_EQ(copy.getTempFlags()[2], 0);
  EXPECT_EQ(copy.getTempFlags()[1], 49);
}

TEST(SafteStatusTest, ShortDataIsRefused) {
  SafteConfig config;
  const SAFTE_CONFIG block = configBlock(255, 255, 255, 255, 0);
  config.initFieldsFromData(&block);
  std::vector<unsigned char> data(config.getStatusLength() - 1, 1);
  SafteStatus status;
  EXPECT_FALSE(status.initFieldsFromData(config, data.data(), data.size()));
  EXPECT_EQ(status.getFanCount(), -1);
  EXPECT_EQ(status.getFanStatus()[0], SafteStatus::kUnknown);
  EXPECT_FALSE(status.initFieldsFromData(config, nullptr, 5000));
}

TEST(SafteStatusTest, SlotLookups) {
  SafteStatus cleared;
  EXPECT_EQ(cleared.getSlotNumberFromDeviceID(0x80), 0);
  EXPECT_EQ(cleared.getSlotNumberFromDeviceID(5), SafteStatus::kNotFound);
  EXPECT_EQ(cleared.getDeviceIDFromSlotNumber(-1), SafteStatus::kNotFound);
  EXPECT_EQ(cleared.getDeviceIDFromSlotNumber(64), SafteStatus::kNotFound);
  EXPECT_EQ(cleared.getDeviceIDFromSlotNumber(63), 0x80);
}

TEST(SafteTest, WrittenFormsAndReadBack) {
  SafteConfig config;
  const SAFTE_CONFIG block = configBlock(2, 1, 3, 1, 0x80);
  config.initFieldsFromData(&block);
  SafteStatus status;
  const unsigned char data[] = {0x01, 0x02, 0x00, 0x05, 0x06, 0x80,
                                0x00, 0x01, 0x3C, 0x00, 0x00, 0x00};
  ASSERT_TRUE(status.initFieldsFromData(config, data, sizeof data));
  SafteStatus cleared;
  EXPECT_GOLDEN(xmlOf(config) + xmlOf(status) + xmlOf(cleared), "velkor/model/safte.xml");

  std::string saved =
      "<SafteConfig fanCount=\"4\" speakerPresent=\"1\" celsius=\"true\" unknown=\"x\"/>";
  SimpleXmlParser parser(saved.data(), saved.size());
  ASSERT_TRUE(parser.parseNext());
  SafteConfig read(nullptr, parser);
  EXPECT_EQ(read.getFanCount(), 4);
  EXPECT_EQ(read.getAudibleAlarmPresent(), 1);
  EXPECT_EQ(read.getTempSensorCount(), 0);  // absent: unchanged
  EXPECT_TRUE(read.isCelsius());
}
