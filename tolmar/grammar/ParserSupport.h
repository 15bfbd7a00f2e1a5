// Routines shared by the two command grammars and their parse driver.
#pragma once

#include <functional>
#include <string>

#include "tolmar/grammar/ScannerState.h"

namespace tolmar {

class CmdObject;

// Parse state shared by the driver and the object-path grammar's actions.
struct ParseState {
  CmdObject* currentCommand = nullptr;
  // Drive-list state of the object-path grammar.
  int currentEnclosure = 65535;
  int driveCounter = 0;
};

ParseState& parseState();

// Each returns 0 when the line was accepted, non-zero otherwise (legacy: -1
// for an empty or unknown command part, 1 syntax error, 2 stack exhausted).
int legacyParse(ScannerHandle scanner);
int objectPathParse(ScannerHandle scanner);

// Prints "\n", the message and "\n\n" through the message printer; without a
// message, the invalid-input message with the text of the last token read.
void reportParseError(ScannerHandle scanner, const char* message);

// Where parse errors go; by default the message printer. Returns the previous one.
using ParseErrorPrinter = std::function<void(const std::string&)>;
ParseErrorPrinter setParseErrorPrinter(ParseErrorPrinter printer);

// "%d" of n into a process-wide buffer that the next call overwrites.
char* formatIntStatic(int n);
char* formatInt(int n, char* buffer);

}  // namespace tolmar
