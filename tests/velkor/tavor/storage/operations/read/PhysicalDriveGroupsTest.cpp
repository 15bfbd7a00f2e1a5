// The attribute groups of the physical-drive read, one record per case: the
// record's fields are laid over a drive's identify answer and the drive is
// read on a controller with the flags the case names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/operations/read/ReadPhysicalDriveInfo.h"

namespace physical_drive_groups {

using discover_fixture::Tree;
using testsupport::BmicMachine;

struct Case {
  const char* what;
  std::vector<const char*> controllerTrue;  // stems of the controller's true flags
  std::string status;                       // "offset": "hex" pairs of the record
  std::vector<std::string> names;           // the attributes shown
  std::string expected;                     // "NAME=value" of those present, blank apart
  std::string serial = "S";                 // the drive's unit-serial page
};

// A usable drive of 10 blocks unless the case says otherwise.
constexpr const char* kUsable = R"("103": "01", "4": "0A000000")";

// A list value shows its elements, one blank apart.
std::string valueText(const Core::Device& d, const std::string& name) {
  const Core::AttributeValue v = d.getPublicValueFor(name);
  if (v.value().type() != typeid(Common::list<Core::AttributeValue>)) return v.text();
  std::string out;
  for (const auto& e : v.value().value<Common::list<Core::AttributeValue>>()) out += (out.empty() ? "" : " ") + e.text();
  return out;
}

std::string shown(const Core::Device& d, const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names)
    if (d.hasAttribute(n)) out += (out.empty() ? "" : " ") + n.substr(10) + "=" + valueText(d, n);
  return out;
}

std::string readDrive(const Case& c) {
  char lun[160];
  std::snprintf(lun, sizeof lun, R"({"lun": "0000000000000001", "type": 1, "serial": "%s"})", c.serial.c_str());
  BmicMachine m(testsupport::machineWith({discover_fixture::controller(
      {lun}, R"({"drives": [{"index": 0, "status": {)" + c.status + R"(}}]})")}));
  Tree tree(64, 128);
  for (const char* stem : c.controllerTrue)
    tree.controller->Receive(
        Core::Attribute(std::string("ATTR_NAME_") + stem, std::string("ATTR_VALUE_") + stem + "_TRUE"));
  tree.reenumerate();
  const auto children = tree.children();
  if (children.size() != 1) return "no drive";
  return shown(*children.front(), c.names);
}

class PhysicalDriveGroups : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    discover_fixture::useOperations<Operations::DiscoverPhysicalDrive>();
    discover_fixture::useOperationsOn<Schema::PhysicalDrive, Operations::ReadPhysicalDriveInfo>();
  }
  void TearDown() override { discover_fixture::useOperations<>(); }
};

TEST_P(PhysicalDriveGroups, Publishes) { EXPECT_EQ(readDrive(GetParam()), GetParam().expected); }

const std::vector<std::string> kStatus = {"ATTR_NAME_STATUS", "ATTR_NAME_QRB_SUPPORT", "ATTR_NAME_DRIVE_TYPE"};

INSTANTIATE_TEST_SUITE_P(
    Status, PhysicalDriveGroups,
    ::testing::Values(
        Case{"failed", {}, R"("103": "00")", {"ATTR_NAME_STATUS"}, "STATUS=ATTR_VALUE_STATUS_FAILED"},
        Case{"psa", {}, R"("102": "37")", {"ATTR_NAME_STATUS"}, "STATUS=ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA"},
        Case{"more flags 05 alone", {}, std::string(kUsable) + R"(, "104": "05")", {"ATTR_NAME_STATUS"},
             "STATUS=ATTR_VALUE_STATUS_OK"},
        Case{"more flags 0D", {}, std::string(kUsable) + R"(, "104": "0D")", {"ATTR_NAME_STATUS"},
             "STATUS=ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"},
        Case{"wear-out trip", {}, std::string(kUsable) + R"(, "1222": "0006")", {"ATTR_NAME_STATUS"},
             "STATUS=ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"},
        Case{"no size", {}, R"("103": "01")", {"ATTR_NAME_STATUS"}, "STATUS=ATTR_VALUE_STATUS_SIZE_NOT_VALID"},
        Case{"qrb 6: usable, not for RAID", {}, std::string(kUsable) + R"(, "1221": "06")", kStatus,
             "STATUS=ATTR_VALUE_STATUS_OK QRB_SUPPORT=ATTR_VALUE_QRB_SUPPORT_UNSUPPORTED_BLOCK_SIZE "
             "DRIVE_TYPE=ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID"},
        Case{"4K blocks without 4K RAID", {}, R"("103": "01", "4": "0A000000", "2": "0010")", {"ATTR_NAME_DRIVE_TYPE"},
             "DRIVE_TYPE=ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID"},
        Case{"4K blocks with 4K RAID", {"4K_RAID_SUPPORTED"}, R"("103": "01", "4": "0A000000", "2": "0010")",
             {"ATTR_NAME_DRIVE_TYPE"}, "DRIVE_TYPE=ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"},
        Case{"reasons", {}, std::string(kUsable) + R"(, "1221": "05", "2558": "4100")",
             {"ATTR_NAME_DRIVE_UNSUPPORTED_REASON"},
             "DRIVE_UNSUPPORTED_REASON=ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_FORMAT "
             "ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_UNKNOWN"},
        Case{"no reasons with qrb 0", {}, std::string(kUsable) + R"(, "2558": "4100")",
             {"ATTR_NAME_DRIVE_UNSUPPORTED_REASON"}, ""}));

