#include "tolmar/cli/CtMain.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tolmar/cli/BuildProfile.h"
#include "tolmar/cli/CmdToolManager.h"
#include "tolmar/cli/ControllerAccess.h"
#include "tolmar/cli/ExitStatus.h"
#include "tolmar/cli/FrontEndState.h"
#include "tolmar/infra/CtPrint.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/Writers.h"

namespace tolmar {

namespace {

std::string upper(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool isSecretName(const std::string& word, size_t* nameLength) {
  static const char* const names[] = {"oldsecuritykey", "oldpassphrase", "securitykey",
                                      "passphrase", "seckey"};
  for (const char* name : names) {
    size_t n = std::strlen(name);
    if (word.compare(0, n, name) == 0) {
      *nameLength = n;
      return true;
    }
  }
  return false;
}

bool isBlank(const char* argument) {
  return std::string(argument).find_first_not_of(" \t") == std::string::npos;
}

void mask(std::string* word, size_t from) {
  for (size_t i = from; i < word->size(); ++i) (*word)[i] = '*';
}

}  // namespace

std::string maskSecrets(const std::string& line) {
  std::vector<std::string> words;
  std::vector<std::string> gaps;  // the blanks before each word
  size_t i = 0;
  while (i < line.size()) {
    size_t start = line.find_first_not_of(' ', i);
    gaps.push_back(line.substr(i, (start == std::string::npos ? line.size() : start) - i));
    if (start == std::string::npos) break;
    size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    i = end;
  }
  for (size_t w = 0; w < words.size(); ++w) {
    std::string name = lower(words[w]);
    bool dashed = false;
    while (!name.empty() && name[0] == '-') {
      name.erase(0, 1);
      dashed = true;
    }
    size_t offset = words[w].size() - name.size();
    size_t length = 0;
    if (!isSecretName(name, &length)) continue;
    std::string rest = name.substr(length);
    if (!rest.empty() && rest[0] == '=') {
      if (rest.size() > 1) {
        mask(&words[w], offset + length + 1);
      } else if (w + 1 < words.size()) {
        mask(&words[w + 1], 0);
      }
    } else if (rest.empty() && w + 1 < words.size()) {
      const std::string& next = words[w + 1];
      if (next == "=") {
        if (w + 2 < words.size()) mask(&words[w + 2], 0);
      } else if (next[0] == '=') {
        mask(&words[w + 1], 1);
      } else if (dashed || next.find('=') == std::string::npos) {
        // The legacy syntax takes the next word as the value, with or
        // without a dash before the option; a word holding "=" is another
        // option of an object-path line.
        mask(&words[w + 1], 0);
      }
    }
  }
  std::string out;
  for (size_t k = 0; k < gaps.size(); ++k) {
    out += gaps[k];
    if (k < words.size()) out += words[k];
  }
  return out;
}

CmdToolCleaner::~CmdToolCleaner() { controllerAccess().freeVendorDeviceIds(); }

std::string CtMain::buildLine(int argc, char** argv, bool* nolog) {
  frontEndState().emptyArgument = false;
  for (int i = 0; i < argc; ++i) {
    std::string arg = upper(argv[i]);
    if (arg == "-HELP" || arg == "-H" || arg == "-?") {
      argv[i][0] = 'h';
      argv[i][1] = '\0';
    } else if (arg == "NOLOG") {
      *nolog = true;
    }
  }
  if (argc < 2) return "pleh ? ";
  std::string line;
  std::string first = upper(argv[1]);
  line = (first == "-V" || first == "V") ? std::string("version") : std::string(argv[1]);
  line += ' ';
  bool help = false;
  bool legacy = false;
  for (int i = 2; i < argc; ++i) {
    // An empty argument would vanish between the blanks and leave a line
    // that means something else ("/c0 show ''" is not "/c0 show"). A blank
    // first word is already a word no grammar knows.
    if (!isBlank(argv[1]) && isBlank(argv[i])) {
      frontEndState().emptyArgument = true;
    }
    line += argv[i];
    line += ' ';
    std::string word = upper(argv[i]);
    if (word == "HELP" || word == "H" || word == "?") help = true;
    if (word == "LEGACY") legacy = true;
  }
  if (help && !legacy) frontEndState().helpSyntaxMode = true;
  return line;
}

int32_t CtMain::main(int argc, char** argv) {
  CmdToolCleaner cleaner;
  CmdToolManager& manager = CmdToolManager::getInstance();
  bool nolog = false;
  std::string line = buildLine(argc, argv, &nolog);
  DebugLogSettings& settings = debugLogSettings();
  if (nolog) settings.level = 0;
  if (!isBuildIdAllowed(1)) {
    settings.logFileName = "tolmar.log";
    settings.configFileName = "tolmarconf.ini";
    settings.level = 0;
  }
  DebugLog::getInstance(nolog);

  line = manager.normalizeLine(line);
  logDebugMessage(1, "CtMain::main processing for command=%s", maskSecrets(line).c_str());
  int32_t result = manager.run(line);
  logDebugMessage(1, "CtMain::main command completed with retcode=%d", result);
  const bool accepted = manager.isNewSyntax();

  // Nothing written is left behind: the printer's pending file output, the
  // text buffer and the JSON document's closing.
  CtPrint::getInstance().print("", true);
  flushTextBuffer();
  closeOutputFile();
  finishJsonDocument();
  // Standard output that could not take the answer (a full device, a closed
  // descriptor) fails the run: a script must not read success from it.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fputs("The output could not be written\n", stderr);
    if (result == 0) result = -1;
  }
  // Output that could not reach the output file is a failure of the run,
  // also when no reply had the chance to say so.
  OutputFlags& flags = outputFlags();
  if (flags.driveFull || flags.fileCreateFailed) {
    std::fputs(flags.driveFull ? "Destination does not have enough space\n"
                               : "Could not generate log file\n",
               stderr);
    if (result == 0) result = -1;
  }
  DebugLog::shutdown();
  return exitStatusOf(result, accepted);
}

}  // namespace tolmar
