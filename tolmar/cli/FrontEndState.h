// Process-wide flags of one run that several stages of the front end share.
#pragma once

#include <cstdint>

namespace tolmar {

struct FrontEndState {
  // The line asked for help ("help" after the first word, without "legacy").
  bool helpSyntaxMode = false;
  int32_t lastDigitPosition = -1;
  // The controller option named all controllers.
  bool allControllersRequested = false;
  bool downloadCommand = false;
  bool eraseCommand = false;
  bool setOrGetCommand = false;
  // Serve RAID controllers only.
  bool qvOnlyRequested = false;
  // A RAID controller answered its OEM-code probe busy.
  bool controllerBusy = false;
  // An argument after the first was empty or blank: the line is refused.
  bool emptyArgument = false;
};

FrontEndState& frontEndState();

}  // namespace tolmar
