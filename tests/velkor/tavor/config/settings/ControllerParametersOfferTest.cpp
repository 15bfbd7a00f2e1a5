// When the controller parameters operation is offered (the refusals in
// their order) and what its capability tree lists for a controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velkor/tavor/config/settings/WriteManageControllerParameters.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace controller_parameters_offer {

using DevicePtr = Common::shared_ptr<Core::Device>;

struct Tree {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller;
  explicit Tree(bool configured) {
    controller = DevicePtr(new Schema::ArrayController("h", false, 32, 128, "1"));
    root->receive(controller);
    set("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    if (configured) {
      set("ATTR_NAME_LOGICAL_DRIVE_COUNT", "2");
      DevicePtr drive(new Schema::PhysicalDrive("d", 0, Schema::PhysicalDrive::DATA));
      controller->receive(drive);
      drive->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
    }
  }
  void set(const char* name, const char* value) {
    controller->Receive(Core::Attribute(name, Core::AttributeValue(value)));
  }
};

TEST(ControllerParametersOffer, RefusalsInOrder) {
  struct Row {
    const char* label;
    bool configured;
    std::vector<std::pair<const char*, const char*>> attributes;
    const char* reason;  // null: offered
    const char* comment;
  };
  const Row rows[] = {
      {"status first, before the lock and the activation", true,
       {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
        {"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"},
        {"ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_FLUSHING"}},
       "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", "Controller attr ATTR_NAME_STATUS is not OK"},
      {"then the lock", true,
       {{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"},
        {"ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_FLUSHING"}},
       "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED",
       "The controller is locked due to a missing Encryption boot password - (pBootPasswordStatus->wStatus & BIT1)"},
      {"then the activation", true, {{"ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_FLUSHING"}},
       "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE",
       "The controller is performing Online Firmware Activation or delay <= 1 minute, config changes are disabled."},
      {"a pending activation is no refusal", true, {{"ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING"}},
       nullptr, nullptr},
      {"not configured", false, {}, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED",
       "There are no logical drives on this controller"},
      {"not configured but right phys can be switched", false,
       {{"ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED", "ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE"}},
       nullptr, nullptr},
      {"configured", true, {}, nullptr, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Tree t(row.configured);
    for (const auto& [name, value] : row.attributes) t.set(name, value);
    const Core::FilterReturn verdict =
        Operations::WriteManageControllerParameters().pFilter()->applyImpl(t.controller);
    EXPECT_EQ(verdict.isAvailable(), row.reason == nullptr);
    if (row.reason) {
      EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), row.reason);
      EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), row.comment);
    }
  }
}

// The tree as text: per class its name, then each instance as
// value(d = default, c = current).
std::string treeText(const Common::shared_ptr<Core::Capability>& root) {
  std::string out;
  for (auto c = root->beginChild(); c != root->endChild(); ++c) {
    out += (*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
    if ((*c)->hasAttribute("ATTR_NAME_MAXIMUM_VALUE"))
      out += "[" + (*c)->getValueFor("ATTR_NAME_MINIMUM_VALUE") + "-" + (*c)->getValueFor("ATTR_NAME_MAXIMUM_VALUE") + "]";
    out += ":";
    const std::string name = (*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
    for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i) {
      out += " " + (*i)->getValueFor(name) + "(";
      if ((*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE")) out += "d";
      if ((*i)->hasAttribute("ATTR_NAME_CURRENT_VALUE")) out += "c";
      out += ")";
    }
    out += "\n";
  }
  return out;
}

TEST(ControllerParametersOffer, CapabilityTree) {
  {
    Tree t(true);
    t.set("ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_LOW");
    t.set("ATTR_NAME_POST_PROMPT_TIMEOUT", "20");
    auto root = Operations::WriteManageControllerParameters().getCapabilityPtr(t.controller);
    EXPECT_EQ(treeText(root),
              "ATTR_NAME_REBUILD_PRIORITY: ATTR_VALUE_REBUILD_PRIORITY_HIGH() ATTR_VALUE_REBUILD_PRIORITY_MEDIUM(d) "
              "ATTR_VALUE_REBUILD_PRIORITY_LOW(c)\n"
              "ATTR_NAME_POST_PROMPT_TIMEOUT[0-255]: 20(c) 15(d)\n");
  }
  {
    Tree t(true);
    t.set("ATTR_NAME_RAPID_REBUILD_SUPPORTED", "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE");
    t.set("ATTR_NAME_SURFACE_ANALYSIS_DELAY", "5");
    t.set("ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE", "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE");
    t.set("ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED");
    t.set("ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT", "ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SUPPORT_TRUE");
    auto root = Operations::WriteManageControllerParameters().getCapabilityPtr(t.controller);
    // No drive write cache under a policy controller; the fine delay has no
    // current text of its own.
    EXPECT_EQ(treeText(root),
              "ATTR_NAME_REBUILD_PRIORITY: ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH(d) "
              "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH() ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM() "
              "ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW()\n"
              "ATTR_NAME_POST_PROMPT_TIMEOUT[0-255]: (c) 15(d)\n"
              "ATTR_NAME_SURFACE_ANALYSIS_DELAY[0-30]: 5(c) 15(d)\n"
              "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED[0-300]: (c) 150(d)\n");
  }
  {
    Tree t(false);
    t.set("ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED", "ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE");
    t.set("ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED",
          "ATTR_VALUE_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED_TRUE");
    auto root = Operations::WriteManageControllerParameters().getCapabilityPtr(t.controller);
    EXPECT_EQ(treeText(root),
              "ATTR_NAME_RIGHT_PHYS_ENABLED: ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE() ATTR_VALUE_RIGHT_PHYS_ENABLED_FALSE(dc)\n"
              "ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT: ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_TRUE(d) "
              "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE(c)\n");
  }
}

}  // namespace controller_parameters_offer
