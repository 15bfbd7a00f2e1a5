// SAVESUPPORTARCHIVE: argument rules, the output base, the tree and the
// groups of plain files copied into it.
//
// The archive goes into a Support directory of its own under the output
// base: only that directory is removed before a run, and no file or
// directory of the tree is written through a link planted in its place.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "velkor/cli/base/ArchiveFiles.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/SupportArchiveCommand.h"
#include "velkor/cli/display/PhysicalDeviceSection.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/System.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

constexpr const char* kInstallPath = "/usr/Hestan/";
constexpr const char* kAccessRefused = "Cannot create/access the specified directory.";
constexpr const char* kGroupWords[] = {"Firmware", "GUI",     "Velkor", "Kestlib",
                                       "Basecode", "Redfish", "CIM"};
constexpr unsigned kDirectoryMode = 0775;
constexpr size_t kConfigLimit = 1 << 20;
constexpr size_t kXmlBufferSize = 0x300000;

bool isGroupWord(const char* word) {
  for (const char* g : kGroupWords) {
    if (wordIs(word, g)) return true;
  }
  return false;
}

bool holdsText(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

std::string logDirectory() { return logFilePath[0] != '\0' ? logFilePath : "/var/log/"; }

std::vector<std::string> entriesOf(const std::string& directory, bool& opened) {
  std::optional<std::vector<platform::DirEntry>> list =
      platform::os().listDirectory(directory.c_str());
  opened = list.has_value();
  std::vector<std::string> names;
  if (list) {
    for (const platform::DirEntry& e : *list) {
      if (e.name != "." && e.name != "..") names.push_back(e.name);
    }
  }
  return names;
}

}  // namespace

bool redfishAccountPluginInstalled() {
  bool opened = false;
  for (const std::string& name :
       entriesOf(std::string(kInstallPath) + "RedfishServer/Plugins/", opened)) {
    if (holdsText(name, "AccountServicePlugin")) return true;
  }
  return false;
}

std::string manualLogPathOf(const std::string& configuration) {
  // The first character of the file is never looked at: each round takes
  // one character (the line end of the line before) and then reads a line.
  size_t at = 0;
  while (at < configuration.size()) {
    ++at;
    size_t end = configuration.find('\n', at);
    if (end == std::string::npos) end = configuration.size();
    std::string line = configuration.substr(at, std::min<size_t>(end - at, 527));
    at = end;
    if (holdsText(line, "#")) continue;
    size_t key = line.find("manualLogPath");
    if (key == std::string::npos) continue;
    size_t equals = line.find('=', key);
    if (equals == std::string::npos) continue;
    std::string value = equals + 2 <= line.size() ? line.substr(equals + 2) : std::string();
    if (wordIs(value.c_str(), "None")) return std::string();
    return value + "/";
  }
  return std::string();
}

int SaveSupportArchive::loadArguments(char** words, int count, KestlibPlugin*) {
  pollShown_ = false;
  firmwareLogMode_ = 2;
  arguments_.clear();
  selection_ = 0;
  if (count < 2) return 3;
  if (count == 2) {
    std::printf("\n");
    displayHelp();
    std::printf("\n");
    std::printf("The path is not specified, Using the default.");
    selection_ = 6;
    return 0;
  }
  platform::Os& os = platform::os();
  for (int i = 2; i < count; ++i) {
    const char* word = words[i];
    const bool redfish = redfishAccountPluginInstalled();
    if (redfish && wordIs(word, "CIM")) return 3;
    if (!redfish && wordIs(word, "Redfish")) return 3;
    const bool accepted = isGroupWord(word) || (i == 2 && std::strchr(word, '/') != nullptr) ||
                          std::strchr(word, '.') != nullptr;
    if (!accepted) return 3;
    struct stat st {};
    bool keep = true;
    if (os.lstat(word, &st) == 0) {
      if (os.stat(word, &st) != 0 || (st.st_mode & S_IWUSR) == 0) {
        std::printf("%s", kAccessRefused);
        keep = false;
      }
    }
    if (keep) arguments_.emplace_back(word);
    if (wordIs(word, "Firmware") && i + 1 < count) {
      if (count < 3 || count > 5) return 3;
      const char* mode = words[i + 1];
      if (wordIs(mode, "Uartlog")) {
        firmwareLogMode_ = 1;
      } else if (wordIs(mode, "Diagnostics")) {
        firmwareLogMode_ = 0;
      } else {
        return 3;
      }
      if (i + 1 != count - 1) return 3;
      return 0;
    }
  }
  if ((count == 3 && std::strchr(words[2], '/') != nullptr) ||
      std::strcmp(words[count - 1], ".") == 0) {
    selection_ = 6;
  }
  traceArgumentsValid("SAVESUPPORTARCHIVE");
  return 0;
}

