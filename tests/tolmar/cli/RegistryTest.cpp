#include <gtest/gtest.h>

#include "tests/tolmar/cli/FrontEndFixture.h"
#include "tolmar/cli/CpController.h"

namespace tolmar::testing {
namespace {

class Tagged : public MWCliRootCp {
 public:
  Tagged(uint16_t kind, int tag) : MWCliRootCp(kind), tag(tag) {}
  int tag;
};

template <int Tag, uint16_t... Kinds>
std::unique_ptr<CommandProcessor> makeTagged(uint16_t kind) {
  for (uint16_t k : {Kinds...}) {
    if (k == kind) return std::make_unique<Tagged>(kind, Tag);
  }
  return nullptr;
}

using RegistryTest = FrontEndTest;

int tagOf(const std::unique_ptr<CommandProcessor>& p) {
  auto* t = dynamic_cast<Tagged*>(p.get());
  return t == nullptr ? -1 : t->tag;
}

TEST_F(RegistryTest, TheFirstAcceptingFactoryWins) {
  CpSubRegistry& sub = CpSubRegistry::getInstance();
  sub.add(20, &makeTagged<1, 15, 16>);  // a stop processor for HBA controllers
  sub.add(20, &makeTagged<2, 15, 16>);  // a locate processor registered later
  sub.add(20, &makeTagged<3, 7>);       // the RAID one
  CmdObject command;
  command.setCommandId(20);
  ITCpController hba(nullptr, nullptr);
  TarskSasHwrCpController raid(nullptr, nullptr);
  CpController none(nullptr, nullptr);
  EXPECT_EQ(tagOf(sub.find(&hba, &command)), 1);
  EXPECT_EQ(tagOf(sub.find(&raid, &command)), 3);
  EXPECT_EQ(tagOf(sub.find(&none, &command)), -1);
  command.setCommandId(21);
  EXPECT_EQ(tagOf(sub.find(&hba, &command)), -1);
}

TEST_F(RegistryTest, SlotLimitsAreReported) {
  CpSubRegistry& sub = CpSubRegistry::getInstance();
  ::testing::internal::CaptureStdout();
  for (int i = 0; i < 5; ++i) sub.add(30, &makeTagged<1, 7>);
  sub.add(255, &makeTagged<1, 7>);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "Count 4 exceeded for token id 30\nTokenID 255 exceeded MAX_FIRST_OPTION_TOKENS\n");
  EXPECT_EQ(sub.countOf(30), 4u);
  EXPECT_TRUE(sub.isEmpty(255));

  CpRegistry& root = CpRegistry::getInstance();
  ::testing::internal::CaptureStdout();
  for (int i = 0; i < 21; ++i) root.add(131, &makeTagged<1, 0>);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Count 20 exceeded for token id 131\n");
  EXPECT_EQ(root.countOf(131), 20u);
}

TEST_F(RegistryTest, RootLookupIgnoresTheControllerKind) {
  CpRegistry::getInstance().add(960, &MWCliRootCp::create);
  CmdObject command;
  command.setVerb(960);
  ITCpController hba(nullptr, nullptr);
  EXPECT_NE(CpRegistry::getInstance().find(&hba, &command), nullptr);
  command.setVerb(1010);
  EXPECT_EQ(CpRegistry::getInstance().find(&hba, &command), nullptr);
  command.setVerb(0xFFFF);
  EXPECT_EQ(CpRegistry::getInstance().find(&hba, &command), nullptr);
}

TEST_F(RegistryTest, ControllerObjectKinds) {
  TarskSasHwrCpController raid(nullptr, nullptr);
  ITCpController hba(nullptr, nullptr);
  CpController none(nullptr, nullptr);
  EXPECT_EQ(raid.kindCode(), 7);
  EXPECT_EQ(hba.kindCode(), 15);
  EXPECT_EQ(none.kindCode(), 0);
  EXPECT_TRUE(none.isProcessorComplete());
}

}  // namespace
}  // namespace tolmar::testing
