#include <gtest/gtest.h>

#include "tests/support/Golden.h"
#include "tests/tolmar/cli/FrontEndFixture.h"
#include "tolmar/cli/BuildProfile.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/cli/HelpTable.h"

namespace tolmar::testing {
namespace {

class HelpTest : public FrontEndTest {
 protected:
  void TearDown() override {
    buildProfile() = BuildProfile();
    FrontEndTest::TearDown();
  }
  // Runs help with the tags (and plain option keys) and returns the text.
  static std::string help(std::vector<unsigned> tags, std::vector<uint16_t> keys, int32_t* result) {
    auto command = std::make_unique<CmdObject>();
    command->setVerb(135);
    command->setCommandId(1);
    for (unsigned tag : tags) command->addOption(753, std::to_string(tag));
    for (uint16_t key : keys) command->addOption(key, "");
    HelpCp processor;
    CpController cp(nullptr, nullptr);
    ::testing::internal::CaptureStdout();
    *result = processor.process(&cp, command.get());
    return ::testing::internal::GetCapturedStdout();
  }
  static void registerAllIds() {
    for (uint16_t id = 1; id <= 254; ++id) CpSubRegistry::getInstance().add(id, &HelpCp::create);
  }
};

TEST_F(HelpTest, TheTableHasItsRowsInOrder) {
  ASSERT_EQ(kHelpRowCount, 937u);
  EXPECT_STREQ(kHelpRows[0].text, "%s -v \n%s [verbose] -h| -help| ? \n");
  for (size_t i = 0; i < 467; ++i) EXPECT_EQ(kHelpRows[i].tags.back(), 755u) << i;
  for (size_t i = 467; i < 936; ++i) EXPECT_EQ(kHelpRows[i].tags.back(), 754u) << i;
  EXPECT_EQ(std::vector<unsigned>(kHelpRows[936].tags.begin(), kHelpRows[936].tags.end()),
            (std::vector<unsigned>{134, 165, 156, 755, 754}));
}

TEST_F(HelpTest, GeneralHelpAfterTheBanner) {
  int32_t result = 0;
  std::string out = help({}, {756}, &result);
  EXPECT_EQ(result, -1);
  EXPECT_GOLDEN(out, "tolmar/cli/general_help.txt");
}

TEST_F(HelpTest, VersionPrintsTheBannerAlone) {
  int32_t result = 1;
  std::string out = help({}, {120}, &result);
  EXPECT_EQ(result, 0);
  EXPECT_GOLDEN(out, "tolmar/cli/version.txt");
}

TEST_F(HelpTest, UsageRowsOfRegisteredCommands) {
  registerAllIds();
  int32_t result = 1;
  std::string out = help({755}, {}, &result);
  EXPECT_EQ(result, 0);
  EXPECT_GOLDEN(out, "tolmar/cli/help_all_registered.txt");
  // Row 1 first (both names replaced), the closing note last.
  EXPECT_NE(out.find("brevik -v \nbrevik [verbose] -h| -help| ? \n"), std::string::npos);
  EXPECT_EQ(out.rfind("'brevik show nolog'\n\n"), out.size() - 21);
}

TEST_F(HelpTest, RowsOfUnregisteredCommandsAreHidden) {
  CpSubRegistry::getInstance().add(1, &HelpCp::create);
  int32_t result = 1;
  std::string out = help({791, 759, 755}, {}, &result);
  // Rows that need a command processor disappear with it.
  EXPECT_EQ(out.find("brevik /cx show security spdm"), std::string::npos);
  EXPECT_NE(out.find("brevik /cx show events"), std::string::npos);
  registerAllIds();
  std::string full = help({791, 759, 755}, {}, &result);
  EXPECT_NE(full.find("brevik /cx show security spdm"), std::string::npos);
  EXPECT_EQ(full.find("%s"), std::string::npos);
}

TEST_F(HelpTest, ASingleMatchShowsTheDetailedDescription) {
  registerAllIds();
  int32_t result = 1;
  std::string out = help({791, 759, 405, 755}, {}, &result);
  EXPECT_EQ(result, 0);
  EXPECT_GOLDEN(out, "tolmar/cli/help_termlog.txt");
}

TEST_F(HelpTest, NoMatchPrintsTheMessageAndTheGeneralHelp) {
  int32_t result = 0;
  std::string out = help({9999, 755}, {}, &result);
  EXPECT_EQ(result, -1);
  EXPECT_NE(out.find("\nCould not find help for the given combination of commands\n\n"
                     "help - lists all the commands"),
            std::string::npos);
}

TEST_F(HelpTest, HiddenRowsFollowTheProfile) {
  registerAllIds();
  HelpRow plain{{755}, "", 0, 0};
  HelpRow everyEdition{{755}, "", 2, 255};
  HelpRow editionTwo{{755}, "", 2, 2};
  HelpRow unregistered{{755}, "", 254, 0};
  EXPECT_FALSE(HelpCp::isHidden(plain));
  EXPECT_FALSE(HelpCp::isHidden(everyEdition));
  EXPECT_TRUE(HelpCp::isHidden(editionTwo));
  CpSubRegistry::getInstance().clear();
  EXPECT_TRUE(HelpCp::isHidden(unregistered));
  registerAllIds();
  buildProfile().mode = 2;  // only code 2 allowed: the other edition
  EXPECT_FALSE(HelpCp::isHidden(editionTwo));
  EXPECT_EQ(displayName(true), "Tolmar");

  EXPECT_TRUE(HelpCp::matches(plain, {}));
  EXPECT_TRUE(HelpCp::matches(plain, {559}));
  EXPECT_TRUE(HelpCp::matches(plain, {559, 755}));
  EXPECT_FALSE(HelpCp::matches(plain, {754}));
}

TEST(BuildProfileTest, AllowsCodesByMode) {
  struct Case {
    uint8_t mode;
    uint8_t code;
    bool allowed;
  };
  const Case cases[] = {{1, 0, true},  {1, 255, true}, {2, 2, true},
                        {2, 1, false}, {3, 2, false},  {3, 1, true}};
  for (const Case& c : cases) {
    buildProfile().mode = c.mode;
    EXPECT_EQ(isBuildIdAllowed(c.code), c.allowed) << int(c.mode) << "/" << int(c.code);
  }
  // A list without its end marker is read for its 24 entries.
  buildProfile().ids.fill(9);
  buildProfile().mode = 2;
  EXPECT_TRUE(isBuildIdAllowed(9));
  EXPECT_FALSE(isBuildIdAllowed(2));
  buildProfile() = BuildProfile();
}

}  // namespace
}  // namespace tolmar::testing