INSTANTIATE_TEST_SUITE_P(
    IdentityAndPlace, PhysicalDriveGroups,
    ::testing::Values(
        Case{"speed", {}, std::string(kUsable) + R"(, "120": "02", "116": "C93A0000")", {"ATTR_NAME_ROTATIONAL_SPEED"},
             "ROTATIONAL_SPEED=15000"},
        Case{"solid state: no speed", {}, std::string(kUsable) + R"(, "120": "02", "116": "01000000")",
             {"ATTR_NAME_ROTATIONAL_SPEED"}, ""},
        Case{"older firmware", {}, std::string(kUsable) + R"(, "92": "41", "1764": "42")",
             {"ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION", "ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE"},
             "MIN_GOOD_FIRMWARE_REVISION=B DRIVE_REQUIRES_FW_UPDATE=ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"},
        Case{"ncq", {}, std::string(kUsable) + R"(, "120": "01", "107": "C0")",
             {"ATTR_NAME_NCQ_CAPABLE", "ATTR_NAME_NCQ_ENABLED"},
             "NCQ_CAPABLE=ATTR_VALUE_NCQ_CAPABLE_TRUE NCQ_ENABLED=ATTR_VALUE_NCQ_ENABLED_TRUE"},
        Case{"serials differ", {}, std::string(kUsable) + R"(, "52": "41424344")", {"ATTR_NAME_SERIAL_NUMBER_MISMATCH"},
             "SERIAL_NUMBER_MISMATCH=ATTR_VALUE_SERIAL_NUMBER_MISMATCH_TRUE", "XYZ"},
        Case{"serials padded differently", {}, std::string(kUsable) + R"(, "52": "2020414243")",
             {"ATTR_NAME_SERIAL_NUMBER_MISMATCH", "ATTR_NAME_VPD80_SERIAL_NUMBER"},
             "SERIAL_NUMBER_MISMATCH=ATTR_VALUE_SERIAL_NUMBER_MISMATCH_FALSE VPD80_SERIAL_NUMBER=ABC   ", "ABC   "},
        Case{"unknown port and places", {}, std::string(kUsable) + R"(, "112": "3F3F", "114": "FF", "115": "FF")",
             {"ATTR_NAME_PORT", "ATTR_NAME_BOX", "ATTR_NAME_BAY"},
             "PORT=ATTR_VALUE_PORT_UNKNOWN BOX=ATTR_VALUE_BOX_UNKNOWN BAY=ATTR_VALUE_BAY_UNKNOWN"},
        Case{"long name of an active path past eight",
             {"LONG_CONNECTOR_NAMES_SUPPORTED"},
             std::string(kUsable) + R"(, "112": "3149", "1738": "09", "1951": "434E31")", {"ATTR_NAME_PORT"},
             "PORT=1I"},
        Case{"sizes over 2 TiB", {"GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED"},
             R"("103": "01", "4": "FFFFFFFF", "122": "0000000001000000", "1795": "03")",
             {"ATTR_NAME_TOTAL_BLOCKS", "ATTR_NAME_NATIVE_BLOCK_SIZE"},
             "TOTAL_BLOCKS=4294967296 NATIVE_BLOCK_SIZE=4096"},
        Case{"sizes without the 2 TiB flag", {}, R"("103": "01", "4": "FFFFFFFF", "122": "0000000001000000")",
             {"ATTR_NAME_TOTAL_BLOCKS"}, "TOTAL_BLOCKS=4294967295"}));

