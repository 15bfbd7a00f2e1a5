// The back end's controllers that the library object reaches through the
// tree it made last, and never through a tree that is gone.
#include <gtest/gtest.h>

#include "velkor/model/Adapter.h"
#include "velkor/raidlib/VelkLib.h"

namespace {

TEST(VelkLibControllers, OnlyFromALiveLastCreatedTree) {
  VelkLib lib;
  EXPECT_EQ(lib.getNumVelkAdapters(), 0u);
  EXPECT_EQ(lib.getVelkAdapter(0), nullptr);

  System* made = lib.newSystem();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<VelkSystem*>(made), nullptr);
  EXPECT_EQ(static_cast<VelkSystem*>(made)->getKestlibOject(), &lib);
  auto* adapter = new Adapter();
  adapter->getAddr2().setAdapterID(0);
  made->addChild(adapter);
  lib.setCurrentSystem(made);
  EXPECT_EQ(lib.getNumVelkAdapters(), 1u);
  EXPECT_EQ(lib.getVelkAdapter(0), adapter);
  EXPECT_EQ(lib.getVelkAdapter(1), nullptr);

  // A new discovery deletes that tree: nothing of it is handed out again.
  lib.getSystemConfig(static_cast<EnumGetSystemConfigType>(kConfigEverything));
  EXPECT_EQ(lib.getNumVelkAdapters(), lib.getNumAdapters());
  EXPECT_EQ(lib.getVelkAdapter(0), nullptr);

  // The temporary tree of a count is deleted at once.
  VelkLib counting;
  unsigned long count = 7;
  counting.getControllerCount(count, true);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(counting.getNumVelkAdapters(), 0u);
  EXPECT_EQ(counting.getVelkAdapter(0), nullptr);
}

TEST(VelkLibControllers, LogDirectoryOfTheSystem) {
  VelkLib lib;
  EXPECT_STREQ(lib.getLogFilePath(), "/var/log/");
  EXPECT_STREQ(getOSLogFilePath(), "/var/log/");
}

}  // namespace
