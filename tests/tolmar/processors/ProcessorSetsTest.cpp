#include "tolmar/processors/ProcessorSets.h"

#include <gtest/gtest.h>

#include <string>

#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/cli/Registry.h"

namespace tolmar {
namespace {

TEST(ProcessorSetsTest, SetsHoldTheirClassesInRegistrationOrder) {
  const auto& raid = raidProcessorSet();
  const auto& it = itProcessorSet();
  ASSERT_EQ(raid.size(), 70u);
  ASSERT_EQ(it.size(), 26u);
  EXPECT_STREQ(raid[0].name, "SwEvtCp");
  EXPECT_STREQ(raid[4].name, "MWCliRootCp");
  EXPECT_STREQ(raid[31].name, "HelpCp");
  EXPECT_STREQ(raid[69].name, "SpdmSecurityCp");
  EXPECT_STREQ(it[1].name, "MWCliRootCp");
  EXPECT_STREQ(it[20].name, "HelpCp");
  EXPECT_STREQ(it[25].name, "ITDiagBuf");
  EXPECT_EQ(raid[4].ids.size(), 29u);
}

// Registration happens once per set; a class that is not built leaves its
// command ids empty, so they are answered as unsupported.
TEST(ProcessorSetsTest, RegistersTheBuiltProcessorsOnce) {
  CpRegistry::getInstance().clear();
  CpSubRegistry::getInstance().clear();
  installProcessorSets();
  registerRaidCommandProcessors();
  registerRaidCommandProcessors();
  registerItCommandProcessors();
  EXPECT_EQ(CpRegistry::getInstance().countOf(131), 2u);  // one root entry per set
  EXPECT_EQ(CpSubRegistry::getInstance().countOf(1), 2u);
  EXPECT_EQ(CpSubRegistry::getInstance().countOf(12), 1u);  // the RAID controller show
  EXPECT_EQ(CpSubRegistry::getInstance().countOf(47), 1u);  // the RAID controller show-all
  EXPECT_EQ(CpSubRegistry::getInstance().countOf(14), 2u);  // the system show, in both sets
  EXPECT_TRUE(CpSubRegistry::getInstance().isEmpty(27));    // set properties: not built yet

  CmdObject help;
  help.setVerb(135);
  help.setCommandId(1);
  ITCpController hba(nullptr, nullptr);
  EXPECT_NE(CpRegistry::getInstance().find(&hba, &help), nullptr);
  EXPECT_NE(CpSubRegistry::getInstance().find(&hba, &help), nullptr);
  processorSets() = ProcessorSets();
}

}  // namespace
}  // namespace tolmar
