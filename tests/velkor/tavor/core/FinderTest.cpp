// The device finder: criteria of all four kinds, pre-order downwards,
// nearest first upwards, and devices marked deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/core/FakeModule.h"
#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/core/DeviceFinder.h"

namespace {

using Core::DeviceFinder;
using faketree::DevicePtr;
using faketree::Node;

std::vector<std::string> texts(const Core::DeviceList& list) {
  std::vector<std::string> out;
  for (const auto& d : list) out.push_back(d->toString());
  return out;
}

Core::Attribute attr(const std::string& n, const std::string& v) {
  return Core::Attribute(n, Core::AttributeValue(v));
}

// MR:0 ─┬─ C:1 ─┬─ D:11
//       │       └─ D:12 ── E:121
//       └─ C:2 ─── D:21
class Finder : public ::testing::Test {
 protected:
  Finder() {
    c1 = add("CTRL", "C:", "1", tree.rootPtr());
    d11 = add("DRIVE", "D:", "11", c1);
    d12 = add("DRIVE", "D:", "12", c1);
    e121 = add("ENCL", "E:", "121", d12);
    c2 = add("CTRL", "C:", "2", tree.rootPtr());
    d21 = add("DRIVE", "D:", "21", c2);
    faketree::set(*d11, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    faketree::set(*d21, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    faketree::set(*d12, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED");
  }
  DevicePtr add(const char* type, const char* prefix, const char* key, DevicePtr parent) {
    return tree.add(new Node(type, prefix, key, registry), parent);
  }
  std::vector<std::string> list(DeviceFinder& finder, int direction) {
    Core::DeviceList found;
    finder.find(found, direction);
    return texts(found);
  }

  faketree::Registry registry = faketree::newRegistry();
  faketree::Tree tree;
  DevicePtr c1, d11, d12, e121, c2, d21;
};

TEST_F(Finder, WithoutCriteriaDownwardsListsTheTreeInPreOrder) {
  DeviceFinder all(tree.rootPtr());
  EXPECT_EQ(list(all, DeviceFinder::DIRECTION_DOWN),
            (std::vector<std::string>{"MR:0", "C:1", "D:11", "D:12", "E:121", "C:2", "D:21"}));
  EXPECT_EQ(all.find(DeviceFinder::DIRECTION_DOWN)->toString(), "MR:0");
}

TEST_F(Finder, UpwardsNearestFirstAndTheRootFromAnywhere) {
  DeviceFinder up(e121);
  EXPECT_EQ(list(up, DeviceFinder::DIRECTION_UP),
            (std::vector<std::string>{"E:121", "D:12", "C:1", "MR:0"}));
  DeviceFinder root(e121);
  root.AddAttribute(attr("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"));
  EXPECT_EQ(root.find(DeviceFinder::DIRECTION_UP).get(), tree.rootPtr().get());
  DeviceFinder ctrl(e121);
  ctrl.AddAttribute(attr("ATTR_NAME_TYPE", "CTRL"));
  EXPECT_EQ(ctrl.find(DeviceFinder::DIRECTION_UP).get(), c1.get());
}

TEST_F(Finder, AttributeCriteria) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> criteria;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"one value", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, {"D:11", "D:21"}},
      {"the second value of a name replaces the first",
       {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
       {"D:12"}},
      {"letter case counts", {{"ATTR_NAME_STATUS", "attr_value_status_ok"}}, {}},
      {"a missing attribute never matches, even an empty value", {{"ATTR_NAME_MISSING", ""}}, {}},
      {"all criteria", {{"ATTR_NAME_TYPE", "DRIVE"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}},
       {"D:11", "D:21"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceFinder finder(tree.rootPtr());
    for (const auto& k : c.criteria) finder.AddAttribute(attr(k.first, k.second));
    Core::DeviceList found;
    found.push_back(c2);  // the caller's list is appended to, never cleared
    finder.find(found, DeviceFinder::DIRECTION_DOWN);
    std::vector<std::string> expected{"C:2"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(texts(found), expected);
    DevicePtr first = finder.find(DeviceFinder::DIRECTION_DOWN);
    EXPECT_EQ(first ? first->toString() : std::string(), c.expected.empty() ? "" : c.expected.front());
  }
}

TEST_F(Finder, OperationFilterAndAssociationCriteria) {
  auto* op = new faketree::Operation("OPERATION_WRITE_Y", Core::DeviceOperation::WRITE);
  auto opRegistry = faketree::newRegistry();
  opRegistry->push_back(Common::shared_ptr<Core::DeviceOperation>(op));
  DevicePtr offering = tree.add(new Node("DRIVE", "D:", "22", opRegistry), c2);
  DeviceFinder byOperation(tree.rootPtr());
  byOperation.AddOperation("OPERATION_WRITE_Y");
  EXPECT_EQ(list(byOperation, DeviceFinder::DIRECTION_DOWN), std::vector<std::string>{"D:22"});
  byOperation.AddOperation("OPERATION_WRITE_Y");  // twice: still met by the one operation
  EXPECT_EQ(list(byOperation, DeviceFinder::DIRECTION_DOWN), std::vector<std::string>{"D:22"});

  DeviceFinder byFilter(c1);
  byFilter.AddFilter(Common::shared_ptr<Core::Filter>(new faketree::Refuse("R")));
  EXPECT_TRUE(list(byFilter, DeviceFinder::DIRECTION_DOWN).empty());
  DeviceFinder allowed(c1);
  allowed.AddFilter(Common::shared_ptr<Core::Filter>(new Core::NullFilter));
  EXPECT_EQ(list(allowed, DeviceFinder::DIRECTION_DOWN).size(), 4u);

  Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation("ASSOCIATION_X"));
  link->receive(d21);
  d11->receive(link);
  DeviceFinder byAssociation(tree.rootPtr());
  byAssociation.AddAssociation("ASSOCIATION_X");
  EXPECT_EQ(list(byAssociation, DeviceFinder::DIRECTION_DOWN), std::vector<std::string>{"D:11"});
}

TEST_F(Finder, OtherDirectionsAndNoMatch) {
  DeviceFinder plain(c1);
  // Another direction examines the start device only.
  EXPECT_EQ(list(plain, 0), std::vector<std::string>{"C:1"});
  EXPECT_EQ(list(plain, 3), std::vector<std::string>{"C:1"});
  DeviceFinder nothing(tree.rootPtr());
  nothing.AddAttribute(attr("ATTR_NAME_TYPE", "NO_SUCH_TYPE"));
  EXPECT_FALSE(nothing.find(DeviceFinder::DIRECTION_DOWN));
  EXPECT_FALSE(nothing.find(DeviceFinder::DIRECTION_UP));
}

// While the root's discovery runs, the children it found before are marked
// deleted until found again: the plain finder stops at them, the deleted
// finder's list search goes through them.
TEST(DeletedDeviceFinder, ListsTheMarkedSubtreeWhereThePlainFinderStops) {
  faketree::Module m;
  m.machine.controllers = {{"C1", {}, {{"D1", {}}}}};
  m.tree.rootPtr()->Reenumerate(Core::Device::ReenumeratePredicate());
  std::vector<std::string> plain, deleted, plainFromMarked, deletedFirst;
  auto discover = m.discoverControllers->onVisit;
  m.discoverControllers->onVisit = [&](Core::Device& root, faketree::Operation& op) {
    DevicePtr self = root.getDevicePtr();
    Core::DeviceList a, b, c;
    DeviceFinder(self).find(a, DeviceFinder::DIRECTION_DOWN);
    Core::DeletedDeviceFinder(self).find(b, DeviceFinder::DIRECTION_DOWN);
    DevicePtr controller = faketree::Module::child(self, "AC:C1");
    DeviceFinder(controller).find(c, DeviceFinder::DIRECTION_DOWN);
    plain = texts(a);
    deleted = texts(b);
    plainFromMarked = texts(c);
    Core::DeletedDeviceFinder drives(self);
    drives.AddAttribute(attr("ATTR_NAME_TYPE", faketree::kDrive));
    DevicePtr first = drives.find(DeviceFinder::DIRECTION_DOWN);
    deletedFirst.push_back(first ? first->toString() : "none");
    return discover(root, op);
  };
  m.tree.rootPtr()->Reenumerate(Core::Device::ReenumeratePredicate());
  EXPECT_EQ(plain, std::vector<std::string>{"MR:0"});
  EXPECT_EQ(deleted, (std::vector<std::string>{"MR:0", "AC:C1", "PD:D1"}));
  EXPECT_TRUE(plainFromMarked.empty());
  EXPECT_EQ(deletedFirst, std::vector<std::string>{"none"});
}

}  // namespace
