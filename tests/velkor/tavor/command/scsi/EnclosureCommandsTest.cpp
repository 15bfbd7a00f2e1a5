#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/FakeOs.h"
#include "tests/velkor/tavor/command/scsi/FakeScsiDevice.h"
#include "velkor/tavor/command/scsi/EnclosureCommands.h"

using testsupport::FakeScsiDevice;
using testsupport::ScsiAnswer;

namespace {

ScsiAnswer bytes(std::vector<uint8_t> data) {
  ScsiAnswer a;
  a.data = std::move(data);
  return a;
}

ScsiAnswer notReady() {
  ScsiAnswer a;
  a.scsiStatus = 2;
  a.sense = {0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x04, 0x01};
  return a;
}

TEST(EnclosureCommands, Frames) {
  static ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA configuration;
  static ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE descriptors;
  static MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA versions;
  static MANUFACTURING_DIAGNOSTIC_INQUIRY_ID asic;
  static SWITCH_CONFIGURATION_PAGE sw;
  static _SEP_ZONING_BUFFER zoning;
  static _SEP_CONFIGURATION_MODE_BUFFER mode;
  static _CHASSIS_SERIAL_NUMBER_PAGE serial;
  static unsigned char nvram[600];
  struct Case {
    const char* name;
    std::function<bool(FakeScsiDevice&)> run;
    const char* cdb;
    int direction;
    uint32_t length;
  };
#define RUN(expr) [](FakeScsiDevice& d) { auto c = expr; return c(d); }
  const Case cases[] = {
      {"configuration page", RUN(ReadEnclosureConfigurationDiagnosticPage(configuration)), "1C 01 01 04 0C 00", 0, 1032},
      {"element descriptors", RUN(ReadEnclosureSubcomponentVersions2(descriptors)), "1C 01 07 04 08 00", 0, 1032},
      {"versions buffer", RUN(ReadEnclosureSubcomponentVersions(versions)), "3C 01 D0 00 00 00 00 00 A4 00", 0, 164},
      {"asic revision", RUN(ReadExpanderAsicRevision(asic)), "3C 01 D0 00 00 00 00 00 18 00", 0, 24},
      {"sub-component nvram", RUN(ReadSEPSubComponentNVRAM(0x22, nvram, 600)), "3C 01 22 00 00 00 00 02 58 00", 0, 600},
      {"switch configuration", RUN(ReadSwitchConfiguration(sw)), "3C 01 01 00 00 00 00 01 60 00", 0, 352},
      {"zoning read", RUN(ReadSEPZoning(zoning)), "26 00 00 00 00 00 11 00 02 00", 0, 2},
      {"zoning on", RUN(WriteSEPZoning(true)), "27 00 02 00 00 00 10 00 00 00", 2, 0},
      {"zoning off", RUN(WriteSEPZoning(false)), "27 00 00 00 00 00 10 00 00 00", 2, 0},
      {"mode read", RUN(ReadSEPConfigurationMode(mode)), "26 00 00 00 00 00 11 00 04 00", 0, 4},
      {"mode write", RUN(WriteSEPConfigurationMode(3)), "27 00 03 00 00 00 10 00 00 00", 2, 0},
      {"chassis serial", RUN(ReadChassisSerialNumber(serial)), "08 00 00 93 20 00", 0, 32},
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

TEST(EnclosureCommands, ManufacturingVersions) {
  std::vector<uint8_t> d(164, 0);
  auto entry = [&d](int i, uint8_t valid, uint8_t type, std::vector<uint8_t> version) {
    uint8_t* e = d.data() + 4 + 8 * i;
    e[0] = valid;
    e[2] = type;
    std::memcpy(e + 4, version.data(), 4);
  };
  entry(0, 0x10, 6, {'0', '1', '.', '2'});
  entry(1, 0x10, 6, {'0', '3', '.', '4'});
  entry(2, 0x10, 9, {'9', '9', '.', '9'});  // no such component type
  entry(3, 0x00, 1, {'1', '1', '.', '1'});
  entry(4, 0x10, 1, {'2', '2', '.', '2'});  // after the first invalid entry
  FakeScsiDevice device;
  device.standing = bytes(d);
  MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA data{};
  ReadEnclosureSubcomponentVersions read(data);
  ASSERT_TRUE(read(device));
  ASSERT_TRUE(read.getEnclosureSubcomponentVersions());
  EXPECT_NE(read.versions[6].find("(1) "), std::string::npos);
  EXPECT_NE(read.versions[6].find(", (2) "), std::string::npos);
  EXPECT_EQ(read.versions[1], "");
}

// Two types: the first with an overall descriptor that carries the text (one
// version however many elements), the second reading each element.
TEST(EnclosureCommands, ElementDescriptorVersions) {
  std::vector<uint8_t> config(1032, 0);
  config[11] = 36;  // enclosure descriptor length: type headers at 48
  // positions 0-2 and 3: position 3 has a revision offset of 4
  const uint8_t counts[] = {0, 0, 0, 2, 3};
  for (int t = 0; t < 5; ++t) config[48 + 4 * t + 1] = counts[t];
  std::vector<uint8_t> page(1032, 0);
  std::size_t at = 8;
  auto descriptor = [&](const char* text) {
    const std::size_t n = std::strlen(text);
    page[at + 3] = static_cast<uint8_t>(n);
    std::memcpy(page.data() + at + 4, text, n);
    at += 4 + n;
  };
  // types 0-2: empty overall descriptor and the first element descriptor read as g = 0
  for (int t = 0; t < 3; ++t) descriptor("");
  // type 3: overall with text, then 2 elements
  descriptor("0102");
  descriptor("AAAA");
  descriptor("BBBB");
  // type 4: empty overall, 3 elements of 4 characters
  descriptor("");
  descriptor("0304");
  descriptor("0506");
  descriptor("0708");
  FakeScsiDevice device;
  device.standing = bytes(page);
  ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE elements{};
  ReadEnclosureSubcomponentVersions2 read(elements);
  ASSERT_TRUE(read(device));
  ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA configuration{};
  std::memcpy(configuration.bytes, config.data(), config.size());
  ASSERT_TRUE(read.getEnclosureSubcomponentVersions(configuration));
  EXPECT_EQ(read.versions[3].find(", "), std::string::npos);  // one version only
  EXPECT_FALSE(read.versions[3].empty());
  EXPECT_NE(read.versions[4].find("(3) "), std::string::npos);
  // both of positions 6 and 12 are empty, so both stay so
  EXPECT_EQ(read.versions[6], read.versions[12]);
  // a configuration whose lengths point past the page reads nothing past it
  std::vector<uint8_t> wild(1032, 0xFF);
  std::memcpy(configuration.bytes, wild.data(), wild.size());
  ReadEnclosureSubcomponentVersions2 again(elements);
  EXPECT_TRUE(again.getEnclosureSubcomponentVersions(configuration));
}

TEST(EnclosureCommands, WritesWaitForReadiness) {
  struct Case {
    const char* name;
    bool chassis;
    int notReadyAnswers;
    bool result;
    long sleptMs;
  };
  const Case cases[] = {
      {"switch ready at once", false, 0, true, 0},
      {"switch ready after two polls", false, 2, true, 4000},
      {"switch never ready", false, 1000, false, 120 * 2000},
      {"chassis ready at once", true, 0, true, 1000},
      {"chassis never ready", true, 1000, false, 500 + 59 * 500 + 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedFakeOs os;
    FakeScsiDevice device;
    device.script.push_back(ScsiAnswer{});  // the write
    for (int i = 0; i < c.notReadyAnswers && i < 200; ++i) device.script.push_back(notReady());
    device.standing = c.notReadyAnswers > 200 ? notReady() : ScsiAnswer{};
    bool result = false;
    if (c.chassis) {
      _CHASSIS_SERIAL_NUMBER_PAGE page{};
      WriteChassisSerialNumber write(page);
      result = write(device);
      EXPECT_EQ(device.sent[0].cdb, "0A E0 00 93 20 00");
    } else {
      SWITCH_CONFIGURATION_PAGE page{};
      page.bytes[2] = 0x34;
      page.bytes[3] = 0x12;  // 1234h in host order goes out big-endian
      WriteSwitchConfiguration write(page);
      result = write(device);
      EXPECT_EQ(device.sent[0].out[2], 0x12);
      EXPECT_EQ(device.sent[0].out[3], 0x34);
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(os.os().sleptMicros, c.sleptMs * 1000);
  }
}

TEST(EnclosureCommands, AutoRevision) {
  struct Case {
    const char* name;
    int sAt;  // where the image holds 's', -1 none
    bool result;
  };
  const Case cases[] = {{"found", 10, true}, {"none", -1, false}, {"too near the end", 254, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    uint8_t image[256] = {};
    if (c.sAt >= 0) image[c.sAt] = 's';
    if (c.sAt >= 0 && c.sAt + 3 < 256) image[c.sAt + 3] = 0x42;
    device.answer = [&image](const std::vector<uint8_t>& cdb, uint32_t) {
      static unsigned offset = 0;
      ScsiAnswer a;
      if (cdb[0] == 0x0A) return a;
      a.data.assign(8, 0);
      std::memcpy(a.data.data() + 3, image + offset, 4);
      offset = (offset + 4) % 256;
      return a;
    };
    _AUTO_REV_NUMBER record{};
    ReadAutoRevNumber read(record);
    EXPECT_EQ(read(device), c.result);
    EXPECT_EQ(device.sent.size(), 128u);
    EXPECT_EQ(device.sent[0].out[2], 0xAC);
    EXPECT_EQ(device.sent[2].out[3], 4);
    if (c.result) EXPECT_EQ(record.revision, 0x42);
  }
  FakeScsiDevice failing;
  failing.script = {ScsiAnswer{}, notReady()};
  _AUTO_REV_NUMBER record{};
  ReadAutoRevNumber read(record);
  EXPECT_FALSE(read(failing));
  EXPECT_EQ(failing.sent.size(), 2u);
}

}  // namespace
