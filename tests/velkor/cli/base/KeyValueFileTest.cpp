#include "velkor/cli/base/KeyValueFile.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/FakeOs.h"
#include "tests/support/TempDir.h"
#include "velkor/cli/base/Globals.h"

namespace velkor::cli {
namespace {

using testsupport::FakeOs;
using testsupport::ScopedFakeOs;

TEST(KeyValueFile, ReadingCommentsRedefinitionAndCase) {
  testsupport::TempDir dir;
  auto path =
      dir.write("p.cfg", "# comment\n/ also a comment\nAlpha 1 extra\nbeta 2\nALPHA 3\nlonely\n");
  fileconfig_t cfg;
  ASSERT_EQ(config_init(path.c_str(), &cfg), 1);
  ASSERT_EQ(cfg.items.size(), 3u);
  EXPECT_EQ(cfg.items[0].key, "beta");
  EXPECT_EQ(cfg.items[1].key, "ALPHA");
  EXPECT_EQ(cfg.items[2].key, "lonely");
  EXPECT_STREQ(config_read("alpha", &cfg), "3");
  EXPECT_STREQ(config_read("LONELY", &cfg), "");
  EXPECT_EQ(config_read("gamma", &cfg), nullptr);
  EXPECT_EQ(config_init(nullptr, &cfg), 0);
  fileconfig_t missing;
  EXPECT_EQ(config_init((dir.path() / "none").c_str(), &missing), 1);
  EXPECT_TRUE(missing.items.empty());
}

TEST(KeyValueFile, OverwriteReplacesOnceThenAppends) {
  testsupport::TempDir dir;
  auto path = dir.write("Controller_1_PerformanceMode.cfg", "old content\n");
  resetGlobals();
  prompt = 0;  // noprompt: the existing file is replaced without a question
  ScopedFakeOs os(FakeOs::scriptedTerminal(false, false, ""));
  fileconfig_t cfg;
  config_init(path.c_str(), &cfg);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(config_overwrite("Performance Mode", "Dynamic", &cfg, true), 1);
  EXPECT_EQ(config_overwrite("key", "value", &cfg, false), 1);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\n " + path.string() + " file exists.");
  EXPECT_EQ(testsupport::readFile(path), "# Performance Mode" + std::string(28, ' ') +
                                             " Dynamic\n" + "key" + std::string(43, ' ') +
                                             " value\n");
  resetGlobals();
}

TEST(KeyValueFile, DeclinedOverwriteLeavesTheFile) {
  testsupport::TempDir dir;
  auto path = dir.write("p.cfg", "keep me\n");
  resetGlobals();
  ScopedFakeOs os(FakeOs::scriptedTerminal(true, true, "\n"));
  fileconfig_t cfg;
  config_init(path.c_str(), &cfg);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(config_overwrite("k", "v", &cfg, false), 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(testsupport::readFile(path), "keep me\n");
  resetGlobals();
}

TEST(KeyValueFile, WriteCreatesThenReplacesPairs) {
  testsupport::TempDir dir;
  fileconfig_t cfg;
  std::string path = (dir.path() / "kv.cfg").string();
  config_init(path.c_str(), &cfg);
  EXPECT_EQ(config_write("rate", "5", &cfg), 1);
  EXPECT_EQ(testsupport::readFile(path), "   rate" + std::string(39, ' ') + "=5;\n");
  EXPECT_EQ(config_write("mode", "2", &cfg), 1);
  EXPECT_EQ(config_write("RATE", "7", &cfg), 1);
  std::string text = testsupport::readFile(path);
  EXPECT_EQ(text, "   mode" + std::string(39, ' ') + "=2;\n" + "   RATE" + std::string(39, ' ') +
                      "=7;\n");
  fileconfig_t bad;
  config_init((dir.path() / "no/such/dir/x.cfg").c_str(), &bad);
  EXPECT_EQ(config_write("k", "v", &bad), 0);
}

}  // namespace
}  // namespace velkor::cli

namespace velkor::cli {
namespace {

TEST(KeyValueFile, RewrittenFileReadsBackTheSamePairs) {
  testsupport::TempDir dir;
  std::string path = (dir.path() / "kv.cfg").string();
  std::string longKey(45, 'k');
  for (int round = 0; round < 3; ++round) {
    fileconfig_t cfg;
    config_init(path.c_str(), &cfg);
    ASSERT_EQ(config_write("rate", "5", &cfg), 1);
    ASSERT_EQ(config_write(longKey.c_str(), "9", &cfg), 1);
  }
  fileconfig_t check;
  config_init(path.c_str(), &check);
  ASSERT_EQ(check.items.size(), 2u);
  EXPECT_STREQ(config_read("rate", &check), "5");
  EXPECT_STREQ(config_read(longKey.substr(0, 43).c_str(), &check), "9");
}

}  // namespace
}  // namespace velkor::cli
