// The set-capability-mask operation: each argument names an item and its
// enable or disable text; one bad argument refuses the whole request and
// changes no switch; the capability lists each item's default and current
// instance from its own switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/helpers/CapabilityMask.h"
#include "velkor/tavor/storage/operations/write/WriteSetCapabilityMask.h"

namespace capability_mask_op {

using namespace Interface::StorageMod;

// The switches as they were; put back when the test ends.
struct SavedSwitches {
  std::vector<uint8_t> values;
  SavedSwitches() {
    for (std::size_t i = 0; i < capabilityMaskItemCount(); ++i) values.push_back(*capabilityMaskItems()[i].value);
  }
  ~SavedSwitches() {
    for (std::size_t i = 0; i < capabilityMaskItemCount(); ++i) *capabilityMaskItems()[i].value = values[i];
  }
};

Core::OperationReturn perform(const std::vector<std::pair<int, std::pair<const char*, const char*>>>& args) {
  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->getDevicePtr();
  auto op = Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetCapabilityMask);
  for (const auto& [action, nv] : args)
    op->SetArgument(Core::DeviceOperation::Argument(
        static_cast<Core::DeviceOperation::EnAction>(action),
        Core::DeviceOperation::NamedValue(nv.first, Core::AttributeValue(nv.second))));
  return root->perform(op);
}

TEST(CapabilityMaskOperation, AppliesWholeRequestsOnly) {
  struct Row {
    const char* label;
    std::vector<std::pair<int, std::pair<const char*, const char*>>> args;
    const char* status;
    const char* argument;  // named in the refusal
    bool offline, acoustic, ssdPathDisabled;  // the switches afterwards
  };
  const Row rows[] = {
      {"no arguments", {}, "ATTR_VALUE_STATUS_SUCCESS", "", false, false, false},
      {"offline enabled",
       {{8, {"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE"}}},
       "ATTR_VALUE_STATUS_SUCCESS", "", true, false, false},
      {"SSD path default disabled sets its switch",
       {{8, {"ATTR_NAME_CAPABILITY_MASK_SSD_VANTLE_PATH_DEFAULT",
             "ATTR_VALUE_CAPABILITY_MASK_SSD_VANTLE_PATH_DEFAULT_DISABLE"}}},
       "ATTR_VALUE_STATUS_SUCCESS", "", false, false, true},
      {"another item's text is refused",
       {{8, {"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_ENABLE"}}},
       "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_CAPABILITY_MASK_OFFLINE", false, false, false},
      {"an unknown name in the middle: nothing changes",
       {{8, {"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE"}},
        {8, {"ATTR_NAME_CAPABILITY_MASK_NOTHING", "ATTR_VALUE_CAPABILITY_MASK_NOTHING_ENABLE"}},
        {8, {"ATTR_NAME_CAPABILITY_MASK_ACOUSTIC_DEBUG", "ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_ENABLE"}}},
       "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_CAPABILITY_MASK_NOTHING", false, false, false},
      {"an argument added, not set",
       {{1, {"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE"}}},
       "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_CAPABILITY_MASK_OFFLINE", false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    SavedSwitches saved;
    const Core::OperationReturn r = perform(row.args);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), row.status);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_ARGUMENT_NAME"), row.argument);
    EXPECT_EQ(GlobalCapabilityMaskClass::m_EnableOfflineSupport != 0, row.offline);
    EXPECT_EQ(GlobalCapabilityMaskClass::m_EnableAcousticDebug != 0, row.acoustic);
    EXPECT_EQ(GlobalCapabilityMaskClass::m_disableSSDVantlePathDefault != 0, row.ssdPathDisabled);
    EXPECT_EQ(GlobalCapabilityMaskClass::m_EnableAnySEPFlash, 1);  // untouched by all of them
  }
}

TEST(CapabilityMaskOperation, CapabilityFollowsEachSwitch) {
  SavedSwitches saved;
  Operations::WriteSetCapabilityMask op;
  auto instances = [&](const char* item) {
    std::string out;
    auto root = op.getCapabilityPtr(Common::shared_ptr<Core::Device>());
    auto cls = root->findChildCapabilityClass(item, false, false);
    EXPECT_TRUE(cls) << item;
    if (!cls) return out;
    for (auto i = cls->beginChild(); i != cls->endChild(); ++i) {
      out += (*i)->getValueFor(item) + "(";
      if ((*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE")) out += "d";
      if ((*i)->hasAttribute("ATTR_NAME_CURRENT_VALUE")) out += "c";
      out += ") ";
    }
    return out;
  };
  EXPECT_EQ(op.getCapabilityPtr(Common::shared_ptr<Core::Device>())->size(), 16u);
  EXPECT_EQ(instances("ATTR_NAME_CAPABILITY_MASK_ANY_SEP_FLASH"),
            "ATTR_VALUE_CAPABILITY_MASK_ANY_SEP_FLASH_ENABLE(c) ATTR_VALUE_CAPABILITY_MASK_ANY_SEP_FLASH_DISABLE(d) ");
  EXPECT_EQ(instances("ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO"),
            "ATTR_VALUE_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO_ENABLE() "
            "ATTR_VALUE_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO_DISABLE(dc) ");
  EXPECT_EQ(instances("ATTR_NAME_CAPABILITY_MASK_SSD_VANTLE_PATH_DEFAULT"),
            "ATTR_VALUE_CAPABILITY_MASK_SSD_VANTLE_PATH_DEFAULT_ENABLE(dc) "
            "ATTR_VALUE_CAPABILITY_MASK_SSD_VANTLE_PATH_DEFAULT_DISABLE() ");
  ASSERT_TRUE(perform({{8, {"ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO",
                            "ATTR_VALUE_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO_ENABLE"}}}));
  EXPECT_EQ(instances("ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO"),
            "ATTR_VALUE_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO_ENABLE(c) "
            "ATTR_VALUE_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO_DISABLE(d) ");
  EXPECT_EQ(instances("ATTR_NAME_CAPABILITY_MASK_ANY_SEP_FLASH"),
            "ATTR_VALUE_CAPABILITY_MASK_ANY_SEP_FLASH_ENABLE(c) ATTR_VALUE_CAPABILITY_MASK_ANY_SEP_FLASH_DISABLE(d) ");
}

}  // namespace capability_mask_op
