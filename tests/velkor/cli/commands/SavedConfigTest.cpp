// SAVECONFIG and PLAYCONFIG: how a file name given on the line is resolved,
// and the comment blocks a saved file starts with for the kinds present.
#include <gtest/gtest.h>

#include <string>

#include "velkor/cli/commands/SavedConfigCommands.h"

namespace {

using velkor::cli::resolveSavedFileName;
using velkor::cli::SavedFileKind;

TEST(SavedConfig, FileNamesResolvedAgainstTheDefaults) {
  struct Case {
    const char* given;
    SavedFileKind kind;
    const char* directory;
    const char* path;
    const char* message;
  } cases[] = {
      {"./conf.xml", SavedFileKind::kXml, "/var/log/", "/var/log/saveconfig.xml",
       "Invalid input XML file name, Using the default."},
      {"/srv/cfg/conf.xml", SavedFileKind::kXml, "/srv/cfg", "/srv/cfg/conf.xml", nullptr},
      {"/tmp/", SavedFileKind::kXml, "/tmp/", "/tmp/saveconfig.xml",
       "Input XML file name is not specified, Using the default."},
      {"/tmp/out", SavedFileKind::kXml, "/tmp/out", "/tmp/out/saveconfig.xml",
       "Input XML file name is not specified, Using the default."},
      {"conf", SavedFileKind::kXml, "/var/log/", "/var/log/saveconfig.xml",
       "Input XML file path is not specified, Using the default."},
      {"conf.xml", SavedFileKind::kXml, "/var/log/", "/var/log/conf.xml",
       "Input XML file path is not specified, Using the default."},
      {".log", SavedFileKind::kLog, "/var/log/", "/var/log/saveconfig.xml",
       "Invalid log file name, Using the default."},
      {"/tmp", SavedFileKind::kLog, "/tmp", "/tmp/saveconfig.xml",
       "Log file name is not specified, Using the default."},
      {"mylog", SavedFileKind::kLog, "/var/log/", "/var/log/saveconfig.xml",
       "Invalid log file name and path, Using the default"},
      {"my.log", SavedFileKind::kLog, "/var/log/", "/var/log/my.log",
       "Log file path is not specified, Using the default."},
  };
  for (const Case& c : cases) {
    auto name = resolveSavedFileName(c.given, c.kind, "saveconfig.xml");
    EXPECT_EQ(name.directory, c.directory) << c.given;
    EXPECT_EQ(name.path, c.path) << c.given;
    EXPECT_STREQ(name.message, c.message) << c.given;
  }
}

TEST(SavedConfig, CommentBlocksFollowTheControllerKinds) {
  struct Case {
    bool first;
    bool second;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  } cases[] = {
      {true, false,
       {"User configurable Controller settings", "User configurable Hard Drive  settings",
        "User configurable Logical settings", "alarmState = [1 - Enabled,", "jbod = [true|false]",
        "initMethod = [0 - Build,", "13 - Spanned volume", "1024 - 1M]"},
       {"User configurable Array settings", "consistencyCheckDelay", "bSedDrive", "2048 - 2M",
        "20 - RAID 1 Triple", "sizeUnit"}},
      {false, true,
       {"consistencyCheckDelay = [0-30 (Time in seconds)]", "bSedDrive = [true|false]",
        "20 - RAID 1 Triple", "4096 - 4M]", "sizeUnit", "User configurable Array settings",
        "spareRebuildMode = [ Dedicated , Autoreplace ]\n -->\n"},
       {"alarmState", "initMethod", "13 - Spanned volume", "jbod"}},
      {true, true,
       {"alarmState", "consistencyCheckDelay", "13 - Spanned volume", "20 - RAID 1 Triple",
        "initMethod", "attachedLD", "spareRebuildMode"},
       {}},
  };
  for (const Case& c : cases) {
    const std::string text = velkor::cli::savedConfigComments(c.first, c.second);
    EXPECT_EQ(text.rfind("<!--    ====", 0), 0u);
    for (const char* p : c.present) EXPECT_NE(text.find(p), std::string::npos) << p;
    for (const char* a : c.absent) EXPECT_EQ(text.find(a), std::string::npos) << a;
  }
  EXPECT_EQ(velkor::cli::savedConfigComments(false, false), "");
}

}  // namespace
