// IMAGEUPDATE (firmware of a drive or tape drive) and EXPANDERUPGRADE
// (expander, manufacturing or CPLD image of an SES-2 enclosure).
#pragma once

#include <string>

#include "velkor/cli/commands/CatalogueCommand.h"

namespace velkor::cli {

class ImageUpdate : public CatalogueCommand {
 public:
  ImageUpdate() : CatalogueCommand("IMAGEUPDATE") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  std::string file_;
  unsigned long channel_ = 0x7FFFFFFF;
  unsigned long device_ = 0x7FFFFFFF;
  unsigned long chunk_ = 0x80000000;
  int mode_ = -1;
  unsigned long bufferId_ = 0x7FFFFFFF;
  bool modeGiven_ = false;
  bool bufferIdGiven_ = false;
  bool noQuiesce_ = false;
  bool rescan_ = false;
};

class ExpanderUpgrade : public CatalogueCommand {
 public:
  ExpanderUpgrade() : CatalogueCommand("EXPANDERUPGRADE") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  long connector_ = 0x7FFFFFFF;
  std::string connectorWord_;
  unsigned long channel_ = 0x7FFFFFFF;
  unsigned long device_ = 0x7FFFFFFF;
  unsigned long chunk_ = 4096;
  std::string file_;
  unsigned mode_ = 2;
  int type_ = 0;  // 0 expander, 1 manufacturing, 2 CPLD
};

// Loads a device image file whole (a regular, non-empty file within the
// size cap) before anything is sent; false when it is not one.
bool deviceImageLoadable(const std::string& path);

}  // namespace velkor::cli
