// The grammar as the front end sees it: one call that parses a line into the
// command object and tells what became of it.
#pragma once

#include <string>

#include "tolmar/cli/CmdToolManager.h"

namespace tolmar {

class CmdObject;

// True when the line's output options end in the JSON keyword ("J", "J nolog"
// or "nolog J"), read with the object-path keyword table. Runs the scanner on
// its own: the scanner state of the passes is left as it was and nothing is
// echoed.
bool asksForJsonOutput(const char* line);

// Parses the line with the tokenizer. The parsers' report of a rejected line
// reaches the message printer as before, unless the line asked for JSON
// output: then it comes back in ParsedLine::jsonRejection instead, for the
// front end to answer in one JSON document.
ParsedLine parseForFrontEnd(const std::string& line, CmdObject* command);

}  // namespace tolmar
