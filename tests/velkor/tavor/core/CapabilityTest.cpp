#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/CapabilityFinder.h"

namespace {

using Caps = Common::shared_ptr<Core::Capability>;
using Core::Attribute;
using Core::AttributeValue;

Caps cls(const char* name, const char* action = "ATTR_VALUE_ACTION_ABSOLUTE") {
  return Caps(new CapabilityClass(name, "ATTR_VALUE_INSTANCE_TYPE_STRING",
                                  "ATTR_VALUE_CARDINALITY_SINGLE", action,
                                  "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
}
Caps instance(const AttributeValue& value, bool isDefault = false, bool isCurrent = false) {
  return Caps(new CapabilityInstance(value, isDefault, isCurrent));
}

// The reset example: a root, one class, two instances (the first default).
Caps resetTree() {
  Caps root(new Core::Capability);
  Caps type = cls("ATTR_NAME_RESET_CONTROLLER_TYPE");
  type->Subscribe(instance("ATTR_VALUE_RESET_CONTROLLER_TYPE_IOP", true));
  type->Subscribe(instance("ATTR_VALUE_RESET_CONTROLLER_TYPE_FULL"));
  root->Subscribe(type);
  return root;
}

TEST(Capability, AnInstanceTakesItsValueUnderTheClassName) {
  Caps c = cls("ATTR_NAME_MODE");
  Caps x = instance("X");
  EXPECT_EQ(x->getValueFor("ATTR_NAME_CAPABILITY_INSTANCE"), "X");
  c->Subscribe(x);
  EXPECT_EQ(x->getValueFor("ATTR_NAME_MODE"), "X");
  EXPECT_FALSE(x->hasAttribute("ATTR_NAME_CAPABILITY_INSTANCE"));
  // A number becomes its text, and is found by it.
  Caps five = instance(AttributeValue(Common::Any(5)));
  c->Subscribe(five);
  EXPECT_EQ(c->findInstanceAttribute("5").get(), five.get());
  // A second instance of one value replaces the first, at the end.
  Caps again = instance("X");
  c->Subscribe(again);
  ASSERT_EQ(c->size(), 2u);
  EXPECT_EQ(c->beginChild()->get(), five.get());
  EXPECT_EQ(std::next(c->beginChild())->get(), again.get());
  // Roots and instances only append.
  Caps root(new Core::Capability);
  Caps inst = instance("Y");
  root->Subscribe(inst);
  EXPECT_EQ(inst->getValueFor("ATTR_NAME_CAPABILITY_INSTANCE"), "Y");
  root->Unsubscribe(instance("Y"));
  EXPECT_EQ(root->size(), 1u);
}

TEST(Capability, DefaultsAndClassSearch) {
  Caps root = resetTree();
  Caps type = *root->beginChild();
  EXPECT_EQ(type->getDefaultInstanceChild("ATTR_NAME_RESET_CONTROLLER_TYPE"),
            "ATTR_VALUE_RESET_CONTROLLER_TYPE_IOP");
  EXPECT_EQ(cls("ATTR_NAME_OTHER")->getDefaultInstanceChild("ATTR_NAME_OTHER"), "");
  Caps second = cls("ATTR_NAME_RESET_CONTROLLER_TYPE");
  root->Subscribe(second);
  // The class search gives the last of two; the finder the first.
  EXPECT_EQ(root->findChildCapabilityClass("ATTR_NAME_RESET_CONTROLLER_TYPE", false, false).get(),
            second.get());
  Core::CapabilityFinder finder(root);
  EXPECT_EQ(finder.findAttributeName("ATTR_NAME_RESET_CONTROLLER_TYPE").get(), type.get());
  Caps full = root->findClassWithThisInstanceValue("ATTR_NAME_RESET_CONTROLLER_TYPE",
                                                   "ATTR_VALUE_RESET_CONTROLLER_TYPE_FULL", false,
                                                   false);
  EXPECT_FALSE(full);  // the later class has no such instance
}

TEST(Capability, TextFormOfTheResetExample) {
  Caps root = resetTree();
  EXPECT_EQ(root->getCapsTree(0),
            "Class: ATTR_NAME_RESET_CONTROLLER_TYPE \n"
            "   Instance:\t ATTR_VALUE_RESET_CONTROLLER_TYPE_IOP (default)\n"
            "   Instance: ATTR_VALUE_RESET_CONTROLLER_TYPE_FULL\n");
  Caps limited = cls("ATTR_NAME_COUNT");
  faketree::set(*limited, "ATTR_NAME_MINIMUM_VALUE", "1");
  faketree::set(*limited, "ATTR_NAME_MAXIMUM_VALUE", "10");
  EXPECT_EQ(root->getAttrs(limited), "Class: ATTR_NAME_COUNT  [MIN: 1 MAX: 10]");
  Caps bare(new Core::Capability);
  faketree::set(*bare, "ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE");
  EXPECT_EQ(root->getAttrs(bare), "default, not text");
  EXPECT_EQ(bare->getCapsTree(3), "");
}

TEST(Capability, CloneIsDeep) {
  Caps type = *resetTree()->beginChild();
  Caps copy = type->clone();
  EXPECT_EQ(copy->type(), "ATTR_NAME_CAPABILITY_CLASS");
  ASSERT_EQ(copy->size(), 2u);
  EXPECT_NE(copy->beginChild()->get(), type->beginChild()->get());
  EXPECT_EQ((*copy->beginChild())->getValueFor("ATTR_NAME_RESET_CONTROLLER_TYPE"),
            "ATTR_VALUE_RESET_CONTROLLER_TYPE_IOP");
}

TEST(CapabilityFinder, CriteriaCompareAsTextAndReplaceByName) {
  Caps root(new Core::Capability);
  Caps a = instance("A"), b = instance("B");
  faketree::set(*a, "ATTR_NAME_SIZE", "5");
  faketree::set(*b, "ATTR_NAME_SIZE", "5");
  root->Subscribe(a);
  root->Subscribe(b);
  Core::CapabilityFinder none(root);
  EXPECT_EQ(none.find().get(), a.get());
  Core::CapabilityFinder::Nodes found;
  found.push_back(a);
  none.find(found);
  EXPECT_EQ(found.size(), 3u);  // appended after what was there

  Core::CapabilityFinder byValue(root);
  byValue.Add(Attribute("ATTR_NAME_SIZE", AttributeValue(Common::Any(5))));
  EXPECT_EQ(byValue.find().get(), a.get());
  byValue.Add(Attribute("ATTR_NAME_CAPABILITY_INSTANCE", "B"));
  EXPECT_EQ(byValue.find().get(), b.get());
  byValue.Add(Attribute("ATTR_NAME_CAPABILITY_INSTANCE", "C"));
  EXPECT_FALSE(byValue.find());
  Core::CapabilityFinder missing(root);
  missing.Add(Attribute("ATTR_NAME_ABSENT", ""));
  EXPECT_FALSE(missing.find());
  Core::CapabilityFinder empty(Caps(new Core::Capability));
  EXPECT_FALSE(empty.find());
}

TEST(CapabilityFinder, RecursiveSearchGivesPaths) {
  Caps root = resetTree();
  Core::CapabilityFinder finder(root);
  finder.Add(Attribute("ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE"));
  Core::CapabilityFinder::Nodes found;
  Core::CapabilityFinder::Paths paths;
  finder.findRecursive(found, paths);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ((*found.begin())->getValueFor("ATTR_NAME_RESET_CONTROLLER_TYPE"),
            "ATTR_VALUE_RESET_CONTROLLER_TYPE_IOP");
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths.front(),
            "ROOT|ATTR_NAME_RESET_CONTROLLER_TYPE|ATTR_VALUE_RESET_CONTROLLER_TYPE_IOP");
  // One level deep only: a non-matching child contributes its children.
  Core::CapabilityFinder::Nodes shallow;
  finder.findRecursive(shallow);
  EXPECT_EQ(shallow.size(), 2u);
}

}  // namespace
