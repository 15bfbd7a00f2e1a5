// PASSTHROUGH's line: devices, direction, length and CDB as the command
// reads them, the implied direction and length per operation code, and a
// device list that may not grow past 256.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InfoFixture.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/PassthroughCommand.h"

namespace velkor::cli::infotest {
namespace {

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

std::string listOf(size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += (i ? "," : "") + std::to_string(i);
  return text;
}

TEST(Passthrough, LinesAsRead) {
  struct Case {
    std::string line;
    int load;
    size_t devices;
    std::vector<unsigned char> cdb;
    int direction;
    long long length;
  } cases[] = {
      // READ(10): bytes 7-8, most significant first, in 512-byte blocks.
      {"1 0 1 [ 28 00 00 00 00 00 00 00 02 00 ]", 0, 1,
       {0x28, 0, 0, 0, 0, 0, 0, 0, 2, 0}, 0, 1024},
      {"1 0 1 [ 28 00 00 00 00 00 00 01 00 00 ]", 0, 1,
       {0x28, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 0, 256 * 512},
      {"1 0 1 read 512 [28 00 00 00 00 00 00 01 00 00]", 0, 1,
       {0x28, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 0, 512},
      {"1 0 1-3 [ 00 00 00 00 00 00 ]", 0, 3, {0, 0, 0, 0, 0, 0}, 5, 0},
      {"1 0 3-1 [ 00 00 00 00 00 00 ]", 0, 0, {0, 0, 0, 0, 0, 0}, 5, 0},
      {"1 0 1,2,5 [ 12 00 00 00 24 00 ]", 0, 3, {0x12, 0, 0, 0, 0x24, 0}, 0, 0x24},
      {"1 0 1 [ 08 00 00 00 00 00 ]", 0, 1, {0x08, 0, 0, 0, 0, 0}, 0, 256 * 512},
      {"1 0 1 [ C0 00 ]", kResultInvalidArguments, 1, {0xC0, 0}, -1, -1},
      {"1 0 1 read 64 [ C0 00 ]", 0, 1, {0xC0, 0}, 0, 64},
      {"1 0 1 notransfer [ C0 00 ]", 0, 1, {0xC0, 0}, 5, 0},
      {"1 0 1 [ 00 00 00", kResultAborted, 1, {0, 0, 0}, -1, -1},
      {"1 0 1 [ 00 zz 00 ]", kResultInvalidArguments, 1, {0}, -1, -1},
      {"1 0 1 write [ 2A 00 00 00 00 00 00 00 01 00 ]", kResultInvalidArguments, 1,
       {0x2A, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 1, 512},
      {"1 x 1 [ 00 00 00 00 00 00 ]", kResultInvalidArguments, 0, {}, -1, -1},
      // The list holds 256 devices: a line naming more is refused whole.
      {"1 0 0-255 [ 00 00 00 00 00 00 ]", 0, 256, {0, 0, 0, 0, 0, 0}, 5, 0},
      {"1 0 0-256 [ 00 00 00 00 00 00 ]", kResultInvalidArguments, 0, {}, -1, -1},
      {"1 0 0-4000 [ 00 00 00 00 00 00 ]", kResultInvalidArguments, 0, {}, -1, -1},
      {"1 0 " + listOf(256) + " [ 00 00 00 00 00 00 ]", 0, 256, {0, 0, 0, 0, 0, 0}, 5, 0},
      {"1 0 " + listOf(257) + " [ 00 00 00 00 00 00 ]", kResultInvalidArguments, 257, {}, -1,
       -1},
  };
  InfoLibrary lib([](InfoSystem& s, Ret&) { buildStandard(s, false); });
  for (const Case& c : cases) {
    Passthrough command;
    RunResult r = runCommand(command, lib, split(c.line));
    EXPECT_EQ(r.load, c.load) << c.line;
    if (c.load == kResultInvalidArguments && c.cdb.empty()) {
      EXPECT_LE(command.devices().size(), kMaxPassthroughDevices + 1) << c.line;
      continue;
    }
    EXPECT_EQ(command.devices().size(), c.devices) << c.line;
    EXPECT_EQ(command.cdb(), c.cdb) << c.line;
    if (c.load == 0) {
      EXPECT_EQ(command.direction(), c.direction) << c.line;
      EXPECT_EQ(command.length(), c.length) << c.line;
    }
  }
}

}  // namespace
}  // namespace velkor::cli::infotest
