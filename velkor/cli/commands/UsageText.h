// Builds the usage text of a command: its usage lines, examples, a
// separator, a description and aligned parameter blocks.
#pragma once

#include <string>
#include <string_view>

#include "velkor/cli/base/ControllerFacts.h"

namespace velkor::cli {

// What decides which variant of a usage text is printed.
struct UsageContext {
  int controllerType = 0;
  int controllerMode = 0;
  bool swRaid = false;
  // The controller named on the command line (0-based, negative when none)
  // and the facts of the library's tree (null without a library).
  long adapter = -1;
  const ControllerFacts* facts = nullptr;

  bool hba() const { return controllerMode == 3; }
  bool secondLine() const { return controllerType == 2 || controllerType == 5; }
  // The named controller exists and its feature reads 1.
  bool namedFeature(std::string_view name) const;
  bool namedOfaEnabled() const;
};

class UsageText {
 public:
  // " Usage: " and the form.
  UsageText& usage(std::string_view form);
  // A form behind another lead ("Usage: ", " Usage:  ", eight blanks...).
  UsageText& led(std::string_view lead, std::string_view form);
  UsageText& example(std::string_view line);
  // One blank and n "=" characters, then an empty line.
  UsageText& separator(int n = 83);
  // The description, then an empty line.
  UsageText& description(std::string_view text);
  // A parameter: its name, a colon in column 26, its explanation.
  UsageText& param(std::string_view name, std::string_view text);
  // A further explanation line under the previous parameter.
  UsageText& more(std::string_view text);
  UsageText& line(std::string_view raw);
  UsageText& blank();
  // " Some controllers do not support this operation."
  UsageText& someControllers();
  // " * Controller(s) detected do not support this operation."
  UsageText& notSupported();

  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

}  // namespace velkor::cli
