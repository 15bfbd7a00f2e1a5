// RESET, RESCAN, REQUERY, SEEPROM and CPLD: maintenance of one controller
// (RESCAN also of every controller).
#pragma once

#include <string>
#include <vector>

#include "velkor/cli/commands/CatalogueCommand.h"

namespace velkor::cli {

class Reset : public CatalogueCommand {
 public:
  Reset() : CatalogueCommand("RESET") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;
  int resetType() const { return type_; }

 private:
  int type_ = 0;
};

class Rescan : public CatalogueCommand {
 public:
  Rescan() : CatalogueCommand("RESCAN") {}
  bool readsControllerWord(char** words, int count) const override;
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  int rescanOne(KestlibPlugin* lib);
  int rescanAll(KestlibPlugin* lib);

  bool all_ = false;
  bool status_ = false;
  bool force_ = false;
  bool noticeShown_ = false;
};

class Requery : public CatalogueCommand {
 public:
  Requery() : CatalogueCommand("REQUERY") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  std::vector<unsigned long> channels_;
  std::vector<unsigned long> devices_;
};

class Seeprom : public CatalogueCommand {
 public:
  Seeprom() : CatalogueCommand("SEEPROM") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  std::string image_;
};

class Cpld : public CatalogueCommand {
 public:
  Cpld() : CatalogueCommand("CPLD") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  int command_ = 0;
};

}  // namespace velkor::cli
