// FsaDiagnostic against the emulated adapter: the battery text of the
// fixture machine against its golden, the dump types and their access.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/velkor/fsa/adapter/EmulatedAdapter.h"
#include "velkor/fsa/devices/DiagnosticDump.h"
#include "velkor/fsa/devices/HardwareDiagnostics.h"

namespace diagnostic_dump_test {

using nlohmann::json;

void collect(const char* text, void* data) { *static_cast<std::string*>(data) += text; }

std::string golden(const char* name) { return std::string(TEST_SOURCE_DIR) + "/../devices/golden/" + name; }

class DiagnosticDump : public fsa_emulated::EmulatedAdapter {};

TEST_F(DiagnosticDump, TheBatteryTextOfTheFixture) {
  open();
  std::string text;
  ASSERT_EQ(FsaDiagnostic(h_, 5, nullptr, collect, &text), 1);
  EXPECT_GOLDEN(text, golden("battery-healthy.txt"));

  // The massive dump's battery option gives the same text.
  std::string massive;
  uint32_t options = kDumpBattery;
  ASSERT_EQ(FsaDiagnostic(h_, 0, &options, collect, &massive), 1);
  EXPECT_EQ(massive, text);

  // The same dump for the adapter chosen by its index.
  std::string byIndex;
  ASSERT_EQ(FsaDiagnosticEx(h_, 0, 5, nullptr, collect, &byIndex), 1);
  EXPECT_EQ(byIndex, text);
}

TEST_F(DiagnosticDump, TypesAndAccess) {
  open();
  std::string text;
  EXPECT_EQ(FsaDiagnostic(h_, 9, nullptr, collect, &text), 92);
  const uint64_t before = count_("ct 34");
  EXPECT_EQ(FsaDiagnostic(h_, 2, nullptr, collect, &text), 122);
  EXPECT_EQ(FsaDiagnostic(h_, 3, nullptr, collect, &text), 122) << "reconfiguring needs a write handle";
  EXPECT_EQ(count_("ct 34"), before);
  // A controller without history text prints no history.
  uint32_t options = kDumpHistory;
  EXPECT_EQ(FsaDiagnostic(h_, 0, &options, collect, &text), 1);
  EXPECT_EQ(text, "");
}

// The fixture logs: twelve NV log lines ending in carriage return and line
// feed (552 bytes, two pieces), and thirteen history lines and an
// unterminated tail (602 bytes, pieces of 432 and 170).
std::string fixtureText(const char* name) {
  std::string t;
  if (std::string(name) == "nv") {
    for (int i = 1; i <= 12; ++i) {
      char line[80];
      std::snprintf(line, sizeof line, "event %02d: fan speed nominal, temperature 38C\r\n", i);
      t += line;
    }
  } else {
    for (int i = 1; i <= 13; ++i) {
      char line[80];
      std::snprintf(line, sizeof line, "history %02d: drive 0:%x:0 online, rebuild idle\n", i, i);
      t += line;
    }
    t += "unterminated tail";
  }
  return t;
}

// A caller's record for the monitor archive: the length word first.
struct Measured {
  uint32_t length = 0;
  std::string text;
  std::vector<uint32_t> lengths;
};
void collectMeasured(const char* text, void* data) {
  auto* m = static_cast<Measured*>(data);
  EXPECT_EQ(m->length, std::strlen(text));
  m->text += text;
  m->lengths.push_back(m->length);
}

TEST_F(DiagnosticDump, HistoryOfTheNewLogInterface) {
  open([](json& adapter, json&) { adapter["logs"] = {{"nvText", fixtureText("nv")}}; });
  std::string text;
  uint32_t options = kDumpHistory;
  ASSERT_EQ(FsaDiagnostic(h_, 0, &options, collect, &text), 1);
  EXPECT_GOLDEN(text, golden("history-new-interface.txt"));
  EXPECT_EQ(count_("ct 57"), 2u) << "two pieces of at most 432 bytes";
}

TEST_F(DiagnosticDump, MonitorArchivePlainAndScrambled) {
  open([](json& adapter, json&) { adapter["logs"] = {{"historyText", fixtureText("history")}}; });
  Measured plain;
  uint32_t options = 0xFFFFFFFFu;
  ASSERT_EQ(FsaDiagnostic(h_, 6, &options, collectMeasured, &plain), 1);
  EXPECT_GOLDEN(plain.text, golden("monitor-archive.txt"));

  open([](json& adapter, json&) {
    adapter["logs"] = {{"historyText", fixtureText("history")}, {"historyMethod", 7}};
  });
  Measured scrambled;
  ASSERT_EQ(FsaDiagnostic(h_, 6, &options, collectMeasured, &scrambled), 1);
  EXPECT_EQ(scrambled.text, fixtureText("history")) << "the raw pieces, no banner";
  EXPECT_EQ(scrambled.lengths, (std::vector<uint32_t>{432, 170}));
}

TEST_F(DiagnosticDump, HistoryOfTheOldLogInterface) {
  open([](json& adapter, json&) {
    adapter["generalInfo"]["options"] = adapter["generalInfo"]["options"].get<uint32_t>() & ~0x10000u;
    adapter["logs"] = {{"nvLines", {"gamma\n", "delta", " continued\n", "alpha\n", "beta\n"}}, {"startLine", 3}};
  });
  std::string text;
  uint32_t options = kDumpHistory;
  ASSERT_EQ(FsaDiagnostic(h_, 0, &options, collect, &text), 1);
  EXPECT_GOLDEN(text, golden("history-old-interface.txt"));
}

}  // namespace diagnostic_dump_test
