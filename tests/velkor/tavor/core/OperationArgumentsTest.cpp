// Operation results, arguments, contexts and the completion of arguments
// from an operation's capability tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/core/FakeTree.h"

namespace {

using Core::DeviceOperation;
using faketree::Operation;
using faketree::DevicePtr;
using Caps = Common::shared_ptr<Core::Capability>;

const char* const kName = "ATTR_NAME_CONTROLLER_NAME";

DeviceOperation::Argument arg(int action, const std::string& name, const std::string& value) {
  return DeviceOperation::Argument(static_cast<DeviceOperation::EnAction>(action),
                                   DeviceOperation::NamedValue(name, Core::AttributeValue(value)));
}

std::vector<std::string> entries(const DeviceOperation& op) {
  std::vector<std::string> out;
  for (auto it = op.beginArgument(); it != op.endArgument(); ++it)
    out.push_back(std::to_string(it->first) + ":" + it->second.first + "=" + it->second.second.text());
  return out;
}

TEST(OperationReturn, StatusDecidesTruthAndCopiesKeepEverything) {
  EXPECT_TRUE(Core::OperationReturn());
  EXPECT_FALSE(Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE"));
  EXPECT_FALSE(Core::OperationReturn(""));
  EXPECT_FALSE(Core::OperationReturn("ATTR_VALUE_STATUS_SUCCESS "));
  Core::OperationReturn r("ATTR_VALUE_STATUS_ARGUMENT_MISSING");
  faketree::set(r, "ATTR_NAME_ARGUMENT_NAME", kName);
  Core::OperationReturn copy(r);
  EXPECT_EQ(copy.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_MISSING");
  EXPECT_EQ(copy.getValueFor("ATTR_NAME_ARGUMENT_NAME"), kName);
  Core::OperationReturn& self = copy;
  copy = self;
  EXPECT_EQ(copy.getValueFor("ATTR_NAME_ARGUMENT_NAME"), kName);
  EXPECT_EQ(copy.toString(), "");
  // The last status given is the one that counts.
  faketree::set(r, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_TRUE(r);
}

TEST(OperationReturn, VisitingAClassTheOperationDoesNotServeIsNotReachable) {
  faketree::Tree tree;
  DevicePtr d = tree.add(new faketree::Node("ATTR_VALUE_TYPE_PORT", "P:", "1", faketree::newRegistry()));
  struct Plain : Core::VisitorDevice {} visitor;
  Core::OperationReturn r = visitor.visit(*d);
  EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE");
  size_t count = 0;
  for (auto a = r.beginAttribute(); a != r.endAttribute(); ++a) ++count;
  EXPECT_EQ(count, 1u);
}

TEST(DeviceOperationArguments, OneNameCarriesSeveralEntriesInOrder) {
  Operation op("OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY", DeviceOperation::WRITE);
  op.SetArgument(arg(8, kName, "A"));
  op.SetArgument(arg(8, kName, "B"));
  op.SetArgument(arg(8, kName, "C"));
  EXPECT_EQ(entries(op), (std::vector<std::string>{"8:" + std::string(kName) + "=A",
                                                  "8:" + std::string(kName) + "=B",
                                                  "8:" + std::string(kName) + "=C"}));
  EXPECT_EQ(op.getArgValue(kName), "A");
  EXPECT_TRUE(op.hasArgumentAndIs(kName, "A"));
  EXPECT_FALSE(op.hasArgumentAndIs(kName, "B"));
  // The identical entry moves to the back; another action adds an entry.
  op.SetArgument(arg(8, kName, "A"));
  op.SetArgument(arg(1, kName, "C"));
  EXPECT_EQ(entries(op), (std::vector<std::string>{"8:" + std::string(kName) + "=B",
                                                  "8:" + std::string(kName) + "=C",
                                                  "8:" + std::string(kName) + "=A",
                                                  "1:" + std::string(kName) + "=C"}));
  op.ClearArgument(arg(8, kName, "C"));
  EXPECT_EQ(op.getArgValue(kName), "B");
  op.ClearArgument(arg(4, kName, "B"));  // no such entry
  EXPECT_EQ(entries(op).size(), 3u);
  op.ClearArgumentList();
  EXPECT_FALSE(op.hasArgument(kName));
  EXPECT_EQ(op.getArgValue(kName), "");
  EXPECT_EQ(op.getArgAnyValue(kName).text(), "");
}

TEST(DeviceOperationArguments, PerformClearsTheSharedInstancesArguments) {
  faketree::Tree tree;
  auto registry = faketree::newRegistry();
  auto* op = new Operation("OPERATION_WRITE_X", DeviceOperation::WRITE);
  registry->push_back(Common::shared_ptr<DeviceOperation>(op));
  DevicePtr a = tree.add(new faketree::Node("T", "T:", "a", registry));
  DevicePtr b = tree.add(new faketree::Node("T", "T:", "b", registry));
  ASSERT_EQ(a->getOperation("OPERATION_WRITE_X").get(), b->getOperation("OPERATION_WRITE_X").get());
  op->SetArgument(arg(8, kName, "A"));
  Core::OperationReturn r = b->perform(b->getOperation("OPERATION_WRITE_X"));
  EXPECT_EQ(op->arguments, std::vector<std::string>{std::string(kName) + "=A"});
  EXPECT_EQ(r.getValueFor("ATTR_NAME_OPERATION_NAME"), "OPERATION_WRITE_X");
  EXPECT_FALSE(op->hasArgument(kName));
}

TEST(DeviceOperation, EqualityIsNameAndKind) {
  Operation a("OPERATION_X", DeviceOperation::WRITE), b("OPERATION_X", DeviceOperation::WRITE);
  Operation c("OPERATION_X", DeviceOperation::READ);
  a.SetArgument(arg(8, kName, "A"));
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
}

TEST(OperationContext, KindsAndItems) {
  Core::OperationContext context(0);
  EXPECT_FALSE(context.isReenumerateContext());
  context.SetReenumerateContext(1);
  EXPECT_TRUE(context.isReenumerateContext());
  EXPECT_FALSE(context.isBottomUpReenumerateContext());
  context.SetReenumerateContext(2);
  EXPECT_TRUE(context.isBottomUpReenumerateContext());
  context.addContextItem("N", "one");
  context.addContextItem("N", "two");
  EXPECT_EQ(context.getContextItemValue("N"), "two");
  EXPECT_FALSE(context.hasContextItem("M"));
  EXPECT_EQ(context.getContextItemValue("M"), "");
  EXPECT_EQ(Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID,
            "ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID");
  Operation op("OPERATION_X", DeviceOperation::READ);
  EXPECT_FALSE(op.getOperationContext());
  Common::shared_ptr<Core::OperationContext> shared(new Core::OperationContext(1));
  op.SetOperationContext(shared);
  EXPECT_EQ(op.getOperationContext().get(), shared.get());
}

TEST(NullFilter, AllowsEveryDeviceWithoutReasons) {
  Core::NullFilter filter;
  Core::FilterReturn verdict = filter.applyImpl(DevicePtr());
  EXPECT_TRUE(verdict.isAvailable());
  EXPECT_EQ(verdict.beginAttribute(), verdict.endAttribute());
}

// A class capability for one argument, with instances (value, default).
Caps makeClass(const std::string& name, const std::string& action,
               const std::vector<std::pair<std::string, bool>>& instances) {
  Caps cls(new CapabilityClass(name, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_SINGLE",
                               action, "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
  for (const auto& i : instances) cls->Subscribe(Caps(new CapabilityInstance(i.first, i.second, false)));
  return cls;
}

Caps instanceOf(const Caps& cls, const std::string& value) { return cls->findInstanceAttribute(value); }

TEST(SetDefaultArguments, WithoutACapabilityTreeNothingIsSet) {
  Operation op("OPERATION_X", DeviceOperation::WRITE);
  EXPECT_EQ(op.setDefaultArguments(DevicePtr()), DeviceOperation::DEFAULTS_COMPLETE);
  EXPECT_TRUE(entries(op).empty());
}

TEST(SetDefaultArguments, AbsoluteDefaultsRelativeMembersAndChecks) {
  struct Case {
    const char* what;
    std::vector<DeviceOperation::Argument> given;
    std::vector<std::string> expected;
    int status;
  };
  const std::string R = "ATTR_NAME_RATIO", M = "ATTR_NAME_MEMBER", S = "ATTR_NAME_SIZE", N = "ATTR_NAME_NONE";
  const std::vector<Case> cases = {
      {"defaults filled, nested class below the default instance, relative members",
       {},
       {"8:" + R + "=25", "8:" + S + "=64", "1:" + M + "=m1", "4:" + M + "=m2", "4:" + M + "=m3"},
       0},
      {"a given offered value is followed into its own instance",
       {arg(8, R, "50")},
       {"8:" + R + "=50", "1:" + M + "=m1", "4:" + M + "=m2", "4:" + M + "=m3"},
       0},
      {"a value that no instance offers",
       {arg(8, R, "99")},
       {"8:" + R + "=99", "1:" + M + "=m1", "4:" + M + "=m2", "4:" + M + "=m3"},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Caps root(new Core::Capability);
    Caps ratio = makeClass(R, "ATTR_VALUE_ACTION_ABSOLUTE", {{"25", true}, {"50", false}});
    instanceOf(ratio, "25")->Subscribe(makeClass(S, "ATTR_VALUE_ACTION_BOTH", {{"32", false}, {"64", true}}));
    root->Subscribe(ratio);
    root->Subscribe(makeClass(M, "ATTR_VALUE_ACTION_RELATIVE", {{"m1", true}, {"m2", false}, {"m3", false}}));
    root->Subscribe(makeClass(N, "ATTR_VALUE_ACTION_NONE", {{"n1", true}}));
    Operation op("OPERATION_X", DeviceOperation::WRITE);
    op.capability = root;
    for (const auto& g : c.given) op.SetArgument(g);
    EXPECT_EQ(op.setDefaultArguments(DevicePtr()), c.status);
    EXPECT_EQ(entries(op), c.expected);
  }
}

TEST(SetDefaultArguments, MissingDefaultIsOneAndDoesNotHideAnEarlierTwo) {
  const std::string A = "ATTR_NAME_A", B = "ATTR_NAME_B";
  Caps root(new Core::Capability);
  root->Subscribe(makeClass(A, "ATTR_VALUE_ACTION_ABSOLUTE", {{"x", false}}));
  Operation op("OPERATION_X", DeviceOperation::WRITE);
  op.capability = root;
  EXPECT_EQ(op.setDefaultArguments(DevicePtr()), DeviceOperation::DEFAULTS_MISSING);
  EXPECT_TRUE(entries(op).empty());

  Caps both(new Core::Capability);
  both->Subscribe(makeClass(B, "ATTR_VALUE_ACTION_ABSOLUTE", {{"y", true}}));
  both->Subscribe(makeClass(A, "ATTR_VALUE_ACTION_ABSOLUTE", {{"x", false}}));
  Operation op2("OPERATION_X", DeviceOperation::WRITE);
  op2.capability = both;
  op2.SetArgument(arg(8, B, "unknown"));
  EXPECT_EQ(op2.setDefaultArguments(DevicePtr()), DeviceOperation::DEFAULTS_VALUE_NOT_OFFERED);
}

}  // namespace
