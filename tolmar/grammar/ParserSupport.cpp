#include "tolmar/grammar/ParserSupport.h"

#include <cstdio>
#include <utility>

#include "tolmar/grammar/ScannerState.h"
#include "tolmar/infra/Messages.h"

namespace tolmar {
namespace {

ParseErrorPrinter& errorPrinter() {
  // Message 1 is "%s".
  static ParseErrorPrinter printer = [](const std::string& text) { printMessage(1, text.c_str()); };
  return printer;
}

}  // namespace

ParseState& parseState() {
  static ParseState state;
  return state;
}

void reportParseError(ScannerHandle, const char* message) {
  if (message == nullptr) {
    // Message 0x10001 names the token at which the parse stopped.
    printMessage(0x10001, scannerState().lastTokenText.c_str());
    return;
  }
  const ParseErrorPrinter& print = errorPrinter();
  print("\n");
  print(message);
  print("\n\n");
}

ParseErrorPrinter setParseErrorPrinter(ParseErrorPrinter printer) {
  return std::exchange(errorPrinter(), std::move(printer));
}

char* formatInt(int n, char* buffer) {
  std::snprintf(buffer, 16, "%d", n);
  return buffer;
}

char* formatIntStatic(int n) {
  static char buffer[16];
  return formatInt(n, buffer);
}

}  // namespace tolmar
