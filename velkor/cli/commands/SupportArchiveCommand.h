// SAVESUPPORTARCHIVE: gathers the controllers' logs, the library's and the
// program's logs and those of the neighbouring management software into one
// "Support" directory tree.
#pragma once

#include <string>
#include <vector>

#include "velkor/cli/commands/CatalogueCommand.h"

class Adapter;

namespace velkor::cli {

class SaveSupportArchive : public CatalogueCommand {
 public:
  SaveSupportArchive() : CatalogueCommand("SAVESUPPORTARCHIVE") {}
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

  int selection() const { return selection_; }
  int firmwareLogMode() const { return firmwareLogMode_; }
  const std::vector<std::string>& arguments() const { return arguments_; }

 private:
  // The output base (always ending in "/") and the archive directory.
  std::string outputBase();
  std::string archive() const { return base_ + "Support"; }
  std::string groupDirectory(const char* group);
  std::string controllerFile(int index, const char* kind) const;

  void copyGroup(const char* group, const std::string& source, const char* const* names);
  void copyMatching(const char* group, const std::string& source,
                    const std::vector<const char*>& patterns, bool bothOfFirstTwo);
  void kestlibGroup(KestlibPlugin* lib);
  void velkorGroup();
  void cimGroup();
  void agentGroup();
  void guiLogs();
  void redfishLogs();

  void firmwareLogs(KestlibPlugin* lib, int index);
  void firstFamilyLogs(KestlibPlugin* lib, Adapter* adapter, int index);
  void vantleLogs(KestlibPlugin* lib, Adapter* adapter, int index);
  void monitorLog(const std::string& answer, Adapter* adapter, int index,
                  const std::string& directory, const std::string& file);
  void smartStats(KestlibPlugin* lib, int index, const std::string& directory);
  void configurationText(KestlibPlugin* lib, Adapter* adapter, int index,
                         const std::string& directory);
  void phyLogs(Adapter* adapter, int index, const std::string& directory);
  void internalLogs(KestlibPlugin* lib, Adapter* adapter, int index);
  void pollMessage(KestlibPlugin* lib, int index);

  std::vector<std::string> arguments_;
  int selection_ = 0;
  int firmwareLogMode_ = 2;
  bool pollShown_ = false;
  std::string base_;
  std::string manualLogPath_;
};

// Whether the Redfish account plug-in is installed beside the program.
bool redfishAccountPluginInstalled();
// The manual log directory the event monitor's configuration names ("/"
// appended), or the empty text when it names none.
std::string manualLogPathOf(const std::string& configuration);
// Joins the SATA and SAS statistics documents into one; false (and nothing
// joined) when either is not a whole document of its root element.
bool mergeSmartStats(const std::string& sata, const std::string& sas, std::string& merged);

}  // namespace velkor::cli
