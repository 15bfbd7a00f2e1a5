// TestOs is the velkor tests' older name for the one fake Os: it keeps its
// constructor (a private root) and its knobs.
#include <gtest/gtest.h>

#include "platform/Os.h"
#include "tests/support/TempDir.h"
#include "tests/velkor/support/TestOs.h"

TEST(TestOsAlias, RootedFakeOsWithTheVirtualClock) {
  testsupport::TempDir dir;
  testsupport::ScopedTestOs seam(dir.path().string());
  testsupport::TestOs& os = seam.os();
  EXPECT_EQ(&platform::os(), &os);
  EXPECT_EQ(os.map("/tmp/x.log"), dir.path().string() + "/tmp/x.log");
  EXPECT_EQ(os.map("/etc/passwd"), "/etc/passwd");
  EXPECT_EQ(platform::os().time(nullptr), 1767225600);
  platform::os().usleep(1500);
  EXPECT_EQ(os.sleptMicros, 1500);
  EXPECT_EQ(platform::os().getpid(), 4242);
}
