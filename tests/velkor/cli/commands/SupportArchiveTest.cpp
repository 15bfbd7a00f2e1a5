// SAVESUPPORTARCHIVE's text steps: the event monitor's manual log
// directory and the joined SMART statistics documents.
#include <gtest/gtest.h>

#include <string>

#include "velkor/cli/commands/SupportArchiveCommand.h"

namespace {

using velkor::cli::manualLogPathOf;
using velkor::cli::mergeSmartStats;

TEST(SupportArchive, ManualLogPathOfTheMonitorConfiguration) {
  struct Case {
    const char* file;
    const char* path;
  } cases[] = {
      {"x\nmanualLogPath= /srv/logs\n", "/srv/logs/"},
      // The very first line is never looked at.
      {"manualLogPath= /srv/first\nmanualLogPath= /srv/second\n", "/srv/second/"},
      {"x\n# manualLogPath= /srv/commented\nmanualLogPath= /srv/logs", "/srv/logs/"},
      {"x\nmanualLogPath= none\nmanualLogPath= /srv/later\n", ""},
      {"x\nother= 1\nmanualLogPath /srv/no-equals\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(manualLogPathOf(c.file), c.path) << c.file;
}

TEST(SupportArchive, SmartStatsDocumentsJoinedOnlyWhenWhole) {
  const std::string sata = "<SmartStats><Drive id=\"1\"/>\n</SmartStats>\n";
  const std::string sas = "<SASSmartStats a=\"1\"><Drive id=\"2\"/></SASSmartStats>\n";
  std::string merged;
  ASSERT_TRUE(mergeSmartStats(sata, sas, merged));
  EXPECT_EQ(merged, "<SmartStats><Drive id=\"1\"/>\n<Drive id=\"2\"/></SmartStats>");

  const std::string broken[][2] = {
      {"", sas},                                   // a failed first read
      {"<SmartStats/>", sas},                      // no closing element to cut
      {sata, ""},                                  // a failed second read
      {sata, "<Other><Drive/></Other>\n"},         // not the SAS document
      {sata, "<SASSmartStats><Drive/>"},           // no closing tag
  };
  for (const auto& b : broken) {
    merged = "untouched";
    EXPECT_FALSE(mergeSmartStats(b[0], b[1], merged)) << b[0] << " + " << b[1];
    EXPECT_EQ(merged, "untouched");
  }
}

}  // namespace
