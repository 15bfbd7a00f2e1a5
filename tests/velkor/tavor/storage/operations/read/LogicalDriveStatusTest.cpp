// A logical drive's status, progress, rebuild marks, surface-scan and spare
// attributes from hand-filled status and surface buffers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/read/ReadLogicalDriveInfo.h"
#include "velkor/tavor/storage/schema/GlobalCapabilityMask.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace logical_drive_status {

using controller_info_test::Bytes;
using controller_info_test::preset;
using controller_info_test::put16;
using controller_info_test::put32;
using controller_info_test::put8;
using controller_info_test::shown;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Operations::ReadLogicalDriveInfo;

// A controller (with `drives` physical units) holding drives 0-9 and one
// logical drive.
struct Tree {
  explicit Tree(uint16_t drives = 128) {
    root->receive(controller);
    for (uint16_t n = 0; n < 10; ++n) {
      DevicePtr pd(new Schema::PhysicalDrive("", n, Schema::PhysicalDrive::UNASSIGNED));
      controller->receive(pd);
      pd->Receive(Core::Attribute("ATTR_NAME_DEVICE_NUMBER", std::to_string(n)));
      pd->Receive(Core::Attribute("ATTR_NAME_STATUS", n == 9 ? "ATTR_VALUE_STATUS_FAILED" : "ATTR_VALUE_STATUS_OK"));
      physical.push_back(pd);
    }
    controller->receive(drive);
    (void)drives;
  }
  Schema::LogicalDrive& ld() { return dynamic_cast<Schema::LogicalDrive&>(*drive); }
  DevicePtr root = (new Schema::ModRoot)->getDevicePtr();
  DevicePtr controller = DevicePtr(new Schema::ArrayController("h", false, 32, 128, "1"));
  DevicePtr drive = DevicePtr(new Schema::LogicalDrive(1, "h"));
  std::vector<DevicePtr> physical;
};

