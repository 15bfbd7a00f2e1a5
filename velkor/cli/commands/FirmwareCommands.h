// ROMUPDATE (controller firmware), MFGUPDATE and BUFLASHUPDATE
// (manufacturing data of a controller and of its backup unit).
#pragma once

#include <string>
#include <vector>

#include "velkor/cli/commands/CatalogueCommand.h"

class Adapter;

namespace velkor::cli {

class RomUpdate : public CatalogueCommand {
 public:
  RomUpdate() : CatalogueCommand("ROMUPDATE") {}
  bool readsControllerWord(char** words, int count) const override;
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

  const std::string& imagePath() const { return path_; }

 private:
  int selectControllers(KestlibPlugin* lib, std::vector<int>& selected);
  int resolveImage(Adapter* reference);
  void writeLogEntry(Adapter* reference);

  std::string image_;
  std::string path_;
  std::string keyword_;
  bool skip_ = false;
  bool all_ = false;
  bool force_ = false;
  bool newVersion_ = false;
  bool oneShot_ = false;
  bool flashBoth_ = true;
  bool toggle_ = false;
  unsigned long long build_ = 0;
  int ofa_ = 255;
  unsigned delay_ = 1;
};

class MfgUpdate : public CatalogueCommand {
 public:
  MfgUpdate() : CatalogueCommand("MFGUPDATE") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  unsigned request_ = 2;
  std::string value_;
};

class BuFlashUpdate : public CatalogueCommand {
 public:
  BuFlashUpdate() : CatalogueCommand("BUFLASHUPDATE") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  unsigned request_ = 1;
  std::string value_;
};

}  // namespace velkor::cli