std::string SaveSupportArchive::outputBase() {
  const std::string first = arguments_.empty() ? std::string() : arguments_.front();
  if (holdsText(first, "/")) return first.back() == '/' ? first : first + "/";
  if (first == ".") return "./";
  std::string configuration;
  std::string manual;
  if (readRegularFile(std::string(kInstallPath) + "QTMConfig.conf", configuration, kConfigLimit)) {
    manual = manualLogPathOf(configuration);
  }
  std::snprintf(logFilePath, sizeof logFilePath, "%s", "/var/log/");
  manualLogPath_ = manual.empty() ? logDirectory() : manual;
  return logDirectory();
}

std::string SaveSupportArchive::groupDirectory(const char* group) {
  std::string directory = archive() + "/" + group;
  makeDirectories(directory, kDirectoryMode);
  return directory;
}

std::string SaveSupportArchive::controllerFile(int index, const char* kind) const {
  return "Controller_" + std::to_string(index + 1) + "_" + kind;
}

void SaveSupportArchive::copyGroup(const char* group, const std::string& source,
                                   const char* const* names) {
  for (const char* const* n = names; *n != nullptr; ++n) {
    if (!pathExists(source + *n)) continue;
    copyRegularFile(source + *n, groupDirectory(group) + "/" + *n);
  }
}

void SaveSupportArchive::copyMatching(const char* group, const std::string& source,
                                      const std::vector<const char*>& patterns,
                                      bool bothOfFirstTwo) {
  bool opened = false;
  for (const std::string& name : entriesOf(source, opened)) {
    bool match = false;
    for (size_t k = 0; k < patterns.size() && !match; ++k) {
      if (bothOfFirstTwo && k == 0) {
        match = holdsText(name, patterns[0]) && holdsText(name, patterns[1]);
        ++k;
        continue;
      }
      match = holdsText(name, patterns[k]);
    }
    if (match) copyRegularFile(source + name, groupDirectory(group) + "/" + name);
  }
}

void SaveSupportArchive::kestlibGroup(KestlibPlugin* lib) {
  const std::string logs = logDirectory();
  static const char* const before[] = {"velkerror.txt", "velktrace.txt", nullptr};
  static const char* const after[] = {"fsaapi.txt", "fsafibs.txt", "playconfig.log",
                                      "saveconfig.log", nullptr};
  copyGroup("Kestlib", logs, before);
  char* xml = nullptr;
  returnCodes = lib->getXmlConfig(&xml);
  if (returnCodes.GetReturnCode() == 0 && xml != nullptr) {
    std::string text(xml, strnlen(xml, kXmlBufferSize));
    const std::string path = groupDirectory("Kestlib") + "/velkconfig.xml";
    if (!writeNewFile(path, text)) {
      std::printf("File Pointer cannot be obtained for log File %s.\n", path.c_str());
    }
  }
  if (xml != nullptr) lib->freeBuffer(xml);
  copyGroup("Kestlib", logs, after);
}

void SaveSupportArchive::velkorGroup() {
  static const char* const names[] = {"OryxEvt.log", "OryxErr.log", nullptr};
  copyGroup("Velkor", logDirectory(), names);
}

void SaveSupportArchive::cimGroup() {
  static const char* const names[] = {"QTMFSADebug.log", "QTMFSAEvents.log", "SMIS.txt",
                                      "SMIS.txt.1",      "SMIS.txt.2",       "SMIS.txt.3",
                                      "SMIS.txt.4",      "SMIS.txt.5",       nullptr};
  copyGroup("CIM", logDirectory(), names);
  copyMatching("CIM", std::string(kInstallPath) + "logs/", {"cimadapter"}, false);
}

void SaveSupportArchive::agentGroup() {
  static const char* const names[] = {"AgentEvt.log", "AgentErr.log", "AgentCfg.pps", nullptr};
  copyGroup("Agent", kInstallPath, names);
}

