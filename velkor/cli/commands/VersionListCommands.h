// GETVERSION (component versions of one or all controllers) and LIST (a
// one-line summary of every controller, or a compact table of one).
#pragma once

#include "velkor/cli/commands/CatalogueCommand.h"

namespace velkor::cli {

class GetVersions : public CatalogueCommand {
 public:
  GetVersions() : CatalogueCommand("GETVERSION") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  bool all_ = true;
};

class List : public CatalogueCommand {
 public:
  List() : CatalogueCommand("LIST") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  bool all_ = true;
};

}  // namespace velkor::cli
