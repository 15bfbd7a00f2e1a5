#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "velkor/tavor/command/identify/ControllerIdentity.h"

using namespace ControllerIdentity;

namespace {

std::string dec(uint32_t v) { return std::to_string(v); }

TEST(ControllerIdentity, Names) {
  struct Case {
    const char* name;
    std::string subsystem, pci;
    const char* expected;
  };
  const Case cases[] = {
      {"static row", dec(0x1E7A1101), dec(0x1E7A0291), "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER"},
      {"first row, any subsystem device", dec(0x1E7A7777), dec(0x1E7A0290), "ATTR_VALUE_CONTROLLER_NAME_GENERIC_PYXEN"},
      {"other rows need all four ids", dec(0x1E7A7777), dec(0x1E7A0291), ""},
      {"static row wins over the map", dec(0x1E7A4401), dec(0x1E7A0260), "ATTR_VALUE_CONTROLLER_NAME_CORBEL_TARSK"},
      {"only the map knows it", dec(0x1E7A5501), dec(0x00010002), "ATTR_VALUE_CONTROLLER_NAME_GELMORN"},
      {"leading blanks still match a row", "  " + dec(0x1E7A1101), dec(0x1E7A0291), "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER"},
      {"leading blanks never match the map", "  " + dec(0x1E7A5501), dec(0x00010002), ""},
      {"empty subsystem", "", dec(0x1E7A0291), ""},
      {"unknown", dec(0x12345678), dec(0x9ABCDEF0), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(controllerIDTostring(c.subsystem, c.pci), c.expected) << c.name;
  setGenericControllerSupport(true);
  EXPECT_EQ(controllerIDTostring(dec(1), dec(2)), "ATTR_VALUE_CONTROLLER_NAME_GENERIC");
  EXPECT_EQ(controllerIDTostring("", ""), "");
  setGenericControllerSupport(false);
}

// The identifier map: a key listed twice keeps the later name; the earlier
// name keeps its family and OEM id although no key leads to it any more.
TEST(ControllerIdentity, IdentifierMapOrderAndRepeatedKeys) {
  EXPECT_EQ(controllerIDTostring(dec(0x1E7A2205), dec(0x00010002)), "ATTR_VALUE_CONTROLLER_NAME_TEMBLIN_LATE");
  EXPECT_EQ(controllerIDTostring(dec(0x3A111206), dec(0x00010002)), "ATTR_VALUE_CONTROLLER_NAME_HALVEN_VESK");
  EXPECT_EQ(controllerNameToFamilyString("ATTR_VALUE_CONTROLLER_NAME_HALVEN_PREV"), "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN");
  EXPECT_EQ(controllerNameToOEMIDString("ATTR_VALUE_CONTROLLER_NAME_HALVEN_PREV"), "ATTR_VALUE_CONTROLLER_OEM_ID_HALVEN");
  const std::vector<std::string> names = identifierMapNames();
  // One name per key, keys in byte-wise order of their decimal texts:
  // "1277305363" (4C22:2213) first, "974197254" (3A11:1206) last.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "ATTR_VALUE_CONTROLLER_NAME_QUORRA_TOWER");  // 1277305363
  EXPECT_EQ(names.back(), "ATTR_VALUE_CONTROLLER_NAME_HALVEN_VESK");    // 974197254
  EXPECT_EQ(std::count(names.begin(), names.end(), "ATTR_VALUE_CONTROLLER_NAME_TEMBLIN_OLD"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "ATTR_VALUE_CONTROLLER_NAME_GELMORN_RACK"), 2);
}

TEST(ControllerIdentity, NamesOnTwoStaticRows) {
  EXPECT_EQ(controllerIDTostring(dec(0x1E7A1104), dec(0x1E7A0291)), "ATTR_VALUE_CONTROLLER_NAME_BRUND");
  EXPECT_EQ(controllerIDTostring(dec(0x3A111204), dec(0x1E7A0292)), "ATTR_VALUE_CONTROLLER_NAME_HALVEN_ORTAS");
  EXPECT_EQ(controllerNameToOEMIDString("ATTR_VALUE_CONTROLLER_NAME_HALVEN_ORTAS"), "ATTR_VALUE_CONTROLLER_OEM_ID_HALVEN");
  EXPECT_EQ(controllerNameToFamilyString("ATTR_VALUE_CONTROLLER_NAME_TOLVE_ISTRAN"), "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ISTRAN");
  // The subsystem vendor is compared too.
  EXPECT_EQ(controllerIDTostring(dec(0x1E7A1204), dec(0x1E7A0292)), "");
}

TEST(ControllerIdentity, FamiliesAndOemIds) {
  EXPECT_EQ(controllerNameToFamilyString("ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER"), "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN");
  EXPECT_EQ(controllerNameToFamilyString("ATTR_VALUE_CONTROLLER_NAME_CORBEL_AHCI"), "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CORBEL");
  EXPECT_EQ(controllerNameToFamilyString("ATTR_VALUE_CONTROLLER_NAME_GENERIC"), "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN");
  EXPECT_EQ(controllerNameToFamilyString(""), "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN");
  EXPECT_EQ(controllerNameToOEMIDString("nothing"), "ATTR_VALUE_CONTROLLER_OEM_ID_BRELL");
}

TEST(ControllerIdentity, MaskAndAdmissionChecks) {
  const std::string pier = "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", corrah = "ATTR_VALUE_CONTROLLER_NAME_CORRAH";
  EXPECT_TRUE(isControllerEnabled(pier));  // at start: disabled mask, no names
  setControllerMask("ATTR_VALUE_MASK_TYPE_DISABLED", {pier, pier});
  EXPECT_FALSE(isControllerEnabled(pier));
  EXPECT_TRUE(isControllerEnabled(corrah));
  EXPECT_EQ(controllerMaskList().size(), 1u);
  setControllerMask("ATTR_VALUE_MASK_TYPE_ENABLED", {corrah});
  EXPECT_FALSE(isControllerEnabled(pier));
  EXPECT_TRUE(isControllerEnabled(corrah));
  // A missing or mistyped type is refused and the mask in force stays.
  for (const char* type : {"", "ATTR_VALUE_MASK_TYPE_ENABLE", "attr_value_mask_type_disabled"}) {
    EXPECT_FALSE(setControllerMask(type, {pier})) << type;
    EXPECT_EQ(controllerMaskType(), "ATTR_VALUE_MASK_TYPE_ENABLED");
    EXPECT_TRUE(isControllerEnabled(corrah));
    EXPECT_FALSE(isControllerEnabled(pier));
  }
  EXPECT_TRUE(setControllerMask("ATTR_VALUE_MASK_TYPE_DISABLED", {}));
  EXPECT_FALSE(isControllerNodeDisallowedBSG(pier, "/dev/bsg/3:0:0:0"));
  EXPECT_TRUE(isControllerNodeDisallowedBSG(corrah, "/dev/bsg/3:0:0:0"));
  EXPECT_FALSE(isControllerNodeDisallowedBSG(corrah, "/dev/sg3"));
  EXPECT_TRUE(isControllerDriverMismatch(pier, 2));
  EXPECT_FALSE(isControllerDriverMismatch(pier, 3));
  EXPECT_FALSE(isControllerDriverMismatch(corrah, 2));
}

}  // namespace
