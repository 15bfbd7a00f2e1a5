#include "velkor/cli/Program.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/Os.h"
#include "velkor/cli/CommandLine.h"
#include "velkor/cli/FunctionResolver.h"
#include "velkor/cli/base/ControllerClass.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/Output.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/messages/ApiMessages.h"
#include "velkor/cli/messages/ErrorMessages.h"
#include "velkor/cli/messages/EventLogEntry.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/System.h"
#include "velkor/raidlib/VelkLib.h"
#include "velkor/support/TimeOutObserver.h"

namespace velkor::cli {

namespace {

constexpr const char* kSuccess = "\nCommand completed successfully.\n";
constexpr const char* kFailed = "\nCommand failed.\n";
constexpr const char* kAborted = "\nCommand aborted.\n";
constexpr const char* kInvalidController = "Invalid controller number.\n";
constexpr const char* kLockup =
    "Operation can not be performed as controller is in lockup state. Collect the logs by "
    "executing savesupportarchive command and restart the server. If the condition persists, "
    "contact Tolvex support.\n";

// Controller states that make every command pointless.
constexpr int kStatusInaccessible = 5;
constexpr int kStatusLockup = 9;

void say(const char* text) { std::fputs(text, stdout); }

bool keywordIs(const char* word, const char* keyword) {
  return word != nullptr && strcasecmp(word, keyword) == 0;
}

EnumGetSystemConfigType configType(int type) { return static_cast<EnumGetSystemConfigType>(type); }

// What a result prints and returns, and whether it is logged.
struct Outcome {
  int exitCode;
  bool log;
};

Outcome reportLibraryFailure(const char* command) {
  const Ret& r = returnCodes;
  switch (r.GetReturnCode()) {
    case 0:
      say(kSuccess);
      return {0, true};
    case Ret::kMultipleFailures: {
      for (int code : r.itemCodes) {
        char buf[1024] = {};
        say("\n");
        say(setAPIErrorMessage(code, buf, r));
      }
      say("\n");
      say(kFailed);
      return {1, true};
    }
    case -25:
      say("Failed device detected. Please remove the failed device and try again.\n");
      say(kAborted);
      return {2, true};
    case Ret::kErrorTunable: {
      char buf[512] = {};
      say(getErrorTunableErrorMessage(buf, r, command, sizeof buf));
      say("\n");
      say(kFailed);
      return {1, true};
    }
    case -18:
      say("Controller mode change to HBA mode has failed.Switching to HBA mode requires that "
          "there are no logicaldrives configured and all drives are to be uninitialized. \n");
      say(kAborted);
      return {2, true};
    default:
      break;
  }
  switch (r.GetAPIReturnCode()) {
    case 96:
    case 609:
      say("The initialization task on the logical device failed to start due to insufficient "
          "controller resources.\nYou must start the task manually at a later time.\nIf you "
          "choose to Clear the logical device,\nyou must allow the task to finish before storing "
          "any data on the logical device\n");
      return {0, true};
    case 505:
    case 506:
      say(kSuccess);
      return {0, true};
    case 637:
    case 638:
    case 642: {
      // The Quickstow change was refused: say why, and fail.
      char buf[1024] = {};
      say("\n");
      say(setAPIErrorMessage(r.GetAPIReturnCode(), buf, r));
      say("\n");
      say(kFailed);
      return {1, true};
    }
    case 669:
      say(kAborted);
      return {2, true};
    case 932:
      say("Logical drive not raid 1, raid 10, or raid 1/10 Triple.\n");
      say(kAborted);
      return {2, true};
    case 943:
      say("Mixed raid levels.\n");
      say(kAborted);
      return {2, true};
    default: {
      char buf[1024] = {};
      say(getErrorMessage(r, buf, command));
      say("\n");
      say(kFailed);
      return {1, true};
    }
  }
}

Outcome reportResult(int f, const char* command) {
  switch (f) {
    case kResultSuccess:
      say(kSuccess);
      return {0, true};
    case kResultAborted:
      say(kAborted);
      return {2, true};
    case kResultInvalidArguments:
      return {3, true};
    case kResultNotLegal:
      say("Operation currently not legal.\n");
      return {4, true};
    case kResultLibraryFailure:
      return reportLibraryFailure(command);
    case kResultInvalidController:
      say(kInvalidController);
      return {6, true};
    case kResultSuccessNoLog:
      say(kSuccess);
      return {0, false};
    case kResultFailureNoLog:
      say(kFailed);
      return {1, false};
    case kResultFailed16:
      say(kFailed);
      return {16, false};
    case 17:
    case 18:
    case 19:
      say(kFailed);
      return {f, true};
    case kResultFailedText:
      say("\nCommand failed.\n\n");
      return {1, true};
    case kResultNoReboot:
      say("\nCommand completed successfully. No reboot required.\n\n");
      return {0, true};
    case kResultReboot:
      say("\nCommand completed successfully. Reboot required.\n");
      return {2, true};
    case kResultSuccessText:
      say("\nCommand completed succesfully.\n\n");
      return {0, true};
    default:
      say(kFailed);
      return {1, true};
  }
}

// A discovery that failed: its result told as the result tables tell a
// failing library call, and always a failure, whatever the code.
Outcome reportDiscoveryFailure(const Ret& discovered, const char* command) {
  returnCodes = discovered;
  char buf[1024] = {};
  say(getErrorMessage(discovered, buf, command));
  say("\n");
  say(kFailed);
  return {1, true};
}

// Whether a whole-system discovery failed to read a controller. An
// enumeration that found no first-family adapter leaves an empty system,
// which is no failure.
bool discoveryFailed(const Ret& discovered, const VelkLib& lib) {
  if (discovered.GetReturnCode() == 0) return false;
  const int api = discovered.GetAPIReturnCode();
  return !(discovered.GetReturnCode() == Ret::kApiFailure && lib.getNumAdapters() == 0 &&
           (api == 3 || api == 1072));
}

// Results that end a run as a success.
bool isSuccessResult(int f) {
  return f == kResultSuccess || f == kResultSuccessNoLog || f == kResultNoReboot ||
         f == kResultReboot || f == kResultSuccessText ||
         (f == kResultLibraryFailure && returnCodes.GetReturnCode() == 0);
}

// Destroys the library object (which frees the controller tree).
void destroyLibrary(std::unique_ptr<VelkLib>& lib) {
  lib.reset();
  kestLib = nullptr;
}

// The rest of a run once the command table and the library exist.
int runWithLibrary(FunctionResolver& resolver, std::unique_ptr<VelkLib>& lib, unsigned long count) {
  const char* keyword = argc2 > 1 ? argv2[1] : nullptr;
  // No command: the command list.
  if (argc2 <= 1) {
    lib->getSystemConfig(configType(kConfigControllersOnly));
    setControllerTypeAndMode(lib.get(), static_cast<long>(count));
    resolver.showCommandList(lib.get());
    destroyLibrary(lib);
    if (!disableOryxLog) writeEventLogEntry(kResultSuccess);
    return 0;
  }
  // Help for a command, or the list.
  if (keywordIs(argv2[argc2 - 1], "help") && argc2 >= 2 && argc2 <= 4) {
    lib->getSystemConfig(configType(kConfigControllersOnly));
    if (argc2 == 4) {
      long c = resolver.parseAdapterNumber();
      if (c >= 0 && static_cast<unsigned long>(c) < count) {
        setControllerTypeAndMode(lib.get(), static_cast<long>(count));
      }
    }
    int r = resolver.showHelp(lib.get());
    destroyLibrary(lib);
    return r;
  }
  bool wholeSystem = false;
  if (argc2 == 2) {
    static const char* const kRunAlone[] = {"GETVERSION", "GETXML", "SAVESUPPORTARCHIVE", "LIST",
                                            "SAVECONFIG"};
    bool runsAlone = false;
    for (const char* k : kRunAlone) runsAlone = runsAlone || keywordIs(keyword, k);
    if (!runsAlone) {
      lib->getSystemConfig(configType(kConfigControllersOnly));
      setControllerTypeAndMode(lib.get(), static_cast<long>(count));
      int r = resolver.showHelp(lib.get());
      destroyLibrary(lib);
      return r;
    }
    wholeSystem = true;
  }

  long c = resolver.parseAdapterNumber();
  Ret discovered(0);
  if (keywordIs(keyword, "DRIVERUPDATE")) {
    destroyLibrary(lib);
  } else {
    // A controller word that names no controller (0, or not a plain number
    // in range) is refused before anything is discovered.
    if (resolver.namesNoController()) {
      say(kInvalidController);
      destroyLibrary(lib);
      return 6;
    }
    lib->eventThreadDisabled = true;
    static TimeOutObserver timeOutObserve(0, static_cast<EnumCodeCovered>(0));
    lib->Attach(&timeOutObserve);
    if (disableOryxLog) lib->disableDebugLogs();
    if (keywordIs(keyword, "IMAGEUPDATE")) {
      bool forceLog = false;
      if (argc2 >= 9 && argc2 <= 11) {
        for (int i = 8; i < argc2; ++i) forceLog = forceLog || keywordIs(argv2[i], "forcelog");
      }
      if (!forceLog) lib->disableDebugLogs();
    }
    if (wholeSystem || argc2 <= 2 || c < 0) {
      discovered = lib->getSystemConfig(configType(kConfigEverything));
    } else {
      discovered = lib->getSystemConfigForSingleAdapter(static_cast<unsigned long>(c),
                                                        configType(kConfigEverything));
    }
    setControllerTypeAndMode(lib.get(), static_cast<long>(count));

    long checked = resolver.parseAdapterNumber();
    if (checked >= 0) {
      System* system = lib->getCurrentSystem();
      RaidObject* o = system ? system->getObject(Addr(static_cast<uint64_t>(checked))) : nullptr;
      if (o == nullptr || !o->isInstanceOf("Adapter")) {
        say(kInvalidController);
        destroyLibrary(lib);
        return 6;
      }
      int status = static_cast<int>(static_cast<Adapter*>(o)->getAdapterStatus());
      if (status == kStatusInaccessible || status == kStatusLockup) {
        say(kLockup);
        destroyLibrary(lib);
        return 2;
      }
      // The addressed controller was not read whole: no command runs on
      // what was half built.
      if (discovered.GetReturnCode() != 0) {
        Outcome outcome = reportDiscoveryFailure(discovered, keyword);
        if (!disableOryxLog) writeEventLogEntry(kResultFailed);
        destroyLibrary(lib);
        return outcome.exitCode;
      }
    }
  }

  int f = resolver.executeOrShowHelp(lib.get());
  // A command on the whole system runs on the controllers that were read,
  // and the run fails when any of them was not: it never ends as a success.
  if (lib && discoveryFailed(discovered, *lib) && isSuccessResult(f)) {
    Outcome outcome = reportDiscoveryFailure(discovered, keyword);
    if (!disableOryxLog) writeEventLogEntry(kResultFailed);
    destroyLibrary(lib);
    return outcome.exitCode;
  }
  Outcome outcome = reportResult(f, keyword);
  if (outcome.log && !disableOryxLog) writeEventLogEntry(f);
  destroyLibrary(lib);
  return outcome.exitCode;
}

}  // namespace

bool hasAdminAuthority() { return platform::os().geteuid() == 0; }

void dllSafeDeleteStorVelk(void* block) { std::free(block); }

int runVelkor(int argc, char** argv, const LibraryFactory& makeLibrary) {
  if (!hasAdminAuthority()) return 2;
  resetGlobals();
  if (argc >= 1) readProgramNameSwitches(argv[0]);
  setOryxLogPath();
  argc2 = argc;
  argv2 = argv;
  if (argc >= 1) {
    std::string echo = echoLine(argc, argv);
    std::snprintf(cliEchoStr, sizeof cliEchoStr, "%s", echo.c_str());
    argc2 = peelGlobalOptions(argc, argv);
  }
  if (!disableOryxLog) oryxprintf(EVENT_LOG_STREAM, cliEchoStr);

  std::unique_ptr<FunctionResolver> resolver = loadFunctions(argv2, argc2);
  fnResolver = resolver.get();
  std::unique_ptr<VelkLib> lib = makeLibrary ? makeLibrary() : std::make_unique<VelkLib>();
  kestLib = lib.get();
  if (!lib) {
    fnResolver = nullptr;
    std::fputs("Error, cannot load library.\n", stderr);
    return 1;
  }
  if (!discoverStorageVolume) lib->disableStorageVolumeDiscovery();
  Kestlib::setKestlibAppName(
      std::strcmp(appName, "velkor-debug") == 0 ? appName : Kestlib::getKestlibAppName());
  if (debugLevel != 0x7FFFFFFF) lib->enableDebugLogs(logFilePath, debugLevel);

  unsigned long count = 0;
  lib->getControllerCount(count, true);
  std::printf("Controllers found: %ld\n", static_cast<long>(count));
  int exitCode = runWithLibrary(*resolver, lib, count);
  fnResolver = nullptr;
  return exitCode;
}

}  // namespace velkor::cli
