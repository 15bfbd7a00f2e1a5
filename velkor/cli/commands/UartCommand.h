// UARTLOG: the UART log control of a controller, or a console on its UART
// log.
#pragma once

#include "velkor/cli/commands/CatalogueCommand.h"

namespace velkor::cli {

class UART : public CatalogueCommand {
 public:
  UART() : CatalogueCommand("UARTLOG") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

  int request() const { return request_; }
  int subCommand() const { return subCommand_; }

 private:
  int request_ = 0;
  int subCommand_ = 1;
};

}  // namespace velkor::cli
