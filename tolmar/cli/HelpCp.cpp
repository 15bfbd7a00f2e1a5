#include "tolmar/cli/HelpCp.h"

#include <algorithm>

#include "tolmar/cli/BuildProfile.h"
#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/FrontEndTokens.h"
#include "tolmar/cli/HelpTable.h"
#include "tolmar/cli/Registry.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/Writers.h"

namespace tolmar {

const char* generalHelpText() {
  return "help - lists all the commands with their usage. E.g. %s help\n"
         "<command> help - gives details about a particular command. E.g. %s add help\n"
         "\n"
         "List of commands:\n"
         "\n"
         "Commands   Description\n"
         "-------------------------------------------------------------------\n"
         "add        Adds/creates a new element to controller like VD,Spare..etc\n"
         "delete     Deletes an element like VD,Spare\n"
         "show       Displays information about an element\n"
         "set        Set a particular value to a property \n"
         "get        Get a particular value to a property \n"
         "compare    Compares particular value to a property\n"
         "start      Start background operation\n"
         "stop       Stop background operation\n"
         "pause      Pause background operation\n"
         "resume     Resume background operation\n"
         "download   Downloads file to given device\n"
         "expand     expands size of given drive\n"
         "insert     inserts new drive for missing\n"
         "transform  downgrades the controller\n"
         "reset      resets the controller phy\n"
         "split      splits the logical drive mirror\n"
         "/cx        Controller specific commands\n"
         "/ex        Enclosure specific commands\n"
         "/sx        Slot/PD specific commands\n"
         "/vx        Virtual drive specific commands\n"
         "/dx        Disk group specific commands\n"
         "/fall      Foreign configuration specific commands\n"
         "/px        Phy specific commands\n"
         "/lnx       Lane specific commands\n"
         "/[bbu|hv]  Battery Backup Unit, Holdwell commands\n"
         "Other aliases : tiervane, freespace, sysinfo\n"
         "\n"
         "Use a combination of commands to filter the output of help further.\n"
         "E.g. '%s cx show help' displays all the show operations on cx.\n"
         "Use verbose for detailed description E.g. '%s add  verbose help'\n"
         "Use 'page[=x]' as the last option in all the commands to set the page break.\n"
         "X=lines per page. E.g. '%s help page=10'\n"
         "Use J as the last option to print the command output in JSON format\n"
         "Command options must be entered in the same order as displayed in the help of \n"
         "the respective commands.\n"
         "Use 'nolog' option to disable debug logging. E.g. '%s show nolog'\n";
}

void printHelpText(const std::string& text) {
  json::Writer* writer = getCurrentWriter();
  if (writer == nullptr) return;
  std::string name = displayName(false);
  size_t at = 0;
  for (size_t found = text.find("%s", at); found != std::string::npos;
       found = text.find("%s", at)) {
    if (found > at) writer->writeString(text.substr(at, found - at));
    writer->writeString(name);
    at = found + 2;
  }
  writer->writeString(text.substr(at));
}

std::unique_ptr<CommandProcessor> HelpCp::create(uint16_t kindCode) {
  return std::make_unique<HelpCp>(kindCode);
}

bool HelpCp::isHidden(const HelpRow& row) {
  if (row.requiredCommandId == 0) return false;
  if (CpSubRegistry::getInstance().isEmpty(static_cast<uint16_t>(row.requiredCommandId))) {
    return true;
  }
  if (row.edition == 0) return false;
  if (row.edition == 255 && isBuildIdAllowed(1)) return isBuildFlagSet();
  bool shown = isBuildIdAllowed(static_cast<uint8_t>(row.edition & 0xFF)) &&
               (!isBuildIdAllowed(1) || isBuildFlagSet());
  return !shown;
}

bool HelpCp::matches(const HelpRow& row, const std::vector<unsigned>& request) {
  for (unsigned tag : request) {
    if (tag == fe::TOKEN_ASTERIX) continue;
    if (std::find(row.tags.begin(), row.tags.end(), tag) == row.tags.end()) return false;
  }
  return true;
}

int32_t HelpCp::process(CpController*, CmdObject* command) {
  logDebugMessage(3, "Entering HelpCp::process ");
  KeyValueListRef options(command->getKeyValueList());
  std::vector<unsigned> request;
  for (int i = 0; i < options.getCount(); ++i) {
    KeyValue* option = options.at(i);
    if (option != nullptr && option->getKey() == fe::TOKEN_HELP_TAG) {
      request.push_back(static_cast<unsigned>(option->getValueAsInt()));
    }
  }

  size_t matching = 0;
  for (size_t i = 0; i < kHelpRowCount; ++i) {
    if (!isHidden(kHelpRows[i]) && matches(kHelpRows[i], request)) ++matching;
  }
  if (matching == 1) {
    auto usage = std::find(request.begin(), request.end(), fe::TOKEN_TAG_CMDSYTX);
    if (usage != request.end()) *usage = fe::TOKEN_TAG_DETAILED;
  }
  bool detailed =
      std::find(request.begin(), request.end(), fe::TOKEN_TAG_DETAILED) != request.end();

  outputFlags().outputFormat = kOutputText;
  json::Writer* writer = getCurrentWriter();
  outputState().jsonText.clear();
  writer->printf("\n      %s Storage Management Utility Ver %s\n\n", displayName(true).c_str(),
                 kCliVersion);
  writer->printf("    (c) 2026 %s project contributors. All rights reserved.\n",
                 displayName(true).c_str());
  writer->writeString("\n\n");

  int32_t result = 0;
  if (options.countOfKey(fe::TOKEN_HELP_HELP) > 0) {
    printHelpText(generalHelpText());
    result = -1;
  } else if (options.countOfKey(fe::TOKEN_CLIVERSION) > 0) {
    result = 0;
  } else {
    bool printed = false;
    for (size_t i = 0; i < kHelpRowCount; ++i) {
      const HelpRow& row = kHelpRows[i];
      if (isHidden(row) || !matches(row, request)) continue;
      printHelpText(row.text);
      if (detailed) writer->writeString("\n\n");
      printed = true;
    }
    if (!printed) {
      writer->writeString("\nCould not find help for the given combination of commands\n\n");
      printHelpText(generalHelpText());
      result = -1;
    }
  }
  flushOutputBuffer();
  commandOutputState().outputPrinted = true;
  return result;
}

}  // namespace tolmar
