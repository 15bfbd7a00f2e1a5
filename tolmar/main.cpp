// tolmar: configures and inspects controllers with object-path commands.
#include <sysexits.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/Select.h"
#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CmdToolManager.h"
#include "tolmar/cli/CtMain.h"
#include "tolmar/processors/ProcessorSets.h"

#if __has_include("tolmar/grammar/FrontEndParser.h")
#include "tolmar/grammar/FrontEndParser.h"
#define TOLMAR_HAVE_GRAMMAR 1
#endif

namespace {

void outOfMemory() {
  std::fputs("Not enough memory to continue.\n\n", stdout);
  std::fflush(stdout);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(outOfMemory);
  std::string error;
  if (!platform::selectOsFromEnvironment(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return EX_CONFIG;  // the same status as velkor's for an unusable machine
  }
#ifdef TOLMAR_HAVE_GRAMMAR
  tolmar::setLineParser(&tolmar::parseForFrontEnd);
#endif
  tolmar::installProcessorSets();
  // CtMain::main gives the exit status (tolmar/cli/ExitStatus).
  return tolmar::CtMain::main(argc, argv);
}
