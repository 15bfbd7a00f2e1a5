// GETSMARTSTATS: the SMART statistics of a controller's SATA drives, then of
// its SAS drives, as the controller reports them (XML, raw or as a table).
#pragma once

#include "velkor/cli/commands/CatalogueCommand.h"

namespace velkor::cli {

class GetSmartStats : public CatalogueCommand {
 public:
  GetSmartStats() : CatalogueCommand("GETSMARTSTATS") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  bool tabular_ = false;
  bool forceSpinUp_ = false;
};

}  // namespace velkor::cli
