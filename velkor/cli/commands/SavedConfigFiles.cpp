// SAVECONFIG and PLAYCONFIG: the files they read and write, and their runs.
//
// A saved configuration replaces the named file only when the export
// succeeded: the text goes to a temporary file beside it first, so a
// refused or failed run leaves the old file as it was. Names are checked
// for a writable directory, never by creating or emptying the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "velkor/cli/base/ArchiveFiles.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/Output.h"
#include "velkor/cli/base/ReplacedFile.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/SavedConfigCommands.h"
#include "velkor/model/Adapter.h"
#include "velkor/raidlib/KestlibPlugin.h"
#include "velkor/support/OsWrappers.h"

namespace velkor::cli {

namespace {

constexpr const char* sckSavedDirectory = "/var/log/";
constexpr size_t sckSavedXmlLimit = size_t{64} << 20;
// The replay's force options: none, every step, logical-drive sizes.
constexpr int sckForceAll = 1;
constexpr int sckForceLogicalSize = 2;

struct scNameMessages {
  const char* leadingDot;
  const char* noName;
  const char* noPathNoDot;
  const char* noPath;
};
const scNameMessages sckXmlMessages = {"Invalid input XML file name, Using the default.",
                                   "Input XML file name is not specified, Using the default.",
                                   "Input XML file path is not specified, Using the default.",
                                   "Input XML file path is not specified, Using the default."};
const scNameMessages sckLogMessages = {"Invalid log file name, Using the default.",
                                   "Log file name is not specified, Using the default.",
                                   "Invalid log file name and path, Using the default",
                                   "Log file path is not specified, Using the default."};

// The directory can take a new file, and the name is a regular file or
// nothing yet (a link or a directory in its place is refused).
bool scusablePath(const SavedFileName& name) {
  platform::Os& os = platform::os();
  struct stat st {};
  if (os.lstat(name.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  const std::string directory = name.directory.empty() ? "." : name.directory;
  return os.access(directory.c_str(), W_OK) == 0;
}

SavedFileName scdefaultName(const char* file) {
  return SavedFileName{sckSavedDirectory, std::string(sckSavedDirectory) + file, nullptr};
}

// Resolves, makes the directory, and falls back to the default when the
// path cannot be written. failed receives the path that could not be used.
SavedFileName scsettle(const std::string& given, SavedFileKind kind, const char* file,
                     std::string& failed) {
  SavedFileName name = resolveSavedFileName(given, kind, file);
  if (name.message != nullptr) std::printf("\n%s\n", name.message);
  if (name.directory != sckSavedDirectory) platform::os().mkdir(name.directory.c_str(), 0775);
  if (!scusablePath(name)) {
    failed = name.path;
    return scdefaultName(file);
  }
  return name;
}

std::string sctimeText() { return getTime(); }

}  // namespace

SavedFileName resolveSavedFileName(const std::string& given, SavedFileKind kind,
                                   const char* file) {
  const scNameMessages& m = kind == SavedFileKind::kXml ? sckXmlMessages : sckLogMessages;
  const bool dot = given.find('.') != std::string::npos;
  const size_t slash = given.rfind('/');
  SavedFileName name = scdefaultName(file);
  if (!given.empty() && given[0] == '.') {
    name.message = m.leadingDot;
  } else if (dot && slash != std::string::npos) {
    name.directory = given.substr(0, slash);
    name.path = given;
  } else if (slash != std::string::npos) {
    name.directory = given;
    name.path = given + (given.back() == '/' ? "" : "/") + file;
    name.message = m.noName;
  } else if (!dot) {
    name.message = m.noPathNoDot;
  } else {
    name.path = std::string(sckSavedDirectory) + given;
    name.message = m.noPath;
  }
  return name;
}

int SaveConfig::loadArguments(char** words, int count, KestlibPlugin*) {
  if (count > 4) {
    displayHelp();
    return kResultFailedText;
  }
  std::string failed;
  SavedFileName xml = scdefaultName("saveconfig.xml");
  if (count == 2) {
    std::printf("\n");
    displayHelp();
    std::printf("\n%s\n", "Input XML file name argument is missing, Using the default.");
  } else {
    xml = scsettle(words[2], SavedFileKind::kXml, "saveconfig.xml", failed);
  }
  SavedFileName logName = scdefaultName("saveconfig.log");
  if (count < 4) {
    std::printf("\n%s\n", "Log file name argument is missing, Using the default.");
  } else {
    failed.clear();
    logName = scsettle(words[3], SavedFileKind::kLog, "saveconfig.log", failed);
    if (!failed.empty()) {
      std::printf("\n%s : %s \n", "Problem in creation of specified log file", failed.c_str());
    }
  }
  xmlPath_ = xml.path;
  logPath_ = logName.path;
  std::printf("\n%s : %s\n", "The Input XML Configuration file is ", xmlPath_.c_str());
  std::printf("\n%s : %s\n", "The log file is ", logPath_.c_str());
  traceArgumentsValid("SAVECONFIG");
  return 0;
}

void SaveConfig::log(const std::string& line) {
  if (logUsable_) appendToFile(logPath_, line);
}

int SaveConfig::execute(KestlibPlugin* lib) {
  traceExecuting("SAVECONFIG");
  logUsable_ = appendToFile(logPath_, "");
  // Without the log, its lines are dropped.
  if (!logUsable_) std::printf("\n %s \n", "Unable to find log file");
  ReplacedFile xml(xmlPath_);
  char line[640];
  if (!xml.isOpen() || lib == nullptr) {
    std::snprintf(line, sizeof line, "\n%s   %s. \n", sctimeText().c_str(),
                  "Unable to create XML file");
    log(line);
    std::printf("\n %s \n", "Unable to create XML file");
    return kResultFailedText;
  }
  char* text = nullptr;
  returnCodes = lib->getUserConfig(&text);
  std::string exported = text != nullptr ? text : "";
  if (text != nullptr) lib->freeBuffer(text);

  StorTimeInfo now;
  std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
  std::snprintf(line, sizeof line, "<!-- %s %02d%s%04d (tz=%d) -->\n", now.DayOfWeekAbbrev(),
                now.day, now.MonthAbbrev(), now.year, now.timezoneMinutesWest);
  header += line;
  std::snprintf(line, sizeof line, "<!-- %02d:%02d:%02d.%03d %8s: -->\n", now.hour, now.minute,
                now.second, now.millisecond, "velkor");
  header += line;

  unsigned long count = 0;
  lib->getControllerCount(count, true);
  bool first = false;
  bool second = false;
  for (unsigned long i = 0; i < count; ++i) {
    Adapter* adapter = lib->getAdapter(i);
    if (adapter == nullptr) return kResultInvalidController;
    (isVantleArray(adapter) ? second : first) = true;
  }
  xml.write(header);
  xml.write(savedConfigComments(first, second));
  xml.write(exported);
  // Only a whole export replaces the file the user named.
  if (returnCodes.GetReturnCode() == 0 && xml.commit()) {
    std::snprintf(line, sizeof line, "\n%s   %s. Return Code : %d\n", sctimeText().c_str(),
                  "Configuration XML has been created", 0);
    log(line);
    return kResultSuccess;
  }
  std::snprintf(line, sizeof line, "\n%s   %s. Return Code : %d\n", sctimeText().c_str(),
                "Problem in creating Configuration XML", 1);
  log(line);
  std::printf("\n%s. Return Code : %d\n", "Problem in creating Configuration XML", 1);
  return kResultFailedText;
}

int PlayConfig::loadArguments(char** words, int count, KestlibPlugin*) {
  force_ = 0;
  slotId_ = false;
  if (count < 3) {
    displayHelp();
    return kResultFailedText;
  }
  xmlName_ = words[2];
  if (xmlName_.find(".xml") == std::string::npos) {
    std::printf("\n%s\n\n", "Invalid input XML file name.");
    displayHelp();
    return kResultFailedText;
  }
  std::string logGiven;
  for (int i = 3; i < count; ++i) {
    const char* w = words[i];
    if (std::strstr(w, ".log") != nullptr) {
      logGiven = w;
    } else if (wordIs(w, "FORCE") && i + 1 < count &&
               (wordIs(words[i + 1], "ALL") || wordIs(words[i + 1], "LOGICALSIZE"))) {
      force_ = wordIs(words[i + 1], "ALL") ? sckForceAll : sckForceLogicalSize;
      ++i;
    } else if (wordIs(w, "SLOTID")) {
      slotId_ = true;
    } else {
      force_ = 0;
      std::printf("\n%s", "Invalid arguments.\n");
      return kResultFailedText;
    }
  }
  std::string failed;
  SavedFileName logName = logGiven.empty()
                              ? scdefaultName("playconfig.log")
                              : scsettle(logGiven, SavedFileKind::kLog, "playconfig.log", failed);
  logPath_ = logName.path;
  std::printf("\n%s : %s\n", "The log file is ", logPath_.c_str());
  traceArgumentsValid("PLAYCONFIG");
  return 0;
}

int PlayConfig::execute(KestlibPlugin* lib) {
  traceExecuting("PLAYCONFIG");
  char line[640];
  if (!appendToFile(logPath_, "")) {
    std::printf("\n%s \n", "Unable to find log file");
    return kResultFailedText;
  }
  std::string saved;
  if (!readRegularFile(xmlName_, saved, sckSavedXmlLimit)) {
    std::snprintf(line, sizeof line, "%s   %s. \n", sctimeText().c_str(), "Cannot read input XML file");
    appendToFile(logPath_, line);
    std::printf("\n%s \n", "Cannot open input XML file");
    return kResultFailedText;
  }
  if (saved.empty()) {
    std::snprintf(line, sizeof line, "%s   %s. \n", sctimeText().c_str(), "Empty Input XML");
    appendToFile(logPath_, line);
    std::printf("\n%s \n", "Empty Input XML");
    return kResultFailedText;
  }
  size_t at = saved.find("<System");
  std::vector<char> text;
  if (at != std::string::npos) text.assign(saved.begin() + static_cast<long>(at), saved.end());
  const long length = static_cast<long>(text.size());
  text.push_back('\0');
  char* pointer = text.data();
  std::vector<char> logFile(logPath_.begin(), logPath_.end());
  logFile.push_back('\0');
  if (lib == nullptr) return kResultFailedText;
  returnCodes = lib->playConfig(&pointer, length, static_cast<EnumForceOption>(force_),
                                logFile.data(), slotId_);
  if (!appendToFile(logPath_, "")) {
    std::printf("\nProblem in finding the log file\n");
    platform::os().sleep(2);
    return kResultFailedText;
  }
  const int code = returnCodes.GetReturnCode();
  const char* outcome = code == 0      ? "New configuration has been successfully applied based on "
                                         "input XML. No Reboot required"
                        : code == -200 ? "New configuration has been successfully applied based on "
                                         "input XML. Reboot required."
                                       : "Problem in applying new configuration ";
  const int logged = code == 0 ? 0 : code == -200 ? 2 : 1;
  std::snprintf(line, sizeof line, "%s   %s. Return Code : %d\n", sctimeText().c_str(), outcome,
                logged);
  appendToFile(logPath_, line);
  if (code == 0) return kResultNoReboot;
  if (code == -200) return kResultReboot;
  std::printf("\n%s. Return Code : %d\n", outcome, 1);
  return kResultFailedText;
}

}  // namespace velkor::cli
