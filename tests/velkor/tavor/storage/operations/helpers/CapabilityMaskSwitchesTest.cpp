// The capability mask's switches start at their load values; an item's
// enabled state follows its own switch (inverted for the SSD path default).
#include <gtest/gtest.h>

#include <string>

#include "velkor/tavor/storage/operations/helpers/CapabilityMask.h"

namespace mask_switches {

using namespace Interface::StorageMod;

TEST(CapabilityMaskSwitches, StartValuesAndItemOrder) {
  struct Row {
    const char* name;
    bool enabled;
    bool enableIsDefault;
  };
  const Row rows[] = {
      {"ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL", false, false},
      {"ATTR_NAME_CAPABILITY_MASK_ZARN", false, false},
      {"ATTR_NAME_CAPABILITY_MASK_GENERIC_CONTROLLER", false, false},
      {"ATTR_NAME_CAPABILITY_MASK_OFFLINE", false, false},
      {"ATTR_NAME_CAPABILITY_MASK_ACOUSTIC_DEBUG", false, false},
      {"ATTR_NAME_CAPABILITY_MASK_NIMB_SCRIPTING", false, false},
      {"ATTR_NAME_CAPABILITY_MASK_NIMB_SCRIPTING_SPLITJOIN", false, false},
      {"ATTR_NAME_CAPABILITY_MASK_ANY_SEP_FLASH", true, false},
      {"ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO", false, false},
      {"ATTR_NAME_CAPABILITY_MASK_ENCRYPTION_SUPPORT", true, true},
      {"ATTR_NAME_CAPABILITY_MASK_VANTLE_CACHE_SUPPORT", true, true},
      {"ATTR_NAME_CAPABILITY_MASK_VANTLE_PATH_SUPPORT", true, true},
      {"ATTR_NAME_CAPABILITY_MASK_SANITIZE_SUPPORT", true, true},
      {"ATTR_NAME_CAPABILITY_MASK_DIRECT_ACCESS_SANITIZE_SUPPORT", true, true},
      {"ATTR_NAME_CAPABILITY_MASK_DEVELOPMENT_MOCK_INTERFACE_SUPPORT", false, false},
      {"ATTR_NAME_CAPABILITY_MASK_SSD_VANTLE_PATH_DEFAULT", true, true},
  };
  ASSERT_EQ(capabilityMaskItemCount(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const CapabilityMaskItem& item = capabilityMaskItems()[i];
    EXPECT_EQ(std::string(item.name), rows[i].name);
    EXPECT_EQ(isEnabled(item), rows[i].enabled) << rows[i].name;
    EXPECT_EQ(item.enableIsDefault, rows[i].enableIsDefault) << rows[i].name;
  }
  EXPECT_EQ(GlobalCapabilityMaskClass::m_disableSSDVantlePathDefault, 0);
  EXPECT_EQ(GlobalCapabilityMaskClass::m_EnableAnySEPFlash, 1);
}

TEST(CapabilityMaskSwitches, InvertedItemHoldsTheOpposite) {
  const CapabilityMaskItem& ssd = capabilityMaskItems()[15];
  setEnabled(ssd, false);
  EXPECT_EQ(GlobalCapabilityMaskClass::m_disableSSDVantlePathDefault, 1);
  setEnabled(ssd, true);
  EXPECT_EQ(GlobalCapabilityMaskClass::m_disableSSDVantlePathDefault, 0);
  const CapabilityMaskItem& offline = capabilityMaskItems()[3];
  setEnabled(offline, true);
  EXPECT_EQ(GlobalCapabilityMaskClass::m_EnableOfflineSupport, 1);
  setEnabled(offline, false);
  EXPECT_EQ(GlobalCapabilityMaskClass::m_EnableOfflineSupport, 0);
}

}  // namespace mask_switches
