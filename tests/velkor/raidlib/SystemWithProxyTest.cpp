// A discovery whose controllers go to a tree the caller holds.
#include <gtest/gtest.h>

#include "tests/velkor/raidlib/TestLibrary.h"

namespace {

using raidlibtest::FixtureSystem;
using raidlibtest::TestLibrary;

class ProxyHolder : public System {
 public:
  ProxyHolder() : System(KESTLIB_TYPE_VELK) {}
  ~ProxyHolder() override { deleteAllChildren(); }
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {}
  int getControllerCount(Kestlib*, Ret&, bool) override { return 0; }
};

TEST(SystemWithProxy, ControllersGoToTheProxy) {
  TestLibrary lib;
  lib.factory = [] { return new FixtureSystem(2); };
  ProxyHolder proxy;
  Ret r = lib.getSystemConfigWithProxy(&proxy, &lib);
  EXPECT_EQ(r.GetReturnCode(), 0);
  EXPECT_EQ(proxy.getNumAdapters(), 2u);
  ASSERT_NE(lib.getCurrentSystem(), nullptr) << "the new tree became current";
  EXPECT_EQ(lib.getNumAdapters(), 0u) << "its children went to the proxy";
  EXPECT_EQ(proxy.getAdapter(1)->getAddr().getAdapterID(), 1u);
}

TEST(SystemWithProxy, FailuresKeepTheCurrentTree) {
  TestLibrary lib;
  lib.factory = [] { return new FixtureSystem(1); };
  lib.getSystemConfig(static_cast<EnumGetSystemConfigType>(kConfigEverything));
  System* before = lib.getCurrentSystem();
  ProxyHolder proxy;
  lib.factory = [] { return nullptr; };
  EXPECT_EQ(lib.getSystemConfigWithProxy(&proxy, &lib).GetReturnCode(), -3);
  lib.factory = []() -> System* { throw std::bad_alloc(); };
  EXPECT_EQ(lib.getSystemConfigWithProxy(&proxy, &lib).GetReturnCode(), -3);
  lib.factory = [] { return new FixtureSystem(1, -1, true); };
  EXPECT_EQ(lib.getSystemConfigWithProxy(&proxy, &lib).GetReturnCode(), -13);
  EXPECT_EQ(lib.getCurrentSystem(), before);
  EXPECT_EQ(lib.getNumAdapters(), 1u);
  EXPECT_EQ(proxy.getNumAdapters(), 0u);
}

}  // namespace
