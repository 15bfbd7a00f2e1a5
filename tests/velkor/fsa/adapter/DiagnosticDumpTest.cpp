// FsaDiagnostic against the emulated adapter: the battery text of the
// fixture machine against its golden, the dump types and their access.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Golden.h"
#include "tests/velkor/fsa/adapter/EmulatedAdapter.h"
#include "velkor/fsa/devices/DiagnosticDump.h"

namespace diagnostic_dump_test {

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
}

TEST_F(DiagnosticDump, TypesAndAccess) {
  open();
  std::string text;
  uint32_t options = kDumpBattery | kDumpHistory;
  EXPECT_EQ(FsaDiagnostic(h_, 0, &options, collect, &text), FSA_STS_NOT_IMPLEMENTED)
      << "the history buffer is not built yet";
  EXPECT_NE(text.find("Battery Information"), std::string::npos) << "what was asked before it is printed";
  uint32_t all = 0xFFFFFFFFu;
  EXPECT_EQ(FsaDiagnostic(h_, 6, &all, collect, &text), FSA_STS_NOT_IMPLEMENTED);
  EXPECT_EQ(FsaDiagnostic(h_, 9, nullptr, collect, &text), 92);
  const uint64_t before = count_("ct 34");
  EXPECT_EQ(FsaDiagnostic(h_, 2, nullptr, collect, &text), 122);
  EXPECT_EQ(FsaDiagnostic(h_, 3, nullptr, collect, &text), 122) << "reconfiguring needs a write handle";
  EXPECT_EQ(count_("ct 34"), before);
}

}  // namespace diagnostic_dump_test
