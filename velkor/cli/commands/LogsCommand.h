// GETLOGS: reads one of a controller's logs and prints it (as it is, as a
// table, or as a wrapper naming the monitor files), or clears it.
#pragma once

#include "velkor/cli/commands/CatalogueCommand.h"

class Adapter;

namespace velkor::cli {

class GetLogs : public CatalogueCommand {
 public:
  GetLogs() : CatalogueCommand("GETLOGS") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

  int logType() const { return logType_; }
  int clearKind() const { return clearKind_; }

 private:
  int readClearArguments(char** words, int count, int& at, Adapter* adapter);
  int clear(KestlibPlugin* lib, Adapter* adapter);
  int read(KestlibPlugin* lib, Adapter* adapter);

  // The log type and logical-drive number stay from the previous line.
  int logType_ = 0;
  int logicalDrive_ = 0;
  unsigned long channel_ = 0x7FFFFFFF;
  unsigned long device_ = 0x7FFFFFFF;
  int clearKind_ = 0;
  int hardwareType_ = 255;
  bool clear_ = false;
  bool ppi_ = false;
  bool tabular_ = false;
};

}  // namespace velkor::cli
