#include <gtest/gtest.h>

#include <string>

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
  setControllerMask("", {});
  EXPECT_FALSE(isControllerEnabled(corrah));
  setControllerMask("ATTR_VALUE_MASK_TYPE_DISABLED", {});
  EXPECT_FALSE(isControllerNodeDisallowedBSG(pier, "/dev/bsg/3:0:0:0"));
  EXPECT_TRUE(isControllerNodeDisallowedBSG(corrah, "/dev/bsg/3:0:0:0"));
  EXPECT_FALSE(isControllerNodeDisallowedBSG(corrah, "/dev/sg3"));
  EXPECT_TRUE(isControllerDriverMismatch(pier, 2));
  EXPECT_FALSE(isControllerDriverMismatch(pier, 3));
  EXPECT_FALSE(isControllerDriverMismatch(corrah, 2));
}

}  // namespace
