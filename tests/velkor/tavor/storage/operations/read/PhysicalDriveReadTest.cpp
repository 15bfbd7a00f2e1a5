// The physical-drive read on an emulated controller: one record per drive,
// the groups it publishes, the status and role a record gives, the requests
// addressed to a drive, and what a drive that does not answer keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/operations/helpers/CapabilityMask.h"
#include "velkor/tavor/storage/operations/read/ReadPhysicalDriveInfo.h"

namespace physical_drive_read {

using discover_fixture::Tree;
using testsupport::BmicMachine;

// A physical-LUN entry of drive n with the serial its unit-serial page gives.
std::string lunWithSerial(unsigned n, const std::string& serial) {
  char text[160];
  std::snprintf(text, sizeof text, R"({"lun": "000000000000%02X%02X", "type": 1, "serial": "%s"})", n & 0xFF,
                (n >> 8) + 1, serial.c_str());
  return text;
}

std::string hexText(const std::string& chars) {
  std::string hex;
  for (unsigned char c : chars) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", c);
    hex += pair;
  }
  return hex;
}

// The MNP record: service minutes 150, sectors read 7, hard read errors all
// ones (not kept), spin retries 3 beside spin-up failures 7, predictive
// failures 2.
std::string mnpRecord() {
  std::vector<uint8_t> b(512, 0);
  b[68] = 150;
  b[72] = 7;
  for (int i = 80; i < 84; ++i) b[i] = 0xFF;
  b[156] = 3;
  b[204] = 7;
  b[208] = 2;
  std::string hex;
  for (uint8_t v : b) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", v);
    hex += pair;
  }
  return hex;
}

// Drive 0: a good, stamped SAS drive at 7199 rpm, 1000 blocks of 512 bytes,
// serial padded with blanks, 30 degrees, in box 1 bay 4. Drive 1: failed by
// the PSA (code 55). Drive 2: a usable drive the controller does not support
// (code 3). Drive 3: predictive failure. Drive 4: extended data. Drive 6 is
// listed but the controller has no record of it.
std::string machine() {
  const std::string good = R"("103": "01", "120": "02", "116": "1F1C0000", "4": "E8030000", "101": "01",
      "52": ")" + hexText("  SER0") + R"(", "92": ")" + hexText("FW01") + R"(", "1792": "1E")";
  const std::string drives = R"({"drives": [
    {"index": 0, "box": 1, "bay": 4, "port": "1I", "status": {)" + good + R"(}, "records": {"0xA0": ")" +
                             mnpRecord() + R"("}},
    {"index": 1, "status": {"102": "37"}},
    {"index": 2, "status": {"103": "01", "1221": "03", "4": "0A000000"}},
    {"index": 3, "status": {"103": "01", "104": "07", "4": "0A000000"}},
    {"index": 4, "status": {"103": "01", "4": "0A000000", "2608": "01"},
     "records": {"0x84": ")" + hexText("SKU-123456789PN-77") + R"("}}]})";
  std::vector<std::string> luns;
  for (unsigned n : {0u, 1u, 2u, 3u, 4u, 6u}) luns.push_back(lunWithSerial(n, n == 0 ? "SER0  " : "S"));
  return testsupport::machineWith({discover_fixture::controller(luns, drives)});
}

const std::vector<std::string> kShown = {
    "ATTR_NAME_STATUS", "ATTR_NAME_QRB_SUPPORT", "ATTR_NAME_ROTATIONAL_SPEED", "ATTR_NAME_TOTAL_KB",
    "ATTR_NAME_SERIAL_NUMBER_MISMATCH", "ATTR_NAME_CURRENT_TEMPERATURE", "ATTR_NAME_BOX", "ATTR_NAME_BAY",
    "ATTR_NAME_PORT", "ATTR_NAME_MNP_SERVICE_HOURS", "ATTR_NAME_MNP_SECTORS_READ", "ATTR_NAME_MNP_HARD_READ_ERRORS",
    "ATTR_NAME_MNP_SPIN_UP_ERRORS", "ATTR_NAME_MNP_PREDICTIVE_FAILURES", "ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_SKU",
    "ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_PART_NUMBER"};

std::map<int, std::vector<std::vector<uint8_t>>> bmicFrames(BmicMachine& m) {
  std::map<int, std::vector<std::vector<uint8_t>>> out;
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26) out[frame.cdb[6]].push_back(frame.cdb);
  return out;
}

class PhysicalDriveRead : public ::testing::Test {
 protected:
  void SetUp() override {
    discover_fixture::useOperations<Operations::DiscoverPhysicalDrive>();
    discover_fixture::useOperationsOn<Schema::PhysicalDrive, Operations::ReadPhysicalDriveInfo>();
  }
  void TearDown() override { discover_fixture::useOperations<>(); }
};

