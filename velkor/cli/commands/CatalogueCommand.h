// A command as the catalogue knows it: its keyword, menu line, visibility
// and usage text. Commands whose work is not built yet report the operation
// as not supported; the command classes replace loadArguments and execute.
#pragma once

#include <memory>
#include <vector>

#include "velkor/cli/base/OryxFunction.h"
#include "velkor/cli/commands/Catalogue.h"

namespace velkor::cli {

class CatalogueCommand : public OryxFunction {
 public:
  explicit CatalogueCommand(const char* keyword);

  int hasName(const char* word) override;
  void menuEntry() override;
  void displayHelp() override;
  int isHidden() override;
  // Accepts the line: the work of the command decides.
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  // Not built yet: fails as an operation the library does not support.
  int execute(KestlibPlugin* lib) override;

  const CatalogueEntry& entry() const { return *entry_; }
  // The usage text that displayHelp prints, for the line and tree of now.
  std::string helpText() const;

 private:
  const CatalogueEntry* entry_;
};

// One object of every command class, in registration order.
std::vector<std::unique_ptr<OryxFunction>> makeCommands();

}  // namespace velkor::cli
