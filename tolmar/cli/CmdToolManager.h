// Turns one command line into work for the controllers: normalises it, has
// the grammar parse it, applies the output switches, answers legacy lines,
// and hands one command copy per controller number to the controller
// selection.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tolmar {

class CmdObject;

// What the grammar made of a line.
struct ParsedLine {
  bool accepted = false;      // a token list came back
  bool helpFallback = false;  // the line was replaced by the internal help line
  std::vector<std::pair<int32_t, std::string>> tokens;  // token number and text
  // The parser's report of a rejected line that asked for JSON output. When
  // set, the run answers with it in one JSON document instead of the help.
  std::string jsonRejection;
};
using LineParser = std::function<ParsedLine(const std::string& line, CmdObject* command)>;

// Installs the grammar's entry point (the program does this at start).
void setLineParser(LineParser parser);

class CmdToolManager {
 public:
  static CmdToolManager& getInstance();

  std::string normalizeLine(const std::string& line) const;
  int32_t run(const std::string& line, CmdObject* command = nullptr);
  bool isNewSyntax() const { return newSyntax_; }
  static void setOutputFormat(int32_t format);
  // The "Command Status" reply of a failure found before any controller ran.
  static void printCommandStatus(int32_t status, const std::string& message, uint8_t ctrlNum);
  static void applyLegacyOptions(const std::vector<std::pair<int32_t, std::string>>& tokens);

 private:
  bool newSyntax_ = false;
};

}  // namespace tolmar
