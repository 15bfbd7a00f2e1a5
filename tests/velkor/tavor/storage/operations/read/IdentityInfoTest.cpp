// The controller's identity from IDENTIFY CONTROLLER: one row per changed
// field, with the attribute texts the read must publish.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"

namespace identity_info {

using namespace controller_info_test;
namespace ci = Operations::controller_info;

struct Case {
  const char* label;
  std::function<void(Bytes&)> change;
  std::vector<std::pair<const char*, std::string>> expected;  // "-": absent
  uint16_t maxPhysical = 128;
  const char* family = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN";
};

TEST(IdentityInfo, FieldsToAttributes) {
  const Case cases[] = {
      {"logical drives in the extended count", [](Bytes& b) { put8(b, 0, 255); put16(b, 154, 300); },
       {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "300"}, {"ATTR_NAME_DRIVES_PER_PORT", "256"}}},
      {"safe stripe and memory", [](Bytes& b) { put32(b, 192, 4); put16(b, 143, 2048); },
       {{"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", "8192"}, {"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB", "4096"},
        {"ATTR_NAME_CONTROLLER_MEMORY_SIZE", "4194304"}, {"ATTR_NAME_CONTROLLER_MEMORY_SIZE_KB", "2097152"}}},
      {"no safe stripe", [](Bytes&) {}, {{"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", "-"}}},
      {"present and external maps", [](Bytes& b) { put8(b, 54, 0x03); put8(b, 70, 0x22); },
       {{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "3"}}},
      {"extended maps for 129 units", [](Bytes& b) {
         put16(b, 162, 600);
         put16(b, 164, 700);
         put8(b, 600 + 16, 0x01);  // drive 128
         put8(b, 700, 0x01);
         put8(b, 54, 0xFF);  // the big map is not read
       }, {{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "2"}}, 129},
      {"extended map past the buffer is empty", [](Bytes& b) { put16(b, 162, 1020); put8(b, 1020, 0xFF); },
       {{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0"}}, 129},
      {"PCI Express generation 5", [](Bytes& b) { put8(b, 290, 5); put8(b, 291, 8); },
       {{"ATTR_NAME_PCIE_GEN", "-"}, {"ATTR_NAME_PCIE_WIDTH", "-"}}},
      {"PCI Express generation 3, no width", [](Bytes& b) { put8(b, 290, 3); },
       {{"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN3"}, {"ATTR_NAME_PCIE_WIDTH", "-"}}},
      {"PCI Express outside its families", [](Bytes& b) { put8(b, 290, 3); },
       {{"ATTR_NAME_PCIE_GEN", "-"}}, 128, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CORBEL"},
      {"recovery ROM not supported", [](Bytes& b) { put8(b, 133, 0x11); },
       {{"ATTR_NAME_RECOVERY_ROM_SUPPORTED", "ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE"},
        {"ATTR_NAME_RECOVERY_ROM_ACTIVE_IMAGE", "-"}}},
      {"recovery ROM on image B", [](Bytes& b) { put8(b, 133, 0x01); },
       {{"ATTR_NAME_RECOVERY_ROM_ACTIVE_IMAGE", "ATTR_VALUE_RECOVERY_ROM_ACTIVE_IMAGE_B"}}},
      {"build, tag and stamp", [](Bytes& b) {
         put16(b, 190, 1234);
         putText(b, 325, "T1 ");
         putText(b, 244, " 2024-01-02 03:04:05 ");
       }, {{"ATTR_NAME_FIRMWARE_BUILD", "1234"}, {"ATTR_NAME_FIRMWARE_TAG", "T1"},
           {"ATTR_NAME_FIRMWARE_COMPILE_STAMP", "2024-01-02 03:04:05 T1"}}},
      {"build and tag suppressed", [](Bytes& b) {
         put16(b, 190, 1234);
         putText(b, 325, "T1");
         putText(b, 244, "2024");
         setBit(b, 286, 29);
       }, {{"ATTR_NAME_FIRMWARE_BUILD", "-"}, {"ATTR_NAME_FIRMWARE_TAG", "-"},
           {"ATTR_NAME_FIRMWARE_COMPILE_STAMP", "2024"}}},
      {"lower-case marketing letter", [](Bytes& b) { put8(b, 40, 'b'); },
       {{"ATTR_NAME_HARDWARE_REVISION", "ATTR_VALUE_HARDWARE_REVISION_UNKNOWN"}}},
      {"upper-case marketing letter", [](Bytes& b) { put8(b, 40, 'C'); }, {{"ATTR_NAME_HARDWARE_REVISION", "C"}}},
      {"NVRAM without board id, TOFU", [](Bytes& b) { put8(b, 268, 0x81); },
       {{"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID"},
        {"ATTR_NAME_IS_TOFU_SUPPORTED", "ATTR_VALUE_IS_TOFU_SUPPORTED_TRUE"}}},
      {"DDFF versions", [](Bytes& b) { putText(b, 148, "0103"); }, {{"ATTR_NAME_DDFF_VERSION", "-"}}},
      {"DDFF SAS and SATA", [](Bytes& b) { putText(b, 148, "0202"); },
       {{"ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA"}}},
      {"hotplug of the family that enables it", [](Bytes&) {},
       {{"ATTR_NAME_HOTPLUG_SUPPORTED", "ATTR_VALUE_HOTPLUG_SUPPORTED_FALSE"},
        {"ATTR_NAME_CORBEL_SAS_SUPPORTED", "ATTR_VALUE_CORBEL_SAS_SUPPORTED_FALSE"}},
       128, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GELMORN"},
      {"hotplug elsewhere", [](Bytes&) {},
       {{"ATTR_NAME_HOTPLUG_SUPPORTED", "ATTR_VALUE_HOTPLUG_SUPPORTED_TRUE"}, {"ATTR_NAME_CORBEL_SAS_SUPPORTED", "-"}}},
      {"HBA mode: no RAID limits", [](Bytes& b) { put8(b, 292, 1); put16(b, 190, 7); },
       {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "-"}, {"ATTR_NAME_NCQ_SUPPORTED", "-"},
        {"ATTR_NAME_FIRMWARE_BUILD", "7"}, {"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* raw = new Schema::ArrayController("h", false, 32, c.maxPhysical, "1");
    DevicePtr d(raw);
    preset(*d, "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", c.family);
    preset(*d, "ATTR_NAME_FIRMWARE_BUILD", "99");  // an earlier read's
    Bytes id = identify(1024);
    c.change(id);
    ci::publishIdentifyInfo(*raw, id, Bytes(512, 0), false);
    for (const auto& [name, value] : c.expected) EXPECT_EQ(shown(*d, name), value) << name;
  }
}

}  // namespace identity_info