TEST(LogicalDriveStatus, ProgressAndRebuildMarks) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> fill;
    const char* expected;  // status, blocks left to rebuild, rebuild %, FT %, blocks left to expand, expand %
    const char* marks;     // statuses of drives 3, 7, 9
  };
  const Case cases[] = {
      {"recovering: drive 3 rebuilds, 7 waits, failed 9 keeps its state",
       [](Bytes& s) { put8(s, 0, 5); put32(s, 421, 250000); put8(s, 987, 3); put8(s, 811, 0x88); put8(s, 812, 0x02); },
       "RECOVERING 250000 75.000000 - - -", "REBUILDING REBUILD_WAIT FAILED"},
      {"one replacement of two fault-tolerance drives", [](Bytes& s) { put8(s, 0, 5); put32(s, 421, 500000); put8(s, 987, 3); put8(s, 811, 0x08); },
       "RECOVERING 500000 50.000000 75.000000 - -", "REBUILDING OK FAILED"},
      {"the extended rebuilding number", [](Bytes& s) { put8(s, 0, 5); put32(s, 421, 0); put8(s, 987, 0xFF); put16(s, 1002, 7); },
       "RECOVERING 0 100.000000 100.000000 - -", "OK REBUILDING FAILED"},
      // The 32-bit marker with no 64-bit count: the controller gives no figure.
      {"no blocks-left figure", [](Bytes& s) { put8(s, 0, 5); put32(s, 421, 0xFFFFFFFF); put8(s, 987, 0xFF); put16(s, 1002, 0xFFFF); },
       "RECOVERING - - - - -", "OK OK FAILED"},
      {"more left than the drive holds", [](Bytes& s) { put8(s, 0, 5); put32(s, 421, 2000000); put8(s, 987, 0xFF); put16(s, 1002, 0xFFFF); },
       "RECOVERING 2000000 - - - -", "OK OK FAILED"},
      {"64-bit count", [](Bytes& s) { put8(s, 0, 5); put32(s, 421, 0xFFFFFFFF); put32(s, 988, 100000); put8(s, 987, 0xFF); put16(s, 1002, 0xFFFF); },
       "RECOVERING 100000 90.000000 100.000000 - -", "OK OK FAILED"},
      {"ready for recovery", [](Bytes& s) { put8(s, 0, 4); put32(s, 421, 900000); }, "READY_FOR_RECOVERY 900000 0.000000 - - -",
       "OK OK FAILED"},
      {"expanding", [](Bytes& s) { put8(s, 0, 10); put32(s, 421, 400000); }, "EXPANDING - - - 400000 60.000000", "OK OK FAILED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tree t;
    preset(*t.drive, "ATTR_NAME_BLOCKS_PER_DRIVE", "1000000");
    t.drive->Receive(Core::Attribute("ATTR_NAME_USEABLE_BLOCKS", Core::AttributeValue(Common::Any(1000000ull))));
    preset(*t.drive, "ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE", "2");
    preset(*t.drive, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE");
    preset(*t.drive, "ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", "stale");
    Bytes s(3584, 0);
    c.fill(s);
    ReadLogicalDriveInfo::publishStatusInfo(t.ld(), s);
    auto tail = [&](const char* name) {
      const std::string v = shown(*t.drive, name);
      return v.rfind("ATTR_VALUE_STATUS_", 0) == 0 ? v.substr(18) : v;
    };
    const std::string got = tail("ATTR_NAME_STATUS") + " " + tail("ATTR_NAME_BLOCKS_LEFT_TO_REBUILD") + " " +
                            tail("ATTR_NAME_REBUILD_PERCENT_COMPLETE") + " " +
                            tail("ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE") + " " +
                            tail("ATTR_NAME_BLOCKS_LEFT_TO_EXPAND") + " " + tail("ATTR_NAME_EXPAND_PERCENT_COMPLETE");
    EXPECT_EQ(got, c.expected);
    std::string marks;
    for (int n : {3, 7, 9}) marks += (marks.empty() ? "" : " ") + t.physical[n]->getValueFor("ATTR_NAME_STATUS").substr(18);
    EXPECT_EQ(marks, c.marks);
  }
}

TEST(LogicalDriveStatus, ControllerDependentAttributes) {
  Tree t;
  Bytes s(3584, 0);
  put8(s, 538, 0x80);  // OK with the erase flag
  put16(s, 5, 2);
  put8(s, 535, 1);
  put8(s, 1027, 0x02);
  preset(*t.controller, "ATTR_NAME_MISSING_DRIVE_COUNT_SUPPORTED", "ATTR_VALUE_MISSING_DRIVE_COUNT_SUPPORTED_TRUE");
  preset(*t.controller, "ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE");
  preset(*t.drive, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE");
  ReadLogicalDriveInfo::publishStatusInfo(t.ld(), s);
  EXPECT_EQ(shown(*t.drive, "ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS");
  EXPECT_EQ(shown(*t.drive, "ATTR_NAME_MISSING_DRIVE_COUNT"), "2");
  EXPECT_EQ(shown(*t.drive, "ATTR_NAME_MEDIA_EXCHANGE_READY"), "ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE");
  EXPECT_EQ(shown(*t.drive, "ATTR_NAME_MULTI_DOMAIN_STATUS"), "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE");
  // Without SSD caching, a drive whose association is not "none" is unsupported.
  t.drive->Clear("ATTR_NAME_CACHING_ASSOCIATION");
  ReadLogicalDriveInfo::publishStatusInfo(t.ld(), s);
  EXPECT_EQ(shown(*t.drive, "ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER");
  EXPECT_FALSE(t.drive->hasAttribute("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION"));
}

TEST(LogicalDriveSurface, StatusWordsAndArrays) {
  struct Case {
    const char* what;
    const char* raid;
    uint32_t fixed;
    uint16_t word;
    uint16_t currentVolume;
    const char* expected;  // uncorrected, parity status, percent, pass count
  };
  const Case cases[] = {
      {"bits 3, 4, 5", "ATTR_VALUE_RAID_5", 1446, 0x0038, 0, "BOTH_PASSES NOT_STARTED - 12"},
      {"in progress with the percentage array", "ATTR_VALUE_RAID_5", 1446, 0x0208, 0, "NONE IN_PROGRESS 42 12"},
      {"in progress, current volume is the drive (fixed pass arrays)", "ATTR_VALUE_RAID_5", 1400, 0x0208, 1, "NONE IN_PROGRESS 77 5"},
      {"in progress, another current volume", "ATTR_VALUE_RAID_5", 1400, 0x0208, 2, "NONE IN_PROGRESS - 5"},
      {"in progress without a percentage", "ATTR_VALUE_RAID_5", 1446, 0x0088, 0, "NONE IN_PROGRESS - 12"},
      {"bits 0 and 1 without bit 3", "ATTR_VALUE_RAID_5", 1446, 0x0003, 0, "NONE - - 12"},
      {"RAID 0 publishes nothing", "ATTR_VALUE_RAID_0", 1446, 0x0038, 0, "- - - -"},
      // The fixed layout has no status word; its pass arrays still count.
      {"fixed layout", "ATTR_VALUE_RAID_5", 1300, 0x0038, 0, "- - - 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tree t;
    preset(*t.drive, "ATTR_NAME_RAID", c.raid);
    Bytes s(7168, 0);
    put32(s, 1430, c.fixed);
    put16(s, 1426, 64);
    put32(s, 1394, 2000);
    put16(s, 2000 + 2, c.word);
    put32(s, 1402, 2500);
    put32(s, 2500 + 4, 12);
    put32(s, 398 + 4, 5);
    put32(s, 1442, 3100);
    put8(s, 3100 + 1, 42);
    put16(s, 1390, c.currentVolume);
    put8(s, 1392, 77);
    ReadLogicalDriveInfo::publishSurfaceInfo(t.ld(), s, 0);
    auto tail = [&](const char* name) {
      const std::string v = shown(*t.drive, name);
      return v == "-" || v.rfind("ATTR_VALUE_", 0) != 0 ? v : v.substr(v.find("_ERROR_") != std::string::npos ? v.find("_ERROR_") + 7 : v.find("_STATUS_") + 8);
    };
    EXPECT_EQ(tail("ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR") + " " + tail("ATTR_NAME_PARITY_INITIALIZATION_STATUS") + " " +
                  tail("ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE") + " " + tail("ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT"),
              c.expected);
  }
}

// Offsets and counts from the firmware that point outside the buffer read as
// absent entries.
TEST(LogicalDriveSurface, OffsetsOutsideTheBuffer) {
  Tree t;
  preset(*t.drive, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_5");
  Bytes s(7168, 0);
  put32(s, 1430, 1446);
  put16(s, 1426, 0xFFFF);
  for (std::size_t at : {1394u, 1398u, 1402u, 1410u, 1442u}) put32(s, at, 0xFFFFFFF0u);
  ReadLogicalDriveInfo::publishSurfaceInfo(t.ld(), s, 0);
  for (const char* n : {"ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR", "ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME",
                        "ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT", "ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED"})
    EXPECT_FALSE(t.drive->hasAttribute(n)) << n;
}

TEST(LogicalDriveSpare, FlagsFollowTheirSwitches) {
  Tree t;
  Bytes s(3584, 0);
  put8(s, 498, 0x41);
  ReadLogicalDriveInfo::publishSpareInfo(t.ld(), s);
  EXPECT_FALSE(t.drive->hasAttribute("ATTR_NAME_VOLUME_SPARE_STATUS_DESIGNATED"));
  EXPECT_FALSE(t.drive->hasAttribute("ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE"));
  Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = true;
  preset(*t.controller, "ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
  ReadLogicalDriveInfo::publishSpareInfo(t.ld(), s);
  Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = false;
  EXPECT_EQ(shown(*t.drive, "ATTR_NAME_VOLUME_SPARE_STATUS_DESIGNATED"), "ATTR_VALUE_VOLUME_SPARE_STATUS_DESIGNATED_TRUE");
  EXPECT_EQ(shown(*t.drive, "ATTR_NAME_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION"),
            "ATTR_VALUE_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION_FALSE");
  EXPECT_EQ(shown(*t.drive, "ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE"),
            "ATTR_VALUE_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE_TRUE");
  EXPECT_EQ(shown(*t.drive, "ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE"),
            "ATTR_VALUE_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE_FALSE");
}

TEST(LogicalDriveMirrorPeer, FoundBySignature) {
  Tree t;
  DevicePtr other(new Schema::LogicalDrive(2, "h"));
  t.controller->receive(other);
  preset(*other, "ATTR_NAME_SIGNATURE", "77");
  preset(*t.drive, "ATTR_NAME_SIGNATURE_OTHER", "77");
  EXPECT_EQ(Operations::mirrorPeerLogicalDriveFinder(t.drive).get(), nullptr);  // no own signature
  preset(*t.drive, "ATTR_NAME_SIGNATURE", "5");
  EXPECT_EQ(Operations::mirrorPeerLogicalDriveFinder(t.drive).get(), other.get());
  preset(*t.drive, "ATTR_NAME_SIGNATURE_OTHER", "78");
  EXPECT_EQ(Operations::mirrorPeerLogicalDriveFinder(t.drive).get(), nullptr);
}

}  // namespace logical_drive_status
