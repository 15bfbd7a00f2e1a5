#include "velkor/cli/messages/EventLogEntry.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ResultCodes.h"

namespace velkor::cli {
namespace {

Ret withApi(int code, int api) {
  Ret r(code);
  r.apiReturnCode = api;
  return r;
}

TEST(EventLogEntry, StatusByResult) {
  struct Case {
    int result;
    Ret library;
    const char* entry;
  } cases[] = {
      {0, Ret(-1), "Status: success, ReturnCode: 0x0"},
      {2, Ret(-1), "Status: aborted, ReturnCode: 0x2"},
      {3, Ret(-1), "Status: invalid arguments, ReturnCode: 0x3"},
      {4, Ret(-1), "Status: unsupported, ReturnCode: 0x4"},
      {5, Ret(0), "Status: success, ReturnCode: 0x0"},
      {5, withApi(-5, 505), "Status: success, ReturnCode: 0x0"},
      {5, withApi(-5, 96), "Status: partial failure, ReturnCode: 0x0"},
      {5, withApi(-5, 609), "Status: partial failure, ReturnCode: 0x0"},
      {5, withApi(-5, 745), "Status: failure, ReturnCode: 0x10"},
      {5, withApi(-5, 587), "Status: failure, ReturnCode: 0x10"},
      {5, withApi(-5, 637), "Status: failure, ReturnCode: 0x1"},
      {5, Ret(-1), "Status: failure, ReturnCode: 0x1"},
      {6, Ret(-1), "Status: invalid adapter, ReturnCode: 0x6"},
      {7, Ret(-1), ""},
      {8, Ret(-1), ""},
      {20, Ret(-1), "Status: Command failed., ReturnCode: 0x1"},
      {21, Ret(-1), "Status: Command completed successfully. No reboot required., ReturnCode: 0x0"},
      {22, Ret(-1), "Status: Command completed successfully. Reboot required., ReturnCode: 0x2"},
      {23, Ret(-1), "Status: Command completed succesfully., ReturnCode: 0x0"},
      {1, Ret(-1), "Status: failure, ReturnCode: 0x1"},
      {16, Ret(-1), "Status: failure, ReturnCode: 0x1"},
      {-4, Ret(-1), "Status: failure, ReturnCode: 0x1"},
  };
  for (const Case& c : cases) {
    resetGlobals();
    returnCodes = c.library;
    EXPECT_EQ(eventLogEntryText(c.result), c.entry) << c.result;
  }
  resetGlobals();
}

TEST(EventLogEntry, ActionTextLeadsTheEntry) {
  resetGlobals();
  std::snprintf(logEntryAction, sizeof logEntryAction, "Update: %s", "BIOS");
  EXPECT_EQ(eventLogEntryText(0), "Update: BIOS, Status: success, ReturnCode: 0x0");
  resetGlobals();
}

}  // namespace
}  // namespace velkor::cli
