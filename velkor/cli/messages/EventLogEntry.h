// The event-log entry that records the outcome of a command run.
#pragma once

#include <string>

namespace velkor::cli {

// The entry text for a result code ("" when the result writes no entry).
std::string eventLogEntryText(int result);
// Writes the entry to the event log (nothing for results 7 and 8).
void writeEventLogEntry(int result);

}  // namespace velkor::cli
