// The controller mask set on the root, and the capability that lists it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velkor/tavor/command/identify/ControllerIdentity.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/write/WriteAllowedControllerDiscovery.h"

namespace allowed_discovery {

using Core::DeviceOperation;
using Operations::WriteAllowedControllerDiscovery;
using OperationPtr = Common::shared_ptr<Core::DeviceOperation>;

const std::string kPier = "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER";
const std::string kCorrah = "ATTR_VALUE_CONTROLLER_NAME_CORRAH";
const std::string kArden = "ATTR_VALUE_CONTROLLER_NAME_MELRO_ARDEN";  // only the identifier map knows it

DeviceOperation::Argument arg(int action, const std::string& name, const std::string& value) {
  return DeviceOperation::Argument(static_cast<DeviceOperation::EnAction>(action),
                                   DeviceOperation::NamedValue(name, Core::AttributeValue(value)));
}

struct Perform {
  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->getDevicePtr();
  OperationPtr op = OperationPtr(new WriteAllowedControllerDiscovery);
  Core::OperationReturn operator()(const std::vector<DeviceOperation::Argument>& args) {
    for (const auto& a : args) op->SetArgument(a);
    return root->perform(op);
  }
  ~Perform() { ControllerIdentity::setControllerMask("ATTR_VALUE_MASK_TYPE_DISABLED", {}); }
};

TEST(AllowedControllerDiscovery, NameAndKind) {
  WriteAllowedControllerDiscovery op;
  EXPECT_EQ(op.name(), "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY");
  EXPECT_EQ(op.eType(), DeviceOperation::WRITE);
  EXPECT_EQ(op.typeModifier(), 7u);
}

TEST(AllowedControllerDiscovery, EachPerformReplacesTheMask) {
  const char* enabled = "ATTR_VALUE_MASK_TYPE_ENABLED";
  const char* disabled = "ATTR_VALUE_MASK_TYPE_DISABLED";
  const char* type = "ATTR_NAME_MASK_TYPE";
  const char* name = "ATTR_NAME_CONTROLLER_NAME";
  struct Case {
    const char* what;
    std::vector<DeviceOperation::Argument> args;
    bool pier, corrah, other;
  };
  const Case cases[] = {
      {"enabled, no names", {arg(8, type, enabled)}, false, false, false},
      {"enabled, one name", {arg(8, type, enabled), arg(8, name, kPier)}, true, false, false},
      {"disabled, one name", {arg(8, type, disabled), arg(8, name, kPier)}, false, true, true},
      {"a name with another action is ignored", {arg(8, type, disabled), arg(1, name, kPier)}, true, true, true},
      {"the same name twice", {arg(8, type, enabled), arg(8, name, kCorrah), arg(8, name, kCorrah)}, false, true, false},
      {"disabled, no names", {arg(8, type, disabled)}, true, true, true},
  };
  Perform perform;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(perform(c.args));
    EXPECT_EQ(WriteAllowedControllerDiscovery::isControllerEnabled(kPier), c.pier);
    EXPECT_EQ(WriteAllowedControllerDiscovery::isControllerEnabled(kCorrah), c.corrah);
    EXPECT_EQ(WriteAllowedControllerDiscovery::isControllerEnabled("ATTR_VALUE_CONTROLLER_NAME_NOT_LISTED"), c.other);
    EXPECT_LE(ControllerIdentity::controllerMaskList().size(), 1u);
  }
}

