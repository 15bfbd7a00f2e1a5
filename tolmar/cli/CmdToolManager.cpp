#include "tolmar/cli/CmdToolManager.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <set>

#include "tolmar/cli/BuildProfile.h"
#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CpControllerMgmt.h"
#include "tolmar/cli/FrontEndState.h"
#include "tolmar/cli/FrontEndTokens.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/infra/CtPrint.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/Writers.h"

namespace tolmar {

namespace {

LineParser& lineParser() {
  static LineParser parser;
  return parser;
}

ParsedLine parse(const std::string& line, CmdObject* command) {
  if (lineParser()) return lineParser()(line, command);
  std::fputs("The command parser is not part of this build: the line cannot be parsed.\n", stderr);
  return ParsedLine();
}

}  // namespace

FrontEndState& frontEndState() {
  static FrontEndState state;
  return state;
}

void setLineParser(LineParser parser) { lineParser() = std::move(parser); }

CmdToolManager& CmdToolManager::getInstance() {
  static CmdToolManager manager;
  return manager;
}

std::string CmdToolManager::normalizeLine(const std::string& line) const {
  if (line.find(" -f ") != std::string::npos) return line;
  FrontEndState& fe = frontEndState();
  bool blank = false;
  bool slash = false;
  bool equals = false;
  std::string out;
  out.reserve(line.size() * 2);
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool nextDigit = i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]));
    if (c == ' ') {
      blank = true;
      out += c;
    } else if (c == '/' || c == '\\') {
      out += c;
      if (!equals) out += ' ';
      slash = true;
    } else if (std::string("CDEFPSV").find(upper) != std::string::npos && upper != '\0' && !blank &&
               slash && nextDigit) {
      out += c;
      if (!fe.helpSyntaxMode) out += ' ';
    } else {
      if (c == '=') equals = true;
      if (std::isdigit(static_cast<unsigned char>(c)) && fe.helpSyntaxMode && !blank && slash) {
        if (fe.lastDigitPosition + 1 != static_cast<int32_t>(i)) out += 'x';
        fe.lastDigitPosition = static_cast<int32_t>(i);
      } else {
        out += c;
      }
    }
  }
  return out;
}

void CmdToolManager::setOutputFormat(int32_t format) { outputFlags().outputFormat = format; }

void CmdToolManager::printCommandStatus(int32_t status, const std::string& message,
                                        uint8_t ctrlNum) {
  json::Object reply;
  reply["CLI Version"] = kCliVersion;
  reply["Operating system"] = operatingSystemText();
  if (!frontEndState().allControllersRequested && ctrlNum != ParsedObject::kNoController) {
    reply["Controller"] = json::Number(ctrlNum);
  }
  reply["Status"] = status == 0 ? "Success" : "Failure";
  reply["Description"] = message.empty() ? std::string("None") : message;
  json::Object document;
  document["Command Status"] = reply;
  printResponse(document);
}

void CmdToolManager::applyLegacyOptions(
    const std::vector<std::pair<int32_t, std::string>>& tokens) {
  CtPrint& printer = CtPrint::getInstance();
  for (size_t i = 0; i < tokens.size(); ++i) {
    int32_t id = tokens[i].first;
    bool hasNext = i + 1 < tokens.size();
    switch (id) {
      case fe::TOKEN_PAGE:
      case fe::TOKEN_PAGEBRK:
        if (!hasNext) {
          printer.setPaging(24);
        } else if (tokens[i + 1].first == fe::TOKEN_NUMBER) {
          printer.setPaging(static_cast<uint8_t>(std::atoi(tokens[i + 1].second.c_str())));
          ++i;
        } else if (tokens[i + 1].first == fe::TOKEN_EQUAL) {
          if (i + 2 < tokens.size() && tokens[i + 2].first == fe::TOKEN_NUMBER) {
            printer.setPaging(static_cast<uint8_t>(std::atoi(tokens[i + 2].second.c_str())));
            i += 2;
          }
        }
        break;
      case fe::TOKEN_SILENT:
        printer.screenOutputOff();
        break;
      case fe::TOKEN_SETDBGLEVEL:
        if (hasNext && tokens[i + 1].first == fe::TOKEN_NUMBER) ++i;
        break;
      case fe::TOKEN_SET_LOG_FILE_NAME:
      case fe::TOKEN_APPLOGFILE:
        if (!hasNext) {
          printer.screenOutputOff();
        } else if (tokens[i + 1].first == fe::TOKEN_ALPHANUM_CONSTANT) {
          printer.setFileName(tokens[i + 1].second);
          printer.screenOutputOff();
          ++i;
        }
        break;
      case fe::TOKEN_NOLOG:
        printer.fileOutputOff();
        break;
      default:
        break;
    }
  }
}