void SaveSupportArchive::guiLogs() {
  static const char* const names[] = {
      "GuiEvt.log",         "GuiErr.log",   "GuiDP.log",   "RedfishClientCallTracer.log",
      "RedfishClientTaskTracer.log", "RedfishServerEvt.log", "SMTPErr.log", "SMTPInfo.log",
      "MailSrv.ser",        nullptr};
  copyGroup("GUI", logDirectory(), names);
  bool opened = false;
  entriesOf(logDirectory(), opened);
  if (!opened) return;
  copyMatching("GUI", logDirectory(),
               {"velkconfig", ".json", "Redfish-client-stdout", "Redfish-client-stderr",
                "Tessmar-stdout", "Tessmar-stderr", "Glimora-method-call-trace",
                "Glimora-disabled-reason"},
               true);
  copyMatching("GUI", std::string(kInstallPath) + "webcontainer/logs/",
               {"servlet", "glimora", "Glimora-webserver-stdout", "Glimora-webserver-stderr"},
               false);
}

void SaveSupportArchive::redfishLogs() {
  const std::string manual = manualLogPath_.empty() ? logDirectory() : manualLogPath_;
  static const char* const names[] = {"PluginEvents.log", "PluginsTrace.log", "QTMFSADebug.log",
                                      "QTMFSAError.log", "QTMFSAEvents.log", nullptr};
  static const char* const installed[] = {"QTMFSAConfig.xml", nullptr};
  copyGroup("Redfish", manual, names);
  copyGroup("Redfish", kInstallPath, installed);
  bool opened = false;
  entriesOf(manual, opened);
  if (!opened) return;
  copyMatching("Redfish", manual, {"WebServer.log"}, false);
  copyMatching("Redfish", std::string(kInstallPath) + "RestfulServer/daemon/",
               {"glimoraredfishserver"}, false);
}

void SaveSupportArchive::pollMessage(KestlibPlugin* lib, int index) {
  if (pollShown_) return;
  pollShown_ = displaySmartPollMessage(lib, index, "SAVESUPPORTARCHIVE", "") != 0;
}

int SaveSupportArchive::execute(KestlibPlugin* lib) {
  traceExecuting("SAVESUPPORTARCHIVE");
  if (lib == nullptr || lib->getCurrentSystem() == nullptr) return 1;
  pollShown_ = false;
  const size_t controllers = objectsOf(lib->getCurrentSystem(), "Adapter").size();
  base_ = outputBase();
  if (manualLogPath_.empty()) manualLogPath_ = logDirectory();

  // Only this run's own archive directory goes: an archive elsewhere, and
  // whatever a link in its place points at, stay as they are.
  removeTree(archive());
  platform::os().unlink("/var/log/OSLogs.log");
  if (!makeDirectories(archive(), kDirectoryMode)) {
    std::printf("%s\n", kAccessRefused);
    return 1;
  }

  if (selection_ == 6) {
    for (size_t i = 0; i < controllers; ++i) {
      const int index = static_cast<int>(i);
      pollMessage(lib, index);
      firmwareLogs(lib, index);
      adapterNumber_ = index;
      Adapter* adapter = findController(lib, index);
      if (adapter != nullptr) internalLogs(lib, adapter, index);
    }
    if (controllers != 0) {
      kestlibGroup(lib);
      velkorGroup();
      if (redfishAccountPluginInstalled()) {
        redfishLogs();
        guiLogs();
        agentGroup();
      } else {
        cimGroup();
        agentGroup();
        guiLogs();
      }
    }
  } else {
    for (const std::string& word : arguments_) {
      const char* w = word.c_str();
      if (wordIs(w, "Firmware")) {
        for (size_t i = 0; i < controllers; ++i) {
          if (firmwareLogMode_ == 2) pollMessage(lib, static_cast<int>(i));
          firmwareLogs(lib, static_cast<int>(i));
        }
      } else if (wordIs(w, "Basecode")) {
        for (size_t i = 0; i < controllers; ++i) {
          adapterNumber_ = static_cast<int>(i);
          Adapter* adapter = findController(lib, static_cast<long>(i));
          if (adapter != nullptr) internalLogs(lib, adapter, static_cast<int>(i));
        }
      }
      if (controllers == 0) continue;
      if (wordIs(w, "Kestlib")) kestlibGroup(lib);
      if (wordIs(w, "Velkor")) velkorGroup();
      if (wordIs(w, "CIM")) cimGroup();
      if (wordIs(w, "GUI")) guiLogs();
      if (wordIs(w, "Redfish")) redfishLogs();
    }
  }
  std::printf("The logs are saved in relevant folders in %s\n", archive().c_str());
  return 0;
}

}  // namespace velkor::cli
