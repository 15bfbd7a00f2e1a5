// GETSMARTSTATS: its words, the two queries, and the result that reaches
// the front end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InfoFixture.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/SmartStatsCommand.h"

namespace velkor::cli::infotest {
namespace {

InfoSystem::Build tree() {
  return [](InfoSystem& s, Ret&) { buildStandard(s, false); };
}

class GetSmartStatsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetGlobals(); }
  InfoController& controller() { return *static_cast<InfoController*>(lib_.controller()); }
  InfoLibrary lib_{tree()};
};

TEST_F(GetSmartStatsTest, Words) {
  struct Case {
    std::vector<std::string> words;
    int load;
  } cases[] = {{{"1"}, 0},         {{"1", "forcespinup", "TABULAR"}, 0},
               {{"1", "verbose"}, 3}, {{"1", "tabular", "x"}, 3},
               {{"2"}, 6},          {{"x"}, 6},
               {{}, 3}};
  for (const Case& c : cases) {
    GetSmartStats command;
    EXPECT_EQ(runCommand(command, lib_, c.words).load, c.load) << c.words.size();
  }
}

TEST_F(GetSmartStatsTest, PrintsBothDocumentsAndKeepsTheFirstFailure) {
  struct Case {
    const char* name;
    int sata, sas, reported;
  } cases[] = {
      {"both succeed", 0, 0, 0},
      {"SATA fails, SAS succeeds", Ret::kApiFailure, 0, Ret::kApiFailure},
      {"SATA succeeds, SAS fails", 0, Ret::kNotSupported, Ret::kNotSupported},
      {"both fail", Ret::kApiFailure, Ret::kNotSupported, Ret::kApiFailure},
  };
  for (const Case& c : cases) {
    controller().sataAnswer = Ret(c.sata);
    controller().sasAnswer = Ret(c.sas);
    GetSmartStats command;
    RunResult r = runCommand(command, lib_, {"1"});
    EXPECT_EQ(r.result, kResultLibraryFailure) << c.name;
    EXPECT_EQ(returnCodes.GetReturnCode(), c.reported) << c.name;
    EXPECT_EQ(r.out,
              "\nSMART STATS FOR SATA:\n---------------------\n\n<SATA/>\n"
              "\nSMART STATS FOR SAS:\n--------------------\n\n<SAS/>\n")
        << c.name;
  }
}

TEST_F(GetSmartStatsTest, SmartPollNoticeAndSpinUp) {
  controller().setFeature(featSmartPoll, 1);
  controller().smartPoll(3);
  const std::string notice =
      "\nTo read SMART statistics from Raw drives when SMART poll is disabled\nuse "
      "'forcespinup' command line option.\n";
  GetSmartStats plain;
  RunResult r = runCommand(plain, lib_, {"1"});
  EXPECT_EQ(r.out.rfind(notice, 0), 0u) << r.out;
  GetSmartStats forced;
  r = runCommand(forced, lib_, {"1", "FORCESPINUP"});
  EXPECT_EQ(r.out.find("SMART poll"), std::string::npos);
  EXPECT_EQ(controller().forced, (std::vector<bool>{false, false, true, true}));
  controller().smartPoll(1);
  GetSmartStats polling;
  EXPECT_EQ(runCommand(polling, lib_, {"1"}).out.find("SMART poll"), std::string::npos);
}

}  // namespace
}  // namespace velkor::cli::infotest
