// Result codes of a command run, and the failing library result that a
// command leaves for the front end before it returns result 5.
#pragma once

#include "velkor/support/Ret.h"

namespace velkor::cli {

enum ResultCode {
  kResultSuccess = 0,
  kResultFailed = 1,
  kResultAborted = 2,
  kResultInvalidArguments = 3,
  kResultNotLegal = 4,
  kResultLibraryFailure = 5,  // decided by returnCodes
  kResultInvalidController = 6,
  kResultSuccessNoLog = 7,
  kResultFailureNoLog = 8,
  kResultFailed16 = 16,
  kResultFailedText = 20,   // "Command failed."
  kResultNoReboot = 21,     // "Command completed successfully. No reboot required."
  kResultReboot = 22,       // "Command completed successfully. Reboot required."
  kResultSuccessText = 23,  // "Command completed succesfully."
};

// The failing library result of a command that ends with result 5
// (return code -1 until a command sets it).
extern Ret returnCodes;
// Scratch result shared by commands.
extern Ret internalRet;

}  // namespace velkor::cli
