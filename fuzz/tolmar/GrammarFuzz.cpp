// Feeds arbitrary command lines through the grammar's entry for the front
// end: the scanner, the legacy grammar, the object-path grammar, the help
// fallback and the scan for a JSON request of a rejected line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tolmar/cli/CmdObject.h"
#include "tolmar/grammar/FrontEndParser.h"
#include "tolmar/grammar/ParserSupport.h"
#include "tolmar/grammar/ScannerState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    tolmar::setParseErrorPrinter([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  // The first byte chooses whether the run starts from a fresh process state
  // or continues with what the previous line left behind.
  if (size > 0 && (data[0] & 1) != 0) {
    tolmar::resetScannerState();
    tolmar::parseState() = tolmar::ParseState{};
  }
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\0'));
  auto command = std::make_unique<tolmar::CmdObject>();
  tolmar::parseForFrontEnd(line, command.get());
  return 0;
}
