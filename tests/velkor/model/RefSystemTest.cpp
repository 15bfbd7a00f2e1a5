#include <gtest/gtest.h>

#include "tests/velkor/model/TestTree.h"
#include "velkor/model/RefSystem.h"

using testsupport::NamedNode;
using testsupport::TestSystem;

int TestSystem::destroyed = 0;

namespace {

TestSystem* newTreeWithChildren() {
  auto* system = new TestSystem;
  auto* controller = new NamedNode({"Node"}, testsupport::addrOf(0));
  system->addChild(controller);
  controller->addChild(new NamedNode({"Channel"}, testsupport::addrOf(0, 1)));
  return system;
}

}  // namespace

TEST(RefSystemTest, LastHolderFreesTheTree) {
  const uint64_t liveBefore = globalRaidObjectCounter;
  TestSystem::destroyed = 0;
  TestSystem* system = newTreeWithChildren();
  {
    RefSystem first(system);
    EXPECT_EQ(system->refCount, 1u);
    {
      RefSystem second(first);
      EXPECT_EQ(system->refCount, 2u);
    }
    EXPECT_EQ(system->refCount, 1u);
    EXPECT_EQ(TestSystem::destroyed, 0);
  }
  EXPECT_EQ(TestSystem::destroyed, 1);
  EXPECT_EQ(globalRaidObjectCounter, liveBefore);  // the children went too
}

TEST(RefSystemTest, SetAndRelease) {
  TestSystem::destroyed = 0;
  TestSystem* a = newTreeWithChildren();
  TestSystem* b = new TestSystem;
  RefSystem holder(a);
  holder.Set(a);  // already held: no second count
  EXPECT_EQ(a->refCount, 1u);
  holder.Set(holder);
  EXPECT_EQ(a->refCount, 1u);
  holder.Set(b);  // lets a go: it was the last holder
  EXPECT_EQ(TestSystem::destroyed, 1);
  EXPECT_EQ(holder.get(), b);
  EXPECT_EQ(b->refCount, 1u);
  holder.Release();
  EXPECT_EQ(holder.get(), nullptr);
  EXPECT_EQ(TestSystem::destroyed, 2);
  holder.Release();  // empty: nothing
  RefSystem empty;
  empty.Set(static_cast<System*>(nullptr));
  EXPECT_EQ(empty.get(), nullptr);
}
