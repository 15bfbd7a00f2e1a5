#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/OutputStream.h"
#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/core/DeviceAssociationOperation.h"
#include "velkor/tavor/core/DeviceFinder.h"

namespace {

using faketree::DevicePtr;
using faketree::Node;
using faketree::set;

DevicePtr node(const char* type, const char* key) {
  return DevicePtr(new Node(type, std::string(type) + ":", key, faketree::newRegistry()));
}

// A device class without a child list.
class Leaf : public Core::Device {
 public:
  Core::OperationReturn performImpl(Core::VisitorDevice&) override { return Core::OperationReturn(); }

 protected:
  std::string toStringImpl() const override { return "LEAF:1"; }
  DevicePtr cloneImpl() const override { return DevicePtr(new Leaf(*this)); }
};

TEST(DeviceNode, ANewDeviceIsDetachedAndEmpty) {
  DevicePtr d = node("C", "1");
  EXPECT_TRUE(d->isValid());
  EXPECT_FALSE(d->hasParent());
  EXPECT_FALSE(d->pParent());
  EXPECT_FALSE(d->getDevicePtr());
  EXPECT_TRUE(d->beginChild() == d->endChild());
  EXPECT_TRUE(d->beginAssociation() == d->endAssociation());
  EXPECT_TRUE(d->beginUnavailableOperationReason() == d->endUnavailableOperationReason());
  Leaf leaf;
  EXPECT_TRUE(leaf.beginChild() == leaf.endChild());
  EXPECT_FALSE(leaf.hasChild(d));
}

TEST(DeviceNode, ReceiveAddsOrMergesByEquality) {
  faketree::Tree tree;
  DevicePtr c = node("C", "1");
  EXPECT_TRUE(tree.rootPtr()->receive(c));
  EXPECT_EQ(c->mutex(), tree.root().mutex());
  EXPECT_EQ(c->getValueFor("ATTR_NAME_UNIQUE_ID"), "C:1");
  set(*c, "ATTR_NAME_KEPT", "k");
  set(*c, "ATTR_NAME_CHANGED", "old");
  DevicePtr again = node("C", "1");
  set(*again, "ATTR_NAME_CHANGED", "new");
  EXPECT_FALSE(tree.rootPtr()->receive(again));
  EXPECT_EQ(std::distance(tree.root().beginChild(), tree.root().endChild()), 1);
  EXPECT_EQ(c->getValueFor("ATTR_NAME_CHANGED"), "new");
  EXPECT_EQ(c->getValueFor("ATTR_NAME_KEPT"), "k");
  EXPECT_FALSE(again->hasParent());
  EXPECT_TRUE(tree.rootPtr()->hasChild(node("C", "1")));

  // A class without a child list refuses, but the newcomer still points at it.
  DevicePtr leaf(new Leaf);
  DevicePtr orphan = node("D", "1");
  EXPECT_FALSE(leaf->receive(orphan));
  EXPECT_TRUE(orphan->hasParent());
  EXPECT_EQ(orphan->getValueFor("ATTR_NAME_UNIQUE_ID"), "D:1");
}

TEST(DeviceNode, ClearDetachesTheSubtreeAndMarksItsDescendants) {
  faketree::Tree tree;
  DevicePtr c1 = tree.add(new Node("C", "C:", "1", faketree::newRegistry()));
  DevicePtr c2 = tree.add(new Node("C", "C:", "2", faketree::newRegistry()));
  DevicePtr d = tree.add(new Node("D", "D:", "1", faketree::newRegistry()), c1);
  DevicePtr p = tree.add(new Node("P", "P:", "1", faketree::newRegistry()), d);
  auto next = tree.rootPtr()->clear(c1);
  EXPECT_EQ(next->get(), c2.get());
  EXPECT_TRUE(c1->isValid());  // its own mark is left as it was
  EXPECT_FALSE(c1->hasParent());
  EXPECT_FALSE(d->isValid());
  EXPECT_FALSE(p->isValid());
  EXPECT_FALSE(d->hasParent());
  // Taken out of the tree, it performs nothing.
  auto* op = new faketree::Operation("OPERATION_WRITE_X", Core::DeviceOperation::WRITE);
  Common::shared_ptr<Core::DeviceOperation> operation(op);
  Core::OperationReturn r = c1->perform(operation);
  EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_DEVICE_DELETED");
  EXPECT_EQ(op->calls, 0);
  EXPECT_TRUE(c2->perform(operation));
  EXPECT_EQ(op->calls, 1);
  // Not a child: nothing changes.
  EXPECT_TRUE(tree.rootPtr()->clear(c1) == tree.root().endChild());
}

TEST(DeviceNode, CloneCopiesTheShapeWithANewMutexAndNoAssociations) {
  faketree::Tree tree;
  DevicePtr c = tree.add(new Node("C", "C:", "1", faketree::newRegistry()));
  DevicePtr d = tree.add(new Node("D", "D:", "1", faketree::newRegistry()), c);
  Core::DeviceAssociationOperation::AddAssociationFor("ASSOCIATION_X", c, d);
  DevicePtr copy = c->clone();
  EXPECT_FALSE(copy->hasParent());
  EXPECT_NE(copy->mutex(), c->mutex());
  EXPECT_FALSE(copy->hasAssociation("ASSOCIATION_X"));
  ASSERT_EQ(std::distance(copy->beginChild(), copy->endChild()), 1);
  DevicePtr dc = *copy->beginChild();
  EXPECT_NE(dc.get(), d.get());
  EXPECT_EQ(dc->toString(), "D:1");
  EXPECT_EQ(dc->mutex(), copy->mutex());
  EXPECT_EQ(dc->pParent().get(), static_cast<Core::Device*>(nullptr));  // the copy's root is not in a tree
  EXPECT_TRUE(dc->hasParent());
}

TEST(DeviceNode, AssociationsByNameAndIdentity) {
  faketree::Tree tree;
  DevicePtr a = tree.add(new Node("A", "A:", "1", faketree::newRegistry()));
  DevicePtr b = tree.add(new Node("B", "B:", "1", faketree::newRegistry()));
  Common::shared_ptr<Core::DeviceAssociation> first(new Core::DeviceAssociation("ASSOCIATION_X"));
  first->receive(b);
  first->receive(b);  // no duplicate test here
  EXPECT_EQ(first->size(), 2u);
  EXPECT_TRUE(a->receive(first));
  Common::shared_ptr<Core::DeviceAssociation> empty(new Core::DeviceAssociation("ASSOCIATION_X"));
  EXPECT_FALSE(a->receive(empty));
  EXPECT_FALSE(a->hasAssociation("ASSOCIATION_X"));  // the old one went too
  EXPECT_FALSE(a->getAssociation("ASSOCIATION_X"));
  a->removeAssociation("ASSOCIATION_NONE");
  EXPECT_TRUE(a->clear(first) == a->endAssociation());

  // Both ways, and never twice.
  Core::DeviceAssociationOperation::AddAssociationFor("ASSOCIATION_Y", a, b);
  Core::DeviceAssociationOperation::AddAssociationFor("ASSOCIATION_Y", a, b);
  EXPECT_EQ(a->getAssociation("ASSOCIATION_Y")->size(), 1u);
}

TEST(DeviceFinder, UpAndDownSkippingInvalidDevices) {
  faketree::Tree tree;
  DevicePtr c = tree.add(new Node("C", "C:", "1", faketree::newRegistry()));
  DevicePtr d1 = tree.add(new Node("D", "D:", "1", faketree::newRegistry()), c);
  DevicePtr d2 = tree.add(new Node("D", "D:", "2", faketree::newRegistry()), c);
  Core::DeviceFinder up(d1);
  up.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"));
  EXPECT_EQ(up.find(Core::DeviceFinder::DIRECTION_UP).get(), tree.rootPtr().get());
  Core::DeviceFinder down(tree.rootPtr());
  down.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "D"));
  Core::DeviceList all;
  down.find(all, Core::DeviceFinder::DIRECTION_DOWN);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.front().get(), d1.get());
  // A device marked deleted is neither tested nor searched through.
  c->Reset();
  tree.rootPtr()->Reset();
  Core::DeviceList none;
  down.find(none, Core::DeviceFinder::DIRECTION_DOWN);
  EXPECT_TRUE(none.empty());
}

