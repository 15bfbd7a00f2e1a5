#include "velkor/cli/CommandLine.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/Output.h"

namespace velkor::cli {

namespace {

constexpr size_t kEchoLimit = 1021;

bool is(const char* word, const char* keyword) {
  return word != nullptr && strcasecmp(word, keyword) == 0;
}

// Words whose following word is a secret.
const char* const kSecretLeads[] = {"PASSWORD",     "MASTERKEY",       "ANSWER",
                                    "OLDPASSWORD",  "NEWPASSWORD",     "CRYPTOPASSWORD",
                                    "USERPASSWORD", "CHANGEMASTERKEY", "CONTROLLERPASSWORD"};

// Words that may follow a drive password on a TASK line.
const char* const kTaskOptions[] = {"PATTERN",    "unrestricted", "noprompt", "nologs",
                                    "nodiskinfo", "echo",         "eventlog", "errorlog"};

bool leadsSecret(const char* word) {
  for (const char* lead : kSecretLeads) {
    if (is(word, lead)) return true;
  }
  return false;
}

// Marks the words of the line that must never be echoed or logged.
std::vector<bool> secretWords(int argc, char** argv) {
  std::vector<bool> secret(static_cast<size_t>(argc > 0 ? argc : 0), false);
  // A recovery answer may have been typed as several words: everything up
  // to USERROLE belongs to it.
  for (int i = 1; i < argc; ++i) {
    if (!is(argv[i], "ANSWER")) continue;
    int j = i + 1;
    for (; j < argc && !is(argv[j], "USERROLE"); ++j) secret[j] = true;
    i = j - 1;
  }
  // A secret word never leads another secret, whatever it says.
  for (int i = 1; i < argc; ++i) {
    if (!secret[i - 1] && leadsSecret(argv[i - 1])) secret[i] = true;
  }
  // ATAPASSWORD <Controller#> SET|CLEAR <password> <Channel# ID#>
  if (argc > 4 && is(argv[1], "ATAPASSWORD") && (is(argv[3], "SET") || is(argv[3], "CLEAR"))) {
    secret[4] = true;
  }
  // TASK START <Controller#> DEVICE <Channel# ID#> <task> [<password>] ...
  if (argc > 5 && is(argv[1], "TASK") && is(argv[2], "START") && is(argv[4], "DEVICE")) {
    int task = std::strchr(argv[5], ',') != nullptr ? 6 : 7;
    int password = task + 1;
    if (password < argc) {
      bool option = false;
      for (const char* o : kTaskOptions) option = option || is(argv[password], o);
      if (!option) secret[password] = true;
    }
  }
  return secret;
}

}  // namespace

void readProgramNameSwitches(const char* word0) {
  struct Switch {
    const char* text;
    int developer, library, debug;
    unsigned level;
  };
  static const Switch kSwitches[] = {
      {"-debug1", 0, 0, 1, 1},    {"-debug2", 0, 0, 1, 0x30},  {"-debug3", 0, 1, 1, 0x32},
      {"-debug4", 0, 1, 1, 0x3E}, {"-devel", 1, 1, 1, 0x1FFF},
  };
  if (word0 == nullptr) return;
  for (const Switch& s : kSwitches) {
    if (std::strstr(word0, s.text) != nullptr) {
      ORYX_DEVELOPER_MODE = s.developer;
      ORYX_LIBRARY_DEBUG = s.library;
      ORYX_DEBUG = s.debug;
      debugLevel = s.level;
      return;
    }
  }
  for (const char* variant : {"velkor-pro", "velkor-debug"}) {
    if (is(word0, variant)) {
      std::snprintf(appName, sizeof appName, "%s", variant);
      return;
    }
  }
}

std::string echoLine(int argc, char** argv) {
  std::vector<bool> secret = secretWords(argc, argv);
  std::string echo;
  for (int i = 0; i < argc; ++i) {
    const char* word = argv[i] ? argv[i] : "";
    size_t length = std::strlen(word);
    if (echo.size() + length > kEchoLimit) break;
    if (i > 0 && secret[static_cast<size_t>(i)]) continue;
    echo.append(word).append(" ");
  }
  return echo;
}

int peelGlobalOptions(int argc, char** argv) {
  int n = argc;
  while (n > 1) {
    const char* w = argv[n - 1];
    if (is(w, "noprompt")) {
      prompt = 0;
      --n;
    } else if (is(w, "echo")) {
      oryxprintf(STDOUT_STREAM, cliEchoStr);
      --n;
    } else if (is(w, "eventlog") || is(w, "errorlog")) {
      --n;
    } else if (n > 2 && is(argv[n - 2], "eventlog")) {
      userEventLog = w;
      useUserEventLog = true;
      n -= 2;
    } else if (n > 2 && is(argv[n - 2], "errorlog")) {
      userErrorLog = w;
      useUserErrorLog = true;
      n -= 2;
    } else {
      break;
    }
  }
  for (int pass = 0; pass < 2 && n > 1; ++pass) {
    const char* w = argv[n - 1];
    if (is(w, "nologs") && !disableOryxLog) {
      disableOryxLog = true;
      --n;
    } else if (is(w, "nodiskinfo") && discoverStorageVolume) {
      discoverStorageVolume = false;
      --n;
    } else {
      break;
    }
  }
  return n;
}

}  // namespace velkor::cli
