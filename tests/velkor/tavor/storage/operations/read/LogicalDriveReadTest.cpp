// The logical-drive read: the configuration sense and the general, size and
// stripe attributes it gives; the erase-progress decoding and the boot-target
// mark at library level.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadLogicalDriveInfo.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace logical_drive_read {

using controller_info_test::Bytes;
using controller_info_test::preset;
using controller_info_test::put16;
using controller_info_test::put32;
using controller_info_test::put8;
using controller_info_test::putText;
using controller_info_test::shown;
using discover_fixture::Tree;
using testsupport::BmicMachine;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Operations::ReadLogicalDriveInfo;

using controller_info_test::hex;

// A RAID 1 configuration: 1,000,000 usable blocks of 512 bytes on two
// drives, stripe 512 blocks, data offset 2048.
Bytes raid1Config() {
  Bytes c(1024, 0);
  put32(c, 0, 0x12345678);
  put8(c, 6, 2);
  put16(c, 10, 2);
  put16(c, 12, 2);
  put16(c, 14, 1);
  put16(c, 24, 512);
  put16(c, 30, 1000);
  put8(c, 32, 255);
  put8(c, 44, 32);
  put16(c, 50, 512);
  put32(c, 58, 7);
  put32(c, 66, 2048);
  put32(c, 74, 1000000);
  put32(c, 78, 1002048);
  put32(c, 89, (2017u << 20) | (3u << 16) | (9u << 11) | (14u << 6) | 5u);
  put32(c, 256, 1024);
  return c;
}

Bytes identifyWith(const std::string& label, bool identifier) {
  Bytes b(512, 0);
  putText(b, 30, label);
  if (identifier)
    for (int i = 0; i < 16; ++i) b[102 + i] = static_cast<uint8_t>(0x60 + i);
  return b;
}

std::string machine(const std::string& records) {
  return testsupport::machineWith({R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0",
    "pciParent": "pci0000:3a/0000:3a:00.0", "vendor": "0x1e7a", "device": "0x0291",
    "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": 3, "sg": 3, "records": {)" +
                                   records + "}}"});
}

// The controller of the machine with an array and logical drive `number`
// under it.
struct Drives {
  explicit Drives(uint16_t number) : tree(32, 128) {
    array = DevicePtr(new Schema::Array(0, Schema::LogicalDriveMap(), Schema::PhysicalDriveMap(), Schema::PhysicalDriveMap(),
                                        Schema::PhysicalDriveMap(), Schema::PhysicalDriveMap(), Schema::PhysicalDriveMap(),
                                        {}, Schema::Array::SPARE_DEDICATED, false));
    tree.controller->receive(array);
    drive = DevicePtr(new Schema::LogicalDrive(number, "no-such-node"));
    array->receive(drive);
  }
  Schema::LogicalDrive& ld() { return dynamic_cast<Schema::LogicalDrive&>(*drive); }
  Tree tree;
  DevicePtr array, drive;
};

class LogicalDriveRead : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<>(); }
};

// A status buffer: OK, total length at 1020.
Bytes okStatus() {
  Bytes b(3584, 0);
  put32(b, 1020, 3584);
  return b;
}

// A surface status with the extended arrays (fixed length 1446): drive 0's
// status word says parity initialization completed.
Bytes surfaceStatus() {
  Bytes b(7168, 0);
  put32(b, 1422, 7168);
  put16(b, 1426, 64);
  put32(b, 1430, 1446);
  put32(b, 1394, 2000);
  put16(b, 2000, 0x0009);
  put32(b, 1398, 2200);
  put32(b, 2200, 3600);
  put32(b, 1402, 2500);
  put32(b, 2500, 12);
  put32(b, 1410, 2800);
  put32(b, 2800, 1);
  put32(b, 1442, 3100);
  return b;
}

