// The program's entry: turns the arguments into one command line, sets up
// the debug log by the build profile, runs the line and gives the exit
// status (tolmar/cli/ExitStatus).
#pragma once

#include <cstdint>
#include <string>

namespace tolmar {

class CtMain {
 public:
  static int32_t main(int argc, char** argv);
  // The line built from the arguments (after the switches are rewritten).
  static std::string buildLine(int argc, char** argv, bool* nolog);
};

// The line with the values of security keys and pass phrases replaced by
// asterisks, whatever the spelling, case or spacing of the option.
std::string maskSecrets(const std::string& line);

// Frees the controller-management data at every exit from CtMain::main.
class CmdToolCleaner {
 public:
  CmdToolCleaner() = default;
  virtual ~CmdToolCleaner();
  CmdToolCleaner(const CmdToolCleaner&) = delete;
  CmdToolCleaner& operator=(const CmdToolCleaner&) = delete;
};

}  // namespace tolmar
