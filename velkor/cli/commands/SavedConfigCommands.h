// SAVECONFIG and PLAYCONFIG: the user-configurable settings of every
// controller saved as XML with a commented header, and such a file applied
// to the controllers again through the library's replay.
#pragma once

#include <string>

#include "velkor/cli/commands/CatalogueCommand.h"

namespace velkor::cli {

// Where a saved-configuration file goes: the name as given resolved against
// the default directory and file name.
struct SavedFileName {
  std::string directory;
  std::string path;
  const char* message = nullptr;  // printed as "\n%s\n" when set
};
enum class SavedFileKind { kXml, kLog };
SavedFileName resolveSavedFileName(const std::string& given, SavedFileKind kind,
                                   const char* defaultFile);
// The comment blocks of a saved file for the controller kinds present.
std::string savedConfigComments(bool firstFamily, bool secondLine);

class SaveConfig : public CatalogueCommand {
 public:
  SaveConfig() : CatalogueCommand("SAVECONFIG") {}
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

  const std::string& xmlPath() const { return xmlPath_; }
  const std::string& logPath() const { return logPath_; }

 private:
  void log(const std::string& line);

  std::string xmlPath_;
  std::string logPath_;
  bool logUsable_ = false;
};

class PlayConfig : public CatalogueCommand {
 public:
  PlayConfig() : CatalogueCommand("PLAYCONFIG") {}
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

  const std::string& logPath() const { return logPath_; }
  int forceOption() const { return force_; }
  bool slotId() const { return slotId_; }

 private:
  std::string xmlName_;
  std::string logPath_;
  int force_ = 0;
  bool slotId_ = false;
};

}  // namespace velkor::cli