TEST_F(LogicalDriveRead, GeneralSizeAndStripeAttributes) {
  BmicMachine m(machine(R"("0x50": ")" + hex(raid1Config()) + R"(", "0x10": ")" +
                        hex(identifyWith(std::string("DATA\0\x01", 6), true)) + R"(", "0x12": ")" + hex(okStatus()) +
                        R"(", "0x70": ")" + hex(surfaceStatus()) + R"(")"));
  Drives d(0);
  d.tree.controller->Receive(Core::Attribute("ATTR_NAME_BOOT_VOLUME_PRIMARY", "606162636465666768696A6B6C6D6E6F"));
  d.array->Receive(Core::Attribute("ATTR_NAME_ALIGNMENT_SIZE", "1048576"));
  d.array->Receive(Core::Attribute("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", "512"));
  Common::shared_ptr<Core::DeviceOperation> op(new ReadLogicalDriveInfo);
  const Core::OperationReturn r = d.drive->perform(op);
  EXPECT_TRUE(r);
  struct Row {
    const char* name;
    const char* value;
  };
  const Row rows[] = {
      {"ATTR_NAME_SIGNATURE", "305419896"},
      {"ATTR_NAME_SIGNATURE_OTHER", "7"},
      {"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE"},
      {"ATTR_NAME_DRIVE_MIX", "ATTR_VALUE_DRIVE_MIX_FALSE"},
      {"ATTR_NAME_DRIVE_MIX_FLAG", "0"},
      {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"},
      {"ATTR_NAME_PARITY_GROUP_COUNT", "-"},
      {"ATTR_NAME_STRIPE_SIZE", "512"},
      {"ATTR_NAME_STRIPE_SIZE_KB", "256"},
      {"ATTR_NAME_DATA_OFFSET", "2048"},
      {"ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE", "1"},
      {"ATTR_NAME_PARITY_SHIFT", "-"},
      {"ATTR_NAME_BOOT_SUPPORT", "ATTR_VALUE_BOOT_SUPPORT_ENABLED"},
      // "DATA", a NUL and an unprintable byte, then NULs: inner ones become blanks.
      {"ATTR_NAME_LOGICAL_DRIVE_NAME", "DATA"},
      {"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "606162636465666768696A6B6C6D6E6F"},
      {"ATTR_NAME_BACKUP_TIMESTAMP", "2017-03-09 14:05"},
      {"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED"},
      {"ATTR_NAME_HEADS", "255"},
      {"ATTR_NAME_SECTORS", "32"},
      {"ATTR_NAME_CYLINDERS", "1000"},
      {"ATTR_NAME_TOTAL_BLOCKS", "2004096"},
      {"ATTR_NAME_BLOCKS_PER_DRIVE", "1002048"},
      {"ATTR_NAME_BLOCK_SIZE", "512"},
      {"ATTR_NAME_USEABLE_BLOCKS", "1000000"},
      {"ATTR_NAME_VOLUME_SIZE_KB", "500000"},
      {"ATTR_NAME_IS_BIG_LOGICAL_DRIVE", "-"},
      {"ATTR_NAME_ALIGNED", "ATTR_VALUE_ALIGNED_TRUE"},
      {"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM", "-"},
      {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
      {"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE"},
      {"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED"},
      {"ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR", "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_NONE"},
      {"ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME", "3600"},
      {"ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT", "12"},
      {"ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED", "1"},
      {"ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE"},
      {"ATTR_NAME_ERASE_STATUS", "-"},
  };
  for (const Row& row : rows) EXPECT_EQ(shown(*d.drive, row.name), row.value) << row.name;
  EXPECT_TRUE(d.drive->getPublicValueFor("ATTR_NAME_USEABLE_BLOCKS").value() == Common::Any(1000000ull));
  // Configuration, identify, the controller's cache status, the drive's
  // status and the controller's surface status: one each.
  std::vector<std::string> frames;
  for (const auto& f : m.firmware().log())
    if (f.cdb.size() == 10 && f.cdb[0] == 0x26) frames.push_back(hex(f.cdb));
  const std::vector<std::string> expected = {"26 00 00 00 00 00 50 04 00 00 ", "26 00 00 00 00 00 10 02 00 00 ",
                                             "26 00 00 00 00 00 C1 02 00 00 ", "26 00 00 00 00 00 12 0E 00 00 ",
                                             "26 00 00 00 00 00 70 1C 00 00 "};
  EXPECT_EQ(frames, expected);
}

TEST_F(LogicalDriveRead, ConfigurationVariants) {
  struct Case {
    const char* what;
    void (*change)(Bytes&);
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"label D, A, T, A, 0, 1 and zeros", [](Bytes&) {}, "ATTR_NAME_LOGICAL_DRIVE_NAME", "DATA 1"},
      {"parity groups", [](Bytes& c) { put8(c, 6, 7); put8(c, 29, 3); put16(c, 12, 3); }, "ATTR_NAME_PARITY_GROUP_COUNT", "3"},
      {"RAID 5 with an odd parity shift", [](Bytes& c) { put16(c, 12, 3); put8(c, 72, 8); }, "ATTR_NAME_PARITY_SHIFT",
       "ATTR_VALUE_PARITY_SHIFT_UNKNOWN"},
      {"RAID 5 distribution", [](Bytes& c) { put16(c, 12, 3); put8(c, 71, 6); }, "ATTR_NAME_PARITY_DISTRIBUTION",
       "ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC"},
      {"drive mix flag 2", [](Bytes& c) { put8(c, 131, 2); }, "ATTR_NAME_DRIVE_MIX", "ATTR_VALUE_DRIVE_MIX_FALSE"},
      {"drive mix flag 1", [](Bytes& c) { put8(c, 131, 1); }, "ATTR_NAME_DRIVE_MIX", "ATTR_VALUE_DRIVE_MIX_TRUE"},
      {"hidden, boot disabled", [](Bytes& c) { put8(c, 73, 3); }, "ATTR_NAME_BOOT_SUPPORT", "ATTR_VALUE_BOOT_SUPPORT_DISABLED"},
      {"roaming spares", [](Bytes& c) { put8(c, 26, 1); }, "ATTR_NAME_SPARE_REBUILD_MODE",
       "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"},
      {"64-bit usable count", [](Bytes& c) { put32(c, 74, 0xFFFFFFFF); put32(c, 16, 0); put32(c, 20, 1); },
       "ATTR_NAME_USEABLE_BLOCKS", "4294967296"},
      {"FFFFFFFE used as it is", [](Bytes& c) { put32(c, 74, 0xFFFFFFFE); }, "ATTR_NAME_USEABLE_BLOCKS", "4294967294"},
      {"big logical drive", [](Bytes& c) { put8(c, 87, 1); }, "ATTR_NAME_IS_BIG_LOGICAL_DRIVE",
       "ATTR_VALUE_IS_BIG_LOGICAL_DRIVE_TRUE"},
      {"offset 63 is not aligned", [](Bytes& c) { put32(c, 66, 63); }, "ATTR_NAME_ALIGNED", "ATTR_VALUE_ALIGNED_FALSE"},
      {"lock-up state", [](Bytes& c) { put8(c, 57, 1); }, "ATTR_NAME_STATE", "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP"},
      {"no backup timestamp", [](Bytes& c) { put32(c, 89, 0); }, "ATTR_NAME_BACKUP_TIMESTAMP", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes config = raid1Config();
    c.change(config);
    BmicMachine m(machine(R"("0x50": ")" + hex(config) + R"(", "0x10": ")" +
                          hex(identifyWith(std::string("DATA\0" "1", 6), false)) + R"(")"));
    Drives d(0);
    d.array->Receive(Core::Attribute("ATTR_NAME_ALIGNMENT_SIZE", "1048576"));
    d.array->Receive(Core::Attribute("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", "512"));
    d.drive->Receive(Core::Attribute("ATTR_NAME_BACKUP_TIMESTAMP", "stale"));
    Common::shared_ptr<Core::DeviceOperation> op(new ReadLogicalDriveInfo);
    d.drive->perform(op);
    const std::string got = std::string(c.name) == "ATTR_NAME_STATE"
                                ? controller_info_test::listShown(*d.drive, c.name)
                                : shown(*d.drive, c.name);
    EXPECT_EQ(got, c.value);
  }
}

TEST_F(LogicalDriveRead, FailedConfigurationSenseEndsTheRead) {
  BmicMachine m(machine(""));
  Drives d(0x0102);
  d.drive->Receive(Core::Attribute("ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE"));
  Common::shared_ptr<Core::DeviceOperation> op(new ReadLogicalDriveInfo);
  const Core::OperationReturn r = d.drive->perform(op);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
  EXPECT_FALSE(d.drive->hasAttribute("ATTR_NAME_BOOT_TARGET"));
  EXPECT_FALSE(d.drive->hasAttribute("ATTR_NAME_RAID"));
  std::vector<std::string> frames;
  for (const auto& f : m.firmware().log())
    if (f.cdb.size() == 10 && f.cdb[0] == 0x26) frames.push_back(hex(f.cdb));
  // The drive number's low byte in byte 1, its high byte in byte 9.
  EXPECT_EQ(frames, std::vector<std::string>{"26 02 00 00 00 00 50 04 00 01 "});
}

TEST(LogicalDriveErase, WordsDecoded) {
  struct Case {
    uint16_t word;
    const char* expected;  // status, pattern, percent
  };
  const Case cases[] = {
      {0x2582, "ERASING ATTR_VALUE_ERASE_RESTRICTED_SANITIZE 37"},
      {0x0A01, "QUEUED_FOR_ERASE ATTR_VALUE_ERASE_PATTERN_1 10"},
      {0xFFE2, "ERASING ATTR_VALUE_ERASE_PATTERN_2 127"},
      {0x1003, "COMPLETED - -"},
      {0x1004, "FAILED - -"},
      {0x1005, "ABORTED - -"},
      {0x1000, "ERASING - -"},
      {0x1006, "ERASING - -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    DevicePtr drive(new Schema::LogicalDrive(2, "h"));
    Bytes erase(1024, 0);
    put32(erase, 4, 100);
    put16(erase, 10, 64);
    put32(erase, 16, 200);
    put16(erase, 100 + 2 * 2, c.word);
    ReadLogicalDriveInfo::publishEraseInfo(dynamic_cast<Schema::LogicalDrive&>(*drive), erase, 2);
    const std::string status = shown(*drive, "ATTR_NAME_ERASE_STATUS");
    EXPECT_EQ(status.substr(std::string("ATTR_VALUE_ERASE_STATUS_").size()) + " " +
                  shown(*drive, "ATTR_NAME_ERASE_PATTERN") + " " + shown(*drive, "ATTR_NAME_ERASE_PERCENT_COMPLETE"),
              c.expected);
  }
}

// An erase-word array that the buffer does not hold, or that has no entry
// for the drive, publishes nothing.
TEST(LogicalDriveErase, OutOfBoundsWordsAreAbsent) {
  struct Case {
    const char* what;
    uint32_t offset;
    uint16_t count;
    uint32_t fixed;
  };
  const Case cases[] = {
      {"offset past the buffer", 0xFFFFFFF0u, 64, 200},
      {"word straddling the end", 1023 - 4, 64, 200},
      {"number beyond the count", 100, 2, 200},
      {"fixed length without the array", 100, 64, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DevicePtr drive(new Schema::LogicalDrive(2, "h"));
    Bytes erase(1024, 0xFF);
    put32(erase, 4, c.offset);
    put16(erase, 10, c.count);
    put32(erase, 16, c.fixed);
    ReadLogicalDriveInfo::publishEraseInfo(dynamic_cast<Schema::LogicalDrive&>(*drive), erase, 2);
    EXPECT_FALSE(drive->hasAttribute("ATTR_NAME_ERASE_STATUS"));
  }
}

// Only a drive with an identifier the controller names is its boot volume.
TEST(LogicalDriveBootTarget, MatchesOnlyNamedIdentifiers) {
  struct Case {
    const char* what;
    const char* primary;  // nullptr: absent
    const char* secondary;
    const char* unique;
    bool target;
  };
  const Case cases[] = {
      {"primary", "AA", "BB", "AA", true},
      {"secondary", "AA", "BB", "BB", true},
      {"a prefix is not a match", "AA", "BB", "A", false},
      {"no identifier, no secondary", "AA", nullptr, nullptr, false},
      {"an empty primary names no drive", "", nullptr, nullptr, false},
      {"secondary without a primary", nullptr, "BB", "BB", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
    DevicePtr ac(new Schema::ArrayController("h", false, 32, 128, "1"));
    root->receive(ac);
    DevicePtr drive(new Schema::LogicalDrive(0, "h"));
    ac->receive(drive);
    if (c.primary) preset(*ac, "ATTR_NAME_BOOT_VOLUME_PRIMARY", c.primary);
    if (c.secondary) preset(*ac, "ATTR_NAME_BOOT_VOLUME_SECONDARY", c.secondary);
    if (c.unique) preset(*drive, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", c.unique);
    ReadLogicalDriveInfo::publishBootTarget(dynamic_cast<Schema::LogicalDrive&>(*drive));
    EXPECT_EQ(drive->hasAttribute("ATTR_NAME_BOOT_TARGET"), c.target);
  }
}

}  // namespace logical_drive_read