TEST(Perform, LogsTheCommandLineAndAFailedResult) {
  auto* log = new Common::OutputStreamToBuffer;
  Common::DebugLogger::RegisterDebugOutputStream(1, Common::shared_ptr<Common::OutputStream>(log));
  faketree::Tree tree;
  auto* op = new faketree::Operation("OPERATION_WRITE_X", Core::DeviceOperation::WRITE);
  Common::shared_ptr<Core::DeviceOperation> operation(op);
  DevicePtr c = tree.add(new Node("C", "C:", "1", faketree::newRegistry()));
  c->perform(operation);
  const std::string ok = log->buffer();
  op->onVisit = [](Core::Device&, faketree::Operation&) {
    return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
  };
  log->Clear();
  c->perform(operation);
  const std::string failed = log->buffer();
  Common::DebugLogger::UnRegisterAllDebugOutputStreams();
  EXPECT_NE(ok.find("Performing Operation:  OPERATION_WRITE_X"), std::string::npos);
  EXPECT_EQ(ok.find(" = "), std::string::npos);
  EXPECT_NE(failed.find("ATTR_NAME_STATUS = ATTR_VALUE_STATUS_FAILURE"), std::string::npos);
  EXPECT_NE(failed.find("ATTR_NAME_UNIQUE_ID = C:1"), std::string::npos);
}

TEST(AttributeSet, MultiValuedAttributesMatchTextElementsOnly) {
  Core::AttributeSource s;
  Core::List<Core::AttributeValue> values;
  values.push_back(Core::AttributeValue("x"));
  values.push_back(Core::AttributeValue(Common::Any(5)));
  s.Receive(Core::Attribute("ATTR_NAME_LIST", Core::AttributeValue(Common::Any(values))));
  set(s, "ATTR_NAME_PLAIN", "x");
  EXPECT_TRUE(s.hasAttributeAndHasValue("ATTR_NAME_LIST", "x"));
  EXPECT_FALSE(s.hasAttributeAndHasValue("ATTR_NAME_LIST", "5"));
  EXPECT_FALSE(s.hasAttributeAndHasValue("ATTR_NAME_PLAIN", "x"));
  EXPECT_FALSE(s.hasAttributeAndHasValue("ATTR_NAME_ABSENT", "x"));
}

}  // namespace