TEST_F(PhysicalDriveRead, EachRecordGivesItsDrive) {
  BmicMachine m(machine());
  Tree tree(64, 128);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_EXTENDED_DRIVE_DATA_SUPPORTED",
                                           "ATTR_VALUE_EXTENDED_DRIVE_DATA_SUPPORTED_TRUE"));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
  const std::string expected =
      "AC:K1,PD:0 ATTR_NAME_STATUS=ATTR_VALUE_STATUS_OK ATTR_NAME_ROTATIONAL_SPEED=7200 ATTR_NAME_TOTAL_KB=500 "
      "ATTR_NAME_SERIAL_NUMBER_MISMATCH=ATTR_VALUE_SERIAL_NUMBER_MISMATCH_FALSE ATTR_NAME_CURRENT_TEMPERATURE=30 "
      "ATTR_NAME_BOX=1 ATTR_NAME_BAY=4 ATTR_NAME_PORT=1I ATTR_NAME_MNP_SERVICE_HOURS=2 "
      "ATTR_NAME_MNP_SECTORS_READ=7 ATTR_NAME_MNP_SPIN_UP_ERRORS=3 ATTR_NAME_MNP_PREDICTIVE_FAILURES=2\n"
      "AC:K1,PD:1 ATTR_NAME_STATUS=ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA ATTR_NAME_TOTAL_KB=0 "
      "ATTR_NAME_BOX=ATTR_VALUE_BOX_UNKNOWN ATTR_NAME_BAY=ATTR_VALUE_BAY_UNKNOWN\n"
      "AC:K1,PD:2 ATTR_NAME_STATUS=ATTR_VALUE_STATUS_NOT_SUPPORTED "
      "ATTR_NAME_QRB_SUPPORT=ATTR_VALUE_QRB_SUPPORT_SMALLER_CAPACITY_DRIVE_NOT_SUPPORTED ATTR_NAME_TOTAL_KB=5 "
      "ATTR_NAME_BOX=ATTR_VALUE_BOX_UNKNOWN ATTR_NAME_BAY=ATTR_VALUE_BAY_UNKNOWN\n"
      "AC:K1,PD:3 ATTR_NAME_STATUS=ATTR_VALUE_STATUS_PREDICTIVE_FAILURE ATTR_NAME_TOTAL_KB=5 "
      "ATTR_NAME_BOX=ATTR_VALUE_BOX_UNKNOWN ATTR_NAME_BAY=ATTR_VALUE_BAY_UNKNOWN\n"
      "AC:K1,PD:4 ATTR_NAME_STATUS=ATTR_VALUE_STATUS_OK ATTR_NAME_TOTAL_KB=5 "
      "ATTR_NAME_BOX=ATTR_VALUE_BOX_UNKNOWN ATTR_NAME_BAY=ATTR_VALUE_BAY_UNKNOWN "
      "ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_SKU=SKU-123456789 ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_PART_NUMBER=PN-77\n";
  EXPECT_EQ(tree.text(kShown), expected);
  const auto frames = bmicFrames(m);
  // Statistics only for the stamped drive, extended data only for the
  // marked one, each addressed to its drive.
  ASSERT_EQ(frames.count(0xA0), 1u);
  EXPECT_EQ(frames.at(0xA0), (std::vector<std::vector<uint8_t>>{{0x26, 0, 0x00, 0, 0x02, 0, 0xA0, 0x02, 0x00, 0}}));
  ASSERT_EQ(frames.count(0x84), 1u);
  EXPECT_EQ(frames.at(0x84), (std::vector<std::vector<uint8_t>>{{0x26, 0, 0x04, 0, 0, 0x01, 0x84, 0x00, 0x1A, 0}}));
}

// A drive whose record does not come back keeps what it was known to be;
// only its status says that it failed.
TEST_F(PhysicalDriveRead, ADriveThatDoesNotAnswerKeepsItsIdentity) {
  auto m = std::make_unique<BmicMachine>(machine());
  Tree tree(64, 128);
  tree.reenumerate();
  Core::Device* missing = nullptr;
  for (Core::Device* d : tree.children())
    if (d->getValueFor("ATTR_NAME_UNIQUE_ID") == "AC:K1,PD:0") missing = d;
  ASSERT_NE(missing, nullptr);
  // The controller no longer answers for the drive.
  m.reset();
  m = std::make_unique<BmicMachine>(testsupport::machineWith(
      {discover_fixture::controller({lunWithSerial(0, "SER0")}, R"({"drives": [{"index": 1}]})")}));
  missing->Receive(Core::Attribute("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"));
  missing->Receive(Core::Attribute("ATTR_NAME_BOX", "2"));
  missing->Receive(Core::Attribute("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"));
  missing->Receive(Core::Attribute("ATTR_NAME_CURRENT_TEMPERATURE", "40"));
  const auto result = missing->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadPhysicalDriveInfo));
  EXPECT_TRUE(result);
  EXPECT_EQ(missing->getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILED");
  EXPECT_EQ(missing->getValueFor("ATTR_NAME_INTERFACE"), "ATTR_VALUE_INTERFACE_SAS");
  EXPECT_EQ(missing->getValueFor("ATTR_NAME_BOX"), "2");
  EXPECT_EQ(missing->getValueFor("ATTR_NAME_DRIVE_TYPE"), "ATTR_VALUE_DRIVE_TYPE_DATA");
  // Removed by every run: a reading it did not make is not kept.
  EXPECT_FALSE(missing->hasAttribute("ATTR_NAME_CURRENT_TEMPERATURE"));
}

