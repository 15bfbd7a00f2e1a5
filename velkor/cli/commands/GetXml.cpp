// GETXML: the whole system as configuration XML, raw or as a table.
#include <strings.h>

#include <cstdio>

#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/ConfigDisplayCommands.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/display/XmlTablePrinter.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

int GetXML::loadArguments(char** words, int count, KestlibPlugin*) {
  tabular_ = false;
  if (count > 3) return 3;
  if (count == 3) tabular_ = words[2] != nullptr && strcasecmp(words[2], "tabular") == 0;
  traceArgumentsValid("GETXML");
  return 0;
}

int GetXML::execute(KestlibPlugin* lib) {
  traceExecuting("GETXML");
  if (lib == nullptr) return kResultLibraryFailure;
  // The library hands out a text of its own: no fixed buffer is needed.
  char* text = nullptr;
  Ret r = lib->getSystemConfig(&text);
  returnCodes = r;
  if (r.GetReturnCode() != 0) {
    lib->freeBuffer(text);
    return kResultLibraryFailure;
  }
  if (tabular_) {
    printXML(text, nullptr);
  } else {
    std::printf("%s\n", text != nullptr ? text : "");
  }
  lib->freeBuffer(text);
  return 0;
}

}  // namespace velkor::cli