// A missing or mistyped mask type is a caller's error: it fails and the mask
// in force stays, instead of hiding every controller.
TEST(AllowedControllerDiscovery, MissingOrUnknownTypeFailsAndKeepsTheMask) {
  Perform perform;
  ASSERT_TRUE(perform({arg(8, "ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_DISABLED"),
                       arg(8, "ATTR_NAME_CONTROLLER_NAME", kPier)}));
  struct Case {
    const char* what;
    std::vector<DeviceOperation::Argument> args;
    const char* status;
  };
  const Case cases[] = {
      {"no type", {arg(8, "ATTR_NAME_CONTROLLER_NAME", kCorrah)}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
      {"misspelt type",
       {arg(8, "ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_ENABLE"), arg(8, "ATTR_NAME_CONTROLLER_NAME", kCorrah)},
       "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
      {"empty type", {arg(8, "ATTR_NAME_MASK_TYPE", "")}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Core::OperationReturn r = perform(c.args);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), c.status);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_MASK_TYPE");
    EXPECT_FALSE(WriteAllowedControllerDiscovery::isControllerEnabled(kPier));
    EXPECT_TRUE(WriteAllowedControllerDiscovery::isControllerEnabled(kCorrah));
  }
}

std::vector<std::string> instances(const Common::shared_ptr<Core::Capability>& cls, const std::string& attribute) {
  std::vector<std::string> out;
  for (auto it = cls->beginChild(); it != cls->endChild(); ++it) {
    std::string mark;
    if ((*it)->getValueFor("ATTR_NAME_DEFAULT_VALUE") == "ATTR_VALUE_DEFAULT_VALUE_TRUE") mark += " default";
    if ((*it)->getValueFor("ATTR_NAME_CURRENT_VALUE") == "ATTR_VALUE_CURRENT_VALUE_TRUE") mark += " current";
    out.push_back((*it)->getValueFor(attribute) + mark);
  }
  return out;
}

TEST(AllowedControllerDiscovery, CapabilityMarksTheMaskInForce) {
  Perform perform;
  ASSERT_TRUE(perform({arg(8, "ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_ENABLED"),
                       arg(8, "ATTR_NAME_CONTROLLER_NAME", kArden), arg(8, "ATTR_NAME_CONTROLLER_NAME", kPier)}));
  const auto caps = perform.op->getCapabilityPtr(perform.root);
  const auto type = caps->findChildCapabilityClass("ATTR_NAME_MASK_TYPE", false, false);
  ASSERT_TRUE(type);
  EXPECT_EQ(instances(type, "ATTR_NAME_MASK_TYPE"),
            (std::vector<std::string>{"ATTR_VALUE_MASK_TYPE_DISABLED default", "ATTR_VALUE_MASK_TYPE_ENABLED current"}));
  const auto names = caps->findChildCapabilityClass("ATTR_NAME_CONTROLLER_NAME", false, false);
  ASSERT_TRUE(names);
  const std::vector<std::string> listed = instances(names, "ATTR_NAME_CONTROLLER_NAME");
  // Each name once; a name of the identifier map alone keeps its current
  // mark, a static table's name never carries one.
  std::vector<std::string> distinct = ControllerIdentity::identifierMapNames();
  for (const auto& row : ControllerIdentity::staticControllerMap()) distinct.push_back(row.name);
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_EQ(listed.size(), distinct.size());
  EXPECT_EQ(std::count(listed.begin(), listed.end(), kArden + " current"), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), kPier), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), kPier + " current"), 0);
  // Static rows come after the identifier map: the first row's name last but
  // the others of the static table.
  EXPECT_EQ(listed.back(), "ATTR_VALUE_CONTROLLER_NAME_TOLVE_ISTRAN");
}

TEST(AllowedControllerDiscovery, AdmissionChecksByFamily) {
  using W = WriteAllowedControllerDiscovery;
  struct Case {
    std::string name, node;
    uint32_t adapterType;
    bool bsgRefused, mismatch;
  };
  const Case cases[] = {
      {kPier, "/dev/bsg/3:0:0:0", 2, false, true},
      {kPier, "/dev/sg3", 3, false, false},
      {kCorrah, "/dev/bsg/3:0:0:0", 2, true, false},
      {kCorrah, "/dev/sg3", 0, false, false},
      {"", "/dev/bsg/1:0:0:0", 2, true, false},
      {"ATTR_VALUE_CONTROLLER_NAME_GENERIC_PYXEN", "x/dev/bsg/y", 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.node);
    EXPECT_EQ(W::isControllerNodeDisallowedBSG(c.name, c.node), c.bsgRefused);
    EXPECT_EQ(W::isControllerDriverMismatch(c.name, c.adapterType), c.mismatch);
  }
}

}  // namespace allowed_discovery