INSTANTIATE_TEST_SUITE_P(
    SecurityAndWear, PhysicalDriveGroups,
    ::testing::Values(
        Case{"no carrier", {"DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT"}, kUsable,
             {"ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", "ATTR_NAME_CARRIER_AUTHENTICATION_STATUS",
              "ATTR_NAME_CARRIER_APPLICATION_VERSION"},
             "DRIVE_AUTHENTICATION_STATUS=ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK "
             "CARRIER_AUTHENTICATION_STATUS=ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK "
             "CARRIER_APPLICATION_VERSION=0"},
        Case{"failing carrier", {"DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT"},
             std::string(kUsable) + R"(, "1862": "02", "1863": "05")",
             {"ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", "ATTR_NAME_CARRIER_AUTHENTICATION_STATUS"},
             "DRIVE_AUTHENTICATION_STATUS=ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL "
             "CARRIER_AUTHENTICATION_STATUS=ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL"},
        Case{"encrypted drive", {"ENCRYPTION_ENABLED"},
             std::string(kUsable) + R"(, "1867": "94", "1932": "02000000", "1868": "204B455931")",
             {"ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY", "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING",
              "ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND", "ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_PALD_CONNECTION_ISSUE",
              "ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_NAME_ENCRYPTION_DRIVE_KEY_NAME"},
             "ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY=ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY_TRUE "
             "ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING=ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING_TRUE "
             "ENCRYPTION_KEK_NOT_RETRIEVED_FROM_PALD_CONNECTION_ISSUE="
             "ATTR_VALUE_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_PALD_CONNECTION_ISSUE_TRUE "
             "ENCRYPTION_ENCRYPTED_DRIVE=ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE ENCRYPTION_DRIVE_KEY_NAME=KEY1"},
        Case{"unencrypted drive", {"ENCRYPTION_ENABLED"}, std::string(kUsable) + R"(, "1867": "14")",
             {"ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY", "ATTR_NAME_ENCRYPTION_DRIVE_KEY_NAME"}, ""},
        Case{"self-encrypting, owned and locked", {"SED_INFO_SUPPORTED"}, std::string(kUsable) + R"(, "2554": "31")",
             {"ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_NAME_DRIVE_SED_SECURITY_STATUS"},
             "DRIVE_FEATURE_SED=ATTR_VALUE_DRIVE_FEATURE_SED_TRUE "
             "DRIVE_SED_SECURITY_STATUS=ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_OWNED_AND_LOCKED"},
        Case{"gas gauge", {"GASGAUGE_SUPPORTED"},
             std::string(kUsable) + R"(, "120": "01", "1222": "2004", "116": "01000000", "1858": "6400", "1860": "D284")",
             {"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_NAME_EXINFO_POWER_ON_HOURS", "ATTR_NAME_EXINFO_SSD_UTILIZATION",
              "ATTR_NAME_EXINFO_LOG_FULL"},
             "EXINFO_SUPPORTED=ATTR_VALUE_EXINFO_SUPPORTED_TRUE EXINFO_POWER_ON_HOURS=100 "
             "EXINFO_SSD_UTILIZATION=12.340000 EXINFO_LOG_FULL=ATTR_VALUE_EXINFO_LOG_FULL_TRUE"},
        // 12.34% used in 100 hours leaves 87.66% for 29.6 days
        Case{"gas gauge wear-out estimate", {"GASGAUGE_SUPPORTED"},
             std::string(kUsable) + R"(, "120": "01", "1222": "2004", "116": "01000000", "1858": "6400", "1860": "D284")",
             {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT",
              "ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING"},
             "EXINFO_HAS_SMART_TRIP_SSD_WEAROUT=ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE "
             "EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT=29 "
             "EXINFO_HAS_56DAY_WARNING=ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE "
             "EXINFO_HAS_UTILIZATION_WARNING=ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE"},
        Case{"gas gauge wear-out trip: no estimate", {"GASGAUGE_SUPPORTED"},
             std::string(kUsable) + R"(, "120": "01", "1222": "2006", "116": "01000000", "1858": "6400", "1860": "D284")",
             {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT",
              "ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_NAME_EXINFO_SSD_UTILIZATION"},
             "EXINFO_HAS_SMART_TRIP_SSD_WEAROUT=ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE "
             "EXINFO_SSD_UTILIZATION=12.340000"},
        Case{"temperatures", {}, std::string(kUsable) + R"(, "1792": "FF", "1793": "3C", "1794": "41")",
             {"ATTR_NAME_CURRENT_TEMPERATURE", "ATTR_NAME_TEMPERATURE_THRESHOLD", "ATTR_NAME_MAXIMUM_TEMPERATURE"},
             "TEMPERATURE_THRESHOLD=60 MAXIMUM_TEMPERATURE=65"}));

