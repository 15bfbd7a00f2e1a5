#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/DiscoveryHelpers.h"
#include "tests/velkor/tavor/sys/SysFixture.h"
#include "velkor/tavor/sys/Command.h"

using namespace Interface::SysMod::Command;
using testsupport::handle;

namespace {

TEST(ControllerRequests, CanSendSmpOnlyToExpandersOfTunnellingProtocols) {
  const struct {
    const char* type;
    const char* protocol;
    bool expected;
  } cases[] = {{"EXPANDER", "4", true},  {"EXPANDER", "1", true}, {"EXPANDER", "2", true},
               {"EXPANDER", "8", true},  {"EXPANDER", "0", false}, {"EXPANDER", "3", false},
               {"SEP", "1", false}};
  for (const auto& c : cases)
    EXPECT_EQ(CanSendSMPCommand(handle({{20, c.protocol}, {23, c.type}})), c.expected)
        << c.type << " " << c.protocol;
}

TEST(ControllerRequests, PauseAndResumeReachTheAddressedPhy) {
  testsupport::ScriptedMachine m;
  std::vector<uint32_t> returnCodes = {0, 0, 5};
  m.os().nodes["/dev/hbx2ctl"].other = [&](unsigned long, uint8_t* block) {
    const uint32_t code = returnCodes.front();
    returnCodes.erase(returnCodes.begin());
    std::memcpy(block + 8, &code, 4);
    return 0;
  };
  const std::string drive = handle({{4, "/dev/hbx2ctl:CSMIDEVID:3"},
                                    {20, "3"},
                                    {21, "CSMI:2:5000C50012345678"}});
  CSMIRequest pause{true};
  CSMIRequest resume{false};
  EXPECT_TRUE(SendCSMICommand(drive, pause));
  EXPECT_TRUE(SendCSMICommand(drive, resume));
  EXPECT_FALSE(SendCSMICommand(drive, pause));  // the driver refused it
  ASSERT_EQ(m.os().received.size(), 3u);
  EXPECT_EQ(m.os().received[0].request, 0xCC770031u);
  EXPECT_EQ(m.os().received[1].request, 0xCC770032u);
  std::vector<uint8_t> expected(92, 0);
  expected[0] = 3;    // controller number from the node path
  expected[4] = 92;   // length
  expected[12] = 60;  // timeout
  const uint8_t sas[8] = {0x50, 0x00, 0xC5, 0x00, 0x12, 0x34, 0x56, 0x78};
  std::copy(sas, sas + 8, expected.begin() + 20);
  EXPECT_EQ(m.os().received[0].block, expected);

  // An address of another form sends nothing.
  EXPECT_FALSE(SendCSMICommand(handle({{4, "/dev/hbx2ctl:CSMIDEVID:3"}, {21, "CISS:0000000000000000"}}), pause));
  EXPECT_EQ(m.os().received.size(), 3u);
}

TEST(ControllerRequests, RegisterNewDisksAndReset) {
  testsupport::ScriptedMachine m;
  m.os().nodes["/dev/sg3"];
  m.os().nodes["/dev/bsg/3:0:0:0"];
  EXPECT_TRUE(SendRegNewDiskMessage(handle({{4, "/dev/sg3"}, {20, "1"}})));
  EXPECT_FALSE(SendRegNewDiskMessage(handle({{4, "/dev/bsg/3:0:0:0"}, {20, "1"}})));
  EXPECT_FALSE(SendRegNewDiskMessage(handle({{4, "/dev/sg3"}, {20, "2"}})));
  ControllerResetRequest reset{0x5A};
  EXPECT_TRUE(SendControllerResetCommand(handle({{4, "/dev/sg3"}, {20, "1"}}), reset));
  ASSERT_EQ(m.os().received.size(), 2u);
  EXPECT_EQ(m.os().received[0].request, 0x420Eu);
  EXPECT_EQ(m.os().received[1].request, 0x42170u);
  EXPECT_EQ(m.os().received[1].block, std::vector<uint8_t>{0x5A});
}

}  // namespace
