// BACKUP and RESTORE: a first-family controller's configuration image saved
// to a file, and such a file written back to the controller.
#pragma once

#include <string>

#include "velkor/cli/commands/CatalogueCommand.h"

namespace velkor::cli {

// The size of a configuration image in bytes.
inline constexpr unsigned long kConfigurationImageSize = 0x20000;

class ConfigurationImageCommand : public CatalogueCommand {
 public:
  using CatalogueCommand::CatalogueCommand;
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;

 protected:
  std::string fileName_;
};

class Backup : public ConfigurationImageCommand {
 public:
  Backup() : ConfigurationImageCommand("BACKUP") {}
  int execute(KestlibPlugin* lib) override;
};

class Restore : public ConfigurationImageCommand {
 public:
  Restore() : ConfigurationImageCommand("RESTORE") {}
  int execute(KestlibPlugin* lib) override;
};

}  // namespace velkor::cli
