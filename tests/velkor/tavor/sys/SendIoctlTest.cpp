#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "platform/Os.h"
#include "tests/velkor/tavor/sys/SysFixture.h"
#include "velkor/tavor/sys/OpenDeviceNode.h"
#include "velkor/tavor/sys/SendIOCTL.h"

using namespace Core::SysMod;

namespace {

struct RetryCase {
  const char* name;
  std::vector<int> errnos;  // failures before the driver answers
  uint64_t tries;
  int request;
  bool result;
  uint32_t error;
  std::vector<unsigned> sleeps;  // seconds on the virtual clock
  std::size_t attempts;
};

const RetryCase kCases[] = {
    {"busy three times then success", {EBUSY, EBUSY, EBUSY}, 10, 0x42170, true, 0, {1, 2, 4}, 4},
    {"busy ten times",
     std::vector<int>(10, EBUSY), 10, 0x42170, false, EBUSY, {1, 2, 4, 8, 10, 10, 10, 10, 10}, 10},
    {"again ten times",
     std::vector<int>(12, EAGAIN), 10, 0x42170, false, EAGAIN, {1, 2, 4, 8, 10, 10, 10, 10, 10}, 10},
    {"invalid argument at once", {EINVAL}, 10, 0x42170, false, EINVAL, {}, 1},
    {"one try", {EBUSY}, 1, 0x42170, false, EBUSY, {}, 1},
    {"zero tries still tries once", {EBUSY}, 0, 0x42170, false, EBUSY, {}, 1},
};

class SendIoctlRetry : public ::testing::TestWithParam<RetryCase> {};

TEST_P(SendIoctlRetry, PausesOnTheVirtualClock) {
  const RetryCase& c = GetParam();
  testsupport::ScriptedMachine m;
  m.os().nodes["/dev/sg3"].errnos.assign(c.errnos.begin(), c.errnos.end());
  OpenDeviceNode node(std::string("/dev/sg3"), false);
  ASSERT_TRUE(node.isOpen());
  uint8_t argument = 0;
  uint32_t error = 12345;
  const time_t before = platform::os().time(nullptr);
  EXPECT_EQ(SendIOCTL(node.fd, c.request, &argument, error, c.tries), c.result);
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(m.os().sleeps, c.sleeps);
  EXPECT_EQ(m.os().received.size(), c.attempts);
  unsigned total = 0;
  for (unsigned s : c.sleeps) total += s;
  EXPECT_GE(platform::os().time(nullptr) - before, static_cast<time_t>(total));
}

INSTANTIATE_TEST_SUITE_P(Table, SendIoctlRetry, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(OpenDeviceNode, MissingNodeKeepsTheErrno) {
  testsupport::ScriptedMachine m;
  OpenDeviceNode node(std::string("/dev/sg9"), false);
  EXPECT_FALSE(node.isOpen());
  EXPECT_EQ(node.lastError, ENOENT);
}

TEST(OpenDeviceNode, CsmiControllerNumberIsCutFromThePath) {
  testsupport::ScriptedMachine m;
  m.os().nodes["/dev/hbx2ctl"];
  OpenDeviceNode node(std::string("/dev/hbx2ctl:CSMIDEVID:12"), false);
  EXPECT_TRUE(node.isOpen());
  EXPECT_EQ(node.csmiControllerNumber, 12);
  OpenDeviceNode plain(std::string("/dev/hbx2ctl"), false);
  EXPECT_EQ(plain.csmiControllerNumber, -1);
  OpenDeviceNode bsg(std::string("/dev/bsg/3:0:0:0"), false);
  EXPECT_TRUE(bsg.isBsg);
}

}  // namespace
