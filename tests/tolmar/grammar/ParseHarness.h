// Runs one command line through the tokenizer as a fresh process would, and
// collects what the grammar left in the command object.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tolmar::testing {

using Option = std::pair<uint16_t, std::string>;

struct ParseOutcome {
  bool accepted = false;      // a token list came back
  bool helpFallback = false;  // the internal help line was parsed instead
  bool newSyntax = false;
  uint16_t verb = 0xFFFF;
  uint16_t commandId = 0;
  int32_t objectType = 0;
  int32_t outputFormat = 2;
  int32_t pageSize = 0;
  std::vector<Option> options;
  std::vector<std::pair<int32_t, std::string>> tokens;  // id and text of the returned list
  std::string errors;                                   // everything the parsers reported
};

// The blanks the front end inserts before parsing: after each path
// separator (until an '=' was seen) and after an object letter that is
// followed by a digit in the first word.
std::string normalizeLine(const std::string& typed);

// Parses the (normalised) line with clean process-wide scanner state.
ParseOutcome parseLine(const std::string& typed);

// The same without normalising or resetting anything first.
ParseOutcome parseRaw(const std::string& line, bool resetState);

std::string describe(const std::vector<Option>& options);

}  // namespace tolmar::testing
