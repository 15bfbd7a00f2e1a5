// The command line of a run: switches from the program name, the echo of
// the line with its secrets left out, and the trailing global options.
#pragma once

#include <string>
#include <vector>

namespace velkor::cli {

// Reads the debug switches ("-debug1" to "-debug4", "-devel") or the program
// variant ("velkor-pro", "velkor-debug") from word 0.
void readProgramNameSwitches(const char* word0);

// The echo of the line: every word followed by a blank, up to 1021
// characters, leaving out passwords, keys, recovery answers and the other
// secret words of the command grammar.
std::string echoLine(int argc, char** argv);

// Removes the trailing global options (noprompt, echo, eventlog <path>,
// errorlog <path>, then nologs and nodiskinfo) and sets their globals.
// Returns the word count that remains.
int peelGlobalOptions(int argc, char** argv);

}  // namespace velkor::cli
