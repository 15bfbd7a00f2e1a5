// Turns a failing library result into one line of text for the user, and
// writes the failure to the error log.
#pragma once

#include "velkor/support/Ret.h"

namespace velkor::cli {

// Each function writes one NUL-terminated text into buf (size bytes) and
// returns buf; none prints to the standard streams.
char* getErrorMessage(Ret ret, char* buf, const char* command, size_t size = 1024);
char* setAPIErrorMessage(int code, char* buf, Ret ret, size_t size = 1024);
char* setIOCTLErrorMessage(int code, char* buf, size_t size = 1024);
char* setParameterCheckErrorMessage(int code, char* buf, size_t size = 1024);
char* getErrorTunableErrorMessage(char* buf, Ret ret, const char* command, size_t size = 512);

// Writes the fields of a result record to the error log.
void logRet(const Ret& ret);

}  // namespace velkor::cli
