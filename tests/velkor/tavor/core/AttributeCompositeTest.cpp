#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "velkor/tavor/core/AttributeComposite.h"

namespace {

using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;

CompositePtr make(const char* name, const char* value) {
  return CompositePtr(new Core::AttributeComposite(name, Core::AttributeValue(value)));
}

std::vector<std::string> names(const Core::AttributeComposite& n) {
  std::vector<std::string> out;
  for (auto it = n.beginChild(); it != n.endChild(); ++it) out.push_back((*it)->first);
  return out;
}

TEST(AttributeComposite, ChildrenInOrderSharedByCopies) {
  Core::AttributeComposite empty;
  EXPECT_EQ(empty.first, "");
  EXPECT_EQ(empty.second.text(), "");
  EXPECT_TRUE(empty.beginChild() == empty.endChild());

  CompositePtr root = make("ROOT", "r"), a = make("A", "1"), b = make("B", "2");
  root->Receive(a);
  root->Receive(b);
  root->Receive(a);
  EXPECT_EQ(names(*root), (std::vector<std::string>{"A", "B", "A"}));
  root->clear(a);  // only the first entry
  EXPECT_EQ(names(*root), (std::vector<std::string>{"B", "A"}));
  root->clear(make("A", "1"));  // not a child: nothing happens
  EXPECT_EQ(names(*root), (std::vector<std::string>{"B", "A"}));

  Core::AttributeComposite copy(*root);
  a->Receive(make("X", "x"));
  EXPECT_EQ(names(**std::next(copy.beginChild())), (std::vector<std::string>{"X"}));
  copy = copy;
  EXPECT_EQ(names(copy), (std::vector<std::string>{"B", "A"}));
  Core::AttributeComposite assigned("Z", Core::AttributeValue("z"));
  assigned = *a;
  EXPECT_EQ(assigned.first, "A");
  EXPECT_EQ(names(assigned), (std::vector<std::string>{"X"}));
}

}  // namespace