INSTANTIATE_TEST_SUITE_P(
    ExposureAndPaths, PhysicalDriveGroups,
    ::testing::Values(
        Case{"array mode, no flags", {}, std::string(kUsable),
             {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_NAME_MASKED_FROM_HBA_HAS_RIS"},
             "DRIVE_EXPOSED_TO_OS=ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE "
             "MASKED_FROM_HBA_HAS_RIS=ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_FALSE"},
        Case{"array mode, bit 14 wins", {"BIT14_MISCFLAGS_ID_PHYS_DRIVE_SUPPORT"},
             std::string(kUsable) + R"(, "1932": "80400000")",
             {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_NAME_MASKED_FROM_HBA_HAS_RIS"},
             "DRIVE_EXPOSED_TO_OS=ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE "
             "MASKED_FROM_HBA_HAS_RIS=ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE"},
        Case{"mixed mode, unassigned drive", {"HBA_MIXED_MODE_SUPPORTED"},
             std::string(kUsable) + R"(, "1946": "02", "1947": "FFFFFFFF")", {"ATTR_NAME_DRIVE_EXPOSED_TO_OS"},
             "DRIVE_EXPOSED_TO_OS=ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"},
        Case{"paths", {"MULTI_PATH_SUPPORTED"},
             std::string(kUsable) +
                 R"(, "115": "0C", "1736": "05", "1737": "02", "1738": "02", "1739": "41314232433344", "1755": "030405")",
             {"ATTR_NAME_MULTI_DOMAIN_PATH_ACTIVE_PATH", "ATTR_NAME_MULTI_DOMAIN_PATH_TOTAL_PATHS",
              "ATTR_NAME_MULTI_DOMAIN_PATH_0", "ATTR_NAME_MULTI_DOMAIN_PATH_1", "ATTR_NAME_MULTI_DOMAIN_PATH_2",
              "ATTR_NAME_MULTI_DOMAIN_STATUS"},
             "MULTI_DOMAIN_PATH_ACTIVE_PATH=2 MULTI_DOMAIN_PATH_TOTAL_PATHS=3 MULTI_DOMAIN_PATH_0=A1:3:12 "
             "MULTI_DOMAIN_PATH_2=C3:5:12 MULTI_DOMAIN_STATUS=ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}));

INSTANTIATE_TEST_SUITE_P(
    Sanitize, PhysicalDriveGroups,
    ::testing::Values(Case{"no sanitize path", {}, kUsable, {"ATTR_NAME_SANITIZE_ERASE_SUPPORTED"},
                           "SANITIZE_ERASE_SUPPORTED=ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_FALSE"}));

// The drive's connectors against the controller's ports: one port in HBA
// mode and one in RAID mode.
class DriveConnectors : public PhysicalDriveGroups {};

TEST_F(DriveConnectors, PortsOfTheDrivesConnectors) {
  char lun[160];
  std::snprintf(lun, sizeof lun, R"({"lun": "0000000000000001", "type": 1, "serial": "S"})");
  BmicMachine m(testsupport::machineWith({discover_fixture::controller(
      {lun}, R"({"drives": [{"index": 0, "status": {"103": "01", "4": "0A000000", "1946": "01",
                                                    "1947": "0205FFFF"}}]})")}));
  Tree tree(64, 128);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"));
  tree.reenumerate();
  ASSERT_EQ(tree.children().size(), 1u);
  Core::Device* drive = tree.children().front();
  for (const auto& [connection, mode] : std::vector<std::pair<const char*, const char*>>{
           {"2", "ATTR_VALUE_PORT_MODE_HBA"}, {"5", "ATTR_VALUE_PORT_MODE_VANTLEARRAY"}}) {
    Common::shared_ptr<Core::Device> port(new Schema::Port("h", static_cast<uint16_t>(std::atoi(connection))));
    port->Receive(Core::Attribute("ATTR_NAME_PORT_CONNECTION_NUMBER", connection));
    port->Receive(Core::Attribute("ATTR_NAME_PORT_MODE", mode));
    tree.controller->receive(port);
  }
  drive->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadPhysicalDriveInfo));
  EXPECT_EQ(shown(*drive, {"ATTR_NAME_PORT_MODE", "ATTR_NAME_DRIVE_PORTS_MATCH", "ATTR_NAME_DRIVE_TYPE",
                           "ATTR_NAME_DRIVE_CONNECTOR_DUAL_DOMAIN", "ATTR_NAME_DRIVE_CONNECTOR_PHY1"}),
            "PORT_MODE=ATTR_VALUE_PORT_MODE_HBA DRIVE_PORTS_MATCH=ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE "
            "DRIVE_TYPE=ATTR_VALUE_DRIVE_TYPE_HBA_MODE "
            "DRIVE_CONNECTOR_DUAL_DOMAIN=ATTR_VALUE_DRIVE_CONNECTOR_DUAL_DOMAIN_TRUE DRIVE_CONNECTOR_PHY1=5");
}

}  // namespace physical_drive_groups
