// UARTLOG: the UART log control setting, or the console.
#include <cstdio>
#include <cstring>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/Prompts.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/UartCommand.h"
#include "velkor/cli/commands/UartConsole.h"
#include "velkor/model/Adapter.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

constexpr int uakPermanent = 3;
constexpr int uakTemporary = 4;
constexpr int uakConsole = 8;
constexpr int uakOn = 1;
constexpr int uakOnWithDump = 2;
constexpr int uakOff = 3;
constexpr int uakInteractive = 7;

}  // namespace

int UART::loadArguments(char** words, int count, KestlibPlugin* lib) {
  subCommand_ = uakOn;
  request_ = 0;
  if (count < 4) return kResultInvalidArguments;
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  if (findController(lib, index) == nullptr) return kResultInvalidController;
  adapterNumber_ = index;
  if (wordIs(words[3], "CONSOLE")) {
    request_ = uakConsole;
    if (std::strcmp(appName, "velkor-pro") == 0) subCommand_ = uakInteractive;
    if (count == 4) return 0;
    if (!wordIs(words[4], "POST") || count > 5) return kResultInvalidArguments;
    subCommand_ = uakInteractive;
    return 0;
  }
  if (wordIs(words[3], "PERM")) {
    request_ = uakPermanent;
  } else if (wordIs(words[3], "TEMP")) {
    request_ = uakTemporary;
  } else {
    return kResultInvalidArguments;
  }
  if (count < 5) return kResultInvalidArguments;
  if (wordIs(words[4], "ON")) {
    subCommand_ = uakOn;
    if (count == 5) return 0;
    if (!wordIs(words[5], "DUMP") || count > 6) return kResultInvalidArguments;
    subCommand_ = uakOnWithDump;
    return 0;
  }
  if (wordIs(words[4], "OFF")) {
    subCommand_ = uakOff;
    return count > 5 ? kResultInvalidArguments : 0;
  }
  return kResultInvalidArguments;
}

int UART::execute(KestlibPlugin* lib) {
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return kResultInvalidController;
  if (adapter->getFeature(featUARTControlSupport) == 0) return kResultLibraryFailure;
  const bool vantle = isVantleArray(adapter);
  if (request_ == uakPermanent || request_ == uakTemporary) {
    if (vantle) {
      std::printf("The requested feature is not supported on this controller.\n");
      return kResultAborted;
    }
    if (userwarning("WARNING: UART logs control setting on the controller will be changed !\nDo "
                    "you wish to continue?\n") == 0) {
      return kResultAborted;
    }
    returnCodes = adapter->invokeCPLDCommand(static_cast<EnumCpldCommand>(request_),
                                             static_cast<EnumUARTControlSubCommand>(subCommand_));
    return returnCodes.GetReturnCode() == 0 ? kResultSuccess : kResultFailed;
  }
  if (vantle) {
    if (userwarning("WARNING: UART logs will trigger an interactive console for executing UART "
                    "commands on the controller. \nDo you wish to continue?\n") == 0) {
      return kResultAborted;
    }
    returnCodes = adapter->startUARTConsole(static_cast<EnumUARTControlSubCommand>(subCommand_));
    return returnCodes.GetReturnCode() == 0 ? kResultSuccess : kResultFailed;
  }
  return runVelkConsole(adapter, adapterNumber_ + 1);
}

}  // namespace velkor::cli
