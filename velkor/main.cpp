// velkor: configures and inspects the storage controllers of this server.
#include <sysexits.h>

#include <cstdio>
#include <string>

#include "platform/Select.h"
#include "velkor/cli/Program.h"

int main(int argc, char** argv) {
  std::string error;
  if (!platform::selectOsFromEnvironment(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return EX_CONFIG;  // the same status as tolmar's for an unusable machine
  }
  return velkor::cli::runVelkor(argc, argv);
}
