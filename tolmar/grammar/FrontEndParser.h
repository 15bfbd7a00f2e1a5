// The grammar as the front end sees it: one call that parses a line into the
// command object and tells what became of it.
#pragma once

#include <string>

#include "tolmar/cli/CmdToolManager.h"

namespace tolmar {

class CmdObject;

// True when the JSON keyword (J) is on the line anywhere, read with the
// object-path keyword table or as a word of its own, control bytes read as
// blanks. Runs the scanner on
// its own: the scanner state of the passes is left as it was and nothing is
// echoed.
bool asksForJsonOutput(const char* line);

// The report of a line with an empty argument.
inline constexpr const char* kEmptyArgumentMessage = "syntax error, empty argument";

// Parses the line with the tokenizer. A line with an empty argument
// (FrontEndState::emptyArgument) is refused with kEmptyArgumentMessage. The parsers' report of a rejected line
// reaches the message printer as before, unless the line asked for JSON
// output: then it comes back in ParsedLine::jsonRejection instead, for the
// front end to answer in one JSON document.
ParsedLine parseForFrontEnd(const std::string& line, CmdObject* command);

}  // namespace tolmar
