// Questions to the administrator before a change, and password entry.
//
// A question is asked only when standard input and standard output are both
// terminals and "noprompt" was not given. With "noprompt" the answer is "go
// on"; without a terminal and without "noprompt" the answer is "stop", so
// that output piped away never confirms a change on its own.
#pragma once

#include <cstddef>

namespace velkor::cli {

inline constexpr size_t kPasswordBufferSize = 80;

// True when both standard streams are terminals and prompting is on.
bool isInteractive();

int userwarning(const char* message);
int userwarningQuickstowWriteCache(const char* message);
int userWarningWithYesNoPrompt(const char* message, const char* promptText);
int userwarningYesNo(const char* message);
// buffer holds at least kPasswordBufferSize bytes.
int userWarningAskPassword(const char* message, char* buffer);

// Readers. askYesNo: "y" or "Y" then Enter. ConfirmYesNo: "yes" in any case
// then Enter. Both return 1 for yes, 0 otherwise.
int askYesNo();
int ConfirmYesNo();
// One key without echo; -1 at end of input.
int getKey();
void pauseScreen();
// Reads a password key by key; buffer receives it when shorter than 80
// characters. cancelled is set on Ctrl-C and at end of input.
void askPassword(char* buffer, int* cancelled);

}  // namespace velkor::cli
