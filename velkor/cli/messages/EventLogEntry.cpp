#include "velkor/cli/messages/EventLogEntry.h"

#include <cstdio>
#include <cstring>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/Output.h"
#include "velkor/cli/base/ResultCodes.h"

namespace velkor::cli {

namespace {

struct Status {
  const char* text;
  int code;
};

// Results 20 to 23 report with their message text, without its line break,
// so that every entry stays on one line.
Status statusOf(int result) {
  switch (result) {
    case kResultSuccess:
      return {"success", 0};
    case kResultAborted:
      return {"aborted", 2};
    case kResultInvalidArguments:
      return {"invalid arguments", 3};
    case kResultNotLegal:
      return {"unsupported", 4};
    case kResultInvalidController:
      return {"invalid adapter", 6};
    case kResultFailedText:
      return {"Command failed.", 1};
    case kResultNoReboot:
      return {"Command completed successfully. No reboot required.", 0};
    case kResultReboot:
      return {"Command completed successfully. Reboot required.", 2};
    case kResultSuccessText:
      return {"Command completed succesfully.", 0};
    case kResultLibraryFailure: {
      if (returnCodes.GetReturnCode() == 0) return {"success", 0};
      switch (returnCodes.GetAPIReturnCode()) {
        case 505:
        case 506:
          return {"success", 0};
        case 96:
        case 609:
          // The logical drive was made but its initialization did not start.
          return {"partial failure", 0};
        case 587:
        case 590:
        case 745:
          return {"failure", 16};
        default:
          return {"failure", 1};
      }
    }
    default:
      return {"failure", 1};
  }
}

}  // namespace

std::string eventLogEntryText(int result) {
  if (result == kResultSuccessNoLog || result == kResultFailureNoLog) return "";
  Status s = statusOf(result);
  char status[160];
  std::snprintf(status, sizeof status, "Status: %.100s, ReturnCode: 0x%X", s.text,
                static_cast<unsigned>(s.code));
  if (logEntryAction[0] == '\0') return status;
  std::string action(logEntryAction, strnlen(logEntryAction, sizeof logEntryAction));
  return action + ", " + status;
}

void writeEventLogEntry(int result) {
  std::string entry = eventLogEntryText(result);
  if (entry.empty()) return;
  oryxprintf(EVENT_LOG_STREAM, entry.c_str());
}

}  // namespace velkor::cli
