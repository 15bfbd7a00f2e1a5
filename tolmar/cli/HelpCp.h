// Answers every help request and the version request: a banner, then the
// matching rows of the help table or the general help text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tolmar/cli/MWCliRootCp.h"

namespace tolmar {

struct HelpRow;

class HelpCp : public MWCliRootCp {
 public:
  explicit HelpCp(uint16_t kindCode = 0) : MWCliRootCp(kindCode) {}

  static std::unique_ptr<CommandProcessor> create(uint16_t kindCode);
  static std::vector<uint16_t> getCpidList() { return {1}; }

  // 0 after rows or the banner alone; -1 after the general help text.
  int32_t process(CpController* controller, CmdObject* command) override;

  static bool isHidden(const HelpRow& row);
  static bool matches(const HelpRow& row, const std::vector<unsigned>& request);
};

// Writes a text, each "%s" replaced by the program's name.
void printHelpText(const std::string& text);
// The general help text (with "%s" for the program's name).
const char* generalHelpText();

}  // namespace tolmar