// The creating controller is asked only while the capability switch is set;
// a drive without a valid reserved sector says so and keeps no creator.
TEST_F(PhysicalDriveRead, CreatingControllerOnlyWhenAsked) {
  BmicMachine m(machine());
  Tree tree(64, 128);
  tree.reenumerate();
  Core::Device* drive = tree.children().front();
  EXPECT_FALSE(drive->hasAttribute("ATTR_NAME_RIS_VALID"));
  Interface::StorageMod::GlobalCapabilityMaskClass::m_PDriveControllerInfo = 1;
  drive->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadPhysicalDriveInfo));
  Interface::StorageMod::GlobalCapabilityMaskClass::m_PDriveControllerInfo = 0;
  EXPECT_EQ(drive->getValueFor("ATTR_NAME_RIS_VALID"), "ATTR_VALUE_RIS_VALID_FALSE");
  EXPECT_FALSE(drive->hasAttribute("ATTR_NAME_CREATING_CONTROLLER_SERIAL_NUMBER"));
}

// Counters all ones for their width are not kept by the firmware: they are
// skipped one by one, and the drive keeps what it had for them.
TEST_F(PhysicalDriveRead, StatisticsCountersAndTheirLimits) {
  struct Case {
    std::size_t offset;
    std::vector<uint8_t> bytes;
    const char* name;
    const char* expected;  // "-": not published
  };
  const Case cases[] = {
      {68, {59, 0, 0, 0}, "ATTR_NAME_MNP_SERVICE_HOURS", "0"},
      {68, {60, 0, 0, 0}, "ATTR_NAME_MNP_SERVICE_HOURS", "1"},
      {68, {0xFF, 0xFF, 0xFF, 0xFF}, "ATTR_NAME_MNP_SERVICE_HOURS", "71582788"},
      {208, {0xFF, 0xFF, 0xFF, 0xFF}, "ATTR_NAME_MNP_PREDICTIVE_FAILURES", "4294967295"},
      {150, {0xFF, 0xFF}, "ATTR_NAME_MNP_DRQ_TIME_OUTS", "-"},
      {150, {0xFE, 0xFF}, "ATTR_NAME_MNP_DRQ_TIME_OUTS", "65534"},
      {112, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "ATTR_NAME_MNP_SEEK_COUNT", "-"},
      {112, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "ATTR_NAME_MNP_SEEK_COUNT", "18446744073709551614"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.expected);
    std::vector<uint8_t> record(512, 0);
    for (std::size_t i = 0; i < c.bytes.size(); ++i) record[c.offset + i] = c.bytes[i];
    std::string hex;
    for (uint8_t v : record) {
      char pair[4];
      std::snprintf(pair, sizeof pair, "%02X", v);
      hex += pair;
    }
    BmicMachine m(testsupport::machineWith({discover_fixture::controller(
        {lunWithSerial(0, "S")}, R"({"drives": [{"index": 0, "status": {"103": "01", "4": "0A000000", "101": "01"},
                                                   "records": {"0xA0": ")" + hex + R"("}}]})")}));
    Tree tree(64, 128);
    tree.reenumerate();
    ASSERT_EQ(tree.children().size(), 1u);
    const Core::Device& drive = *tree.children().front();
    EXPECT_EQ(drive.hasAttribute(c.name) ? drive.getValueFor(c.name) : "-", c.expected);
  }
}

// What one read of a plain drive (not stamped, no extended data) sends:
// its identify record, and its unit-serial page; nothing is read twice
// because of how the read is arranged.
TEST_F(PhysicalDriveRead, CommandsOfOneRead) {
  BmicMachine m(testsupport::machineWith({discover_fixture::controller(
      {lunWithSerial(0, "S")}, R"({"drives": [{"index": 0, "status": {"103": "01", "4": "0A000000"}}]})")}));
  Tree tree(64, 128);
  tree.reenumerate();
  ASSERT_EQ(tree.children().size(), 1u);
  m.firmware().clearLog();
  tree.children().front()->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadPhysicalDriveInfo));
  std::map<std::string, int> sent;
  for (const auto& frame : m.firmware().log()) {
    char key[16];
    if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26)
      std::snprintf(key, sizeof key, "bmic %02X", frame.cdb[6]);
    else
      std::snprintf(key, sizeof key, "scsi %02X/%02X", frame.cdb.empty() ? 0 : frame.cdb[0],
                    frame.cdb.size() > 2 ? frame.cdb[2] : 0);
    ++sent[key];
  }
  EXPECT_EQ(sent, (std::map<std::string, int>{{"bmic 15", 1}, {"scsi 12/80", 1}}));
}

}  // namespace physical_drive_read