int32_t CmdToolManager::run(const std::string& line, CmdObject* given) {
  logDebugMessage(3, "Entering CmdToolManager::run");
  CtPrint& printer = CtPrint::getInstance();
  FrontEndState& fe = frontEndState();
  printer.fileOutputOff();
  newSyntax_ = false;
  std::unique_ptr<CmdObject> owned;
  CmdObject* command = given;
  if (command == nullptr) {
    owned = std::make_unique<CmdObject>();
    command = owned.get();
  }
  ParsedLine parsed = parse(line, command);
  if (!parsed.jsonRejection.empty()) {
    // A script that asked for JSON gets one document that says why the line
    // was refused; the help meant for a reader would break it.
    newSyntax_ = true;
    setOutputFormat(1);
    printCommandStatus(-1, parsed.jsonRejection, ParsedObject::kNoController);
    return -1;
  }
  if (!command->isNewSyntax()) printer.fileOutputOn();
  if (!parsed.accepted) return -1;
  applyLegacyOptions(parsed.tokens);
  if (!command->isNewSyntax()) {
    printCommandStatus(-1, "Deprecated command. Please use the new syntax.",
                       ParsedObject::kNoController);
    return -1;
  }

  newSyntax_ = true;
  setOutputFormat(command->getOutputFormat());
  OutputState& out = outputState();
  out.outputPageLength = static_cast<uint32_t>(command->getPageSize());
  out.outputLines = 0;

  KeyValueListRef options(command->getKeyValueList());
  // After the help fallback the options are those of the rejected line:
  // they neither redirect the help nor change which controllers are served.
  if (options.countOfKey(fe::TOKEN_LOG_FILE) > 0 && !parsed.helpFallback) {
    printer.fileOutputOn();
    std::string name = options.getByKey(fe::TOKEN_LOG_FILE)->getValue();
    out.outputFileName = name;
    printer.setFileName(name);
    out.outputToFile = true;
    printer.screenOutputOff();
  }

  std::vector<std::unique_ptr<ParsedObject>> list;
  bool refused = false;
  int controllers = options.countOfKey(fe::TOKEN_OBJ_CONTROLLER);
  if (controllers > 0 && !parsed.helpFallback) {
    bool all = options.getByKey(fe::TOKEN_OBJ_CONTROLLER, 0)->getValueAsInt() == fe::TOKEN_OBJ_ALL;
    if (all) fe.allControllersRequested = true;
    std::set<int> seen;
    for (int i = 0; i < controllers; ++i) {
      int number = all ? ParsedObject::kAllControllers
                       : options.getByKey(fe::TOKEN_OBJ_CONTROLLER, i)->getValueAsInt();
      // A number given twice (/c0,0, /c0,0-1) is one controller: it runs once.
      if (!seen.insert(number).second) continue;
      if ((number >= 0 && number < 251) || fe.allControllersRequested) {
        list.push_back(std::make_unique<CmdObject>(*command, static_cast<uint8_t>(number)));
      } else {
        printCommandStatus(-1, formatText("Controller %d not found ", number),
                           static_cast<uint8_t>(number));
        refused = true;
      }
    }
    if (list.empty() && refused) return -1;
  } else if (owned) {
    list.push_back(std::move(owned));
  } else {
    list.push_back(std::make_unique<CmdObject>(*command, command->getCtrlNum()));
  }

  for (const auto& object : list) {
    uint16_t verb = object->getTokenId();
    if (verb == fe::TOKEN_DOWNLOAD) {
      fe.downloadCommand = true;
      break;
    }
    if (verb == fe::TOKEN_ERASE) {
      fe.eraseCommand = true;
      break;
    }
    if (verb == fe::TOKEN_SET || verb == fe::TOKEN_GET) {
      fe.setOrGetCommand = true;
      break;
    }
  }
  for (const auto& object : list) {
    auto* cmd = dynamic_cast<CmdObject*>(object.get());
    if (cmd == nullptr) continue;
    KeyValueListRef ref(cmd->getKeyValueList());
    int skip = ref.countOfKey(fe::TOKEN_OBJ_CONTROLLER);
    for (int i = skip; i < ref.getCount(); ++i) {
      if (ref.at(i) != nullptr && ref.at(i)->getKey() == fe::TOKEN_QVONLY && !parsed.helpFallback) {
        fe.qvOnlyRequested = true;
      }
    }
  }

  int32_t status = CpControllerMgmt::getInstance().run(std::move(list));
  // A number that was refused above is a failure even when others ran.
  return status == 0 && refused ? -1 : status;
}

}  // namespace tolmar
