// The SEP product id: raw ids of a family become the family's id, the
// expander prefixes follow the controller's firmware family, other ids stay.
#include <gtest/gtest.h>

#include "tests/velkor/tavor/storage/operations/helpers/HelperTree.h"
#include "velkor/tavor/storage/operations/helpers/SepUtils.h"

namespace sep_product_id {

using helper_tree::DevicePtr;

constexpr const char* kFamily = "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY";
constexpr const char* kExpanderFamily = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QRB_QUENTAL";

TEST(SepProductId, TableAndPrefixes) {
  struct Row {
    const char* raw;
    const char* family;  // the controller's firmware family; null: none
    const char* expected;
  };
  const Row rows[] = {
      {"BX2400-B        ", nullptr, "BX2400"},
      {"FX5000-5        ", nullptr, "FX5000"},
      {"SWX-32P         ", nullptr, "SWX"},
      {"XP-INT-36       ", nullptr, "IE XP-INT"},
      {"BX2400-B       ", nullptr, "BX2400-B       "},  // one blank short: no match
      {"ZZ UNKNOWN      ", nullptr, "ZZ UNKNOWN      "},
      {"IE 12G EXP      ", kExpanderFamily, "IE XP-INT"},
      {"EE 12G EXP      ", kExpanderFamily, "EE XP-EXT"},
      {"IE 12G EXP      ", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN", "IE 12G EXP      "},
      {"IE 12G EXP      ", nullptr, "IE 12G EXP      "},
      // A prefixed id is never looked up in the table.
      {"IE BX2400-A     ", nullptr, "IE BX2400-A     "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.raw);
    helper_tree::Tree t;
    helper_tree::set(t.controller, "ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_X");
    if (row.family) helper_tree::set(t.controller, kFamily, row.family);
    // The root above the controller carries the family too: the walk stops
    // at the controller, which names itself.
    helper_tree::set(t.root, kFamily, kExpanderFamily);
    if (row.family == nullptr) t.root->Clear(kFamily);
    helper_tree::set(t.logicalDrive, "ATTR_NAME_PRODUCT_ID", row.raw);
    EXPECT_EQ(SepUtils::getProductId(t.logicalDrive), row.expected);
  }
}

TEST(SepProductId, WalkStopsAtTheControllerOrTheTop) {
  helper_tree::Tree t;
  // No product id: the empty text.
  EXPECT_EQ(SepUtils::getProductId(t.logicalDrive), "");
  EXPECT_EQ(SepUtils::getProductId(DevicePtr()), "");

  // The controller names itself but is of another family, while the root
  // above it is of the expanders' family: the controller decides.
  helper_tree::set(t.controller, "ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_X");
  helper_tree::set(t.root, kFamily, kExpanderFamily);
  helper_tree::set(t.logicalDrive, "ATTR_NAME_PRODUCT_ID", "EE 6G           ");
  EXPECT_EQ(SepUtils::getProductId(t.logicalDrive), "EE 6G           ");

  // Nobody names a controller: the topmost device decides.
  t.controller->Clear("ATTR_NAME_CONTROLLER_NAME");
  EXPECT_EQ(SepUtils::getProductId(t.logicalDrive), "EE XP-EXT");

  // A device with no parent is tested itself.
  DevicePtr alone(new Schema::LogicalDrive(1, "alone"));
  helper_tree::set(alone, "ATTR_NAME_PRODUCT_ID", "IE X            ");
  EXPECT_EQ(SepUtils::getProductId(alone), "IE X            ");
  helper_tree::set(alone, kFamily, kExpanderFamily);
  EXPECT_EQ(SepUtils::getProductId(alone), "IE XP-INT");
}

}  // namespace sep_product_id
