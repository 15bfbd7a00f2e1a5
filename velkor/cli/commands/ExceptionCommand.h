// GETEXCEPTION: what is wrong, or at risk, on one controller: its errors
// and warnings, scope by scope.
#pragma once

#include "velkor/cli/commands/CatalogueCommand.h"

class Adapter;
class LogicalDrive;

namespace velkor::cli {

class GetException : public CatalogueCommand {
 public:
  enum Scope : int { kController = 1, kArrays = 2, kLogicalDrives = 3, kDevices = 4, kAll = 5 };

  GetException() : CatalogueCommand("GETEXCEPTION") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  bool inScope(Scope s) const { return scope_ == s || scope_ == kAll; }
  void printError(Adapter* adapter);
  void printWarning(Adapter* adapter);
  // The alerts of a second-line controller whose level the pass takes.
  void printAlerts(KestlibPlugin* lib, Adapter* adapter, bool errors);
  void closingLine(const char* kind);

  Scope scope_ = kAll;
  bool warnings_ = true;
  bool controllerFound_ = false;
  bool logicalFound_ = false;
  bool deviceFound_ = false;
  bool arrayFound_ = false;
  bool logicalExamined_ = false;
  bool devicesExamined_ = false;
};

}  // namespace velkor::cli
