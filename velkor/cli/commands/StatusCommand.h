// GETSTATUS: the background tasks of one controller's logical and physical
// drives.
#pragma once

#include "velkor/cli/commands/CatalogueCommand.h"

class Progress;
class RaidObject;

namespace velkor::cli {

class GetStatus : public CatalogueCommand {
 public:
  GetStatus() : CatalogueCommand("GETSTATUS") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  void printTask(KestlibPlugin* lib, const Progress& task);

  bool shown_ = false;
};

}  // namespace velkor::cli