namespace tolmar::testing {
namespace {

class HelpCountTest : public FrontEndTest {};

// The number of rows each typical request prints with every command id
// served and the compiled profile (closing note included where it matches).
TEST_F(HelpCountTest, TypicalRequestsPrintTheirRowCounts) {
  for (uint16_t id = 1; id <= 254; ++id) CpSubRegistry::getInstance().add(id, &HelpCp::create);
  struct Case {
    const char* name;
    std::vector<unsigned> request;
    size_t rows;
  };
  const std::vector<Case> cases = {
      {"help", {755}, 427 + 1},
      {"verbose help", {754}, 428 + 1},
      {"/cx show help", {791, 759, 755}, 102},
      {"/cx show events help", {791, 759, 689, 755}, 2},
      {"/cx show termlog help", {791, 759, 405, 755}, 1},
      {"it help", {752, 755}, 90},
      {"asterisk", {559, 755}, 427 + 1},
  };
  for (const Case& c : cases) {
    size_t rows = 0;
    for (size_t i = 0; i < kHelpRowCount; ++i) {
      if (!HelpCp::isHidden(kHelpRows[i]) && HelpCp::matches(kHelpRows[i], c.request)) ++rows;
    }
    EXPECT_EQ(rows, c.rows) << c.name;
  }
}

}  // namespace
}  // namespace tolmar::testing
