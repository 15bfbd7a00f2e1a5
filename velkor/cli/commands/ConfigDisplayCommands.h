// The configuration display commands: GETCONFIG (one controller as text,
// section by section), GETXML (the whole system as configuration XML) and
// GETCONFIGJSON (the system, a controller or one of its objects as JSON).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "velkor/cli/commands/CatalogueCommand.h"

class Adapter;

namespace velkor::cli {

class ReplacedFile;

class GetConfig : public CatalogueCommand {
 public:
  // What the command shows.
  enum Selector : int {
    kAll = 1,
    kController = 2,
    kOneLogicalDrive = 3,
    kLogicalDrives = 4,
    kListedDevices = 5,
    kDevices = 6,
    kQuickstow = 7,
    kConnectors = 8,
    kOneArray = 9,
    kArrays = 10,
    kOutOfBand = 11,
    kFeatures = 12,
  };

  GetConfig() : CatalogueCommand("GETCONFIG") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

  Selector selector() const { return selector_; }

 private:
  struct Device {
    unsigned long channel;
    unsigned long device;
  };
  int readDeviceList(char** words, int count, KestlibPlugin* lib);
  // Each section answers false when it refused (the command then ends
  // with 2).
  bool arraySection(Adapter* adapter, bool& skipLogical);
  bool logicalDriveSection(Adapter* adapter);
  void physicalDeviceSection(KestlibPlugin* lib, Adapter* adapter);
  bool quickstowSection(Adapter* adapter);

  Selector selector_ = kAll;
  unsigned long logicalDrive_ = 0;
  unsigned long array_ = 0;
  std::vector<Device> devices_;
};

class GetXML : public CatalogueCommand {
 public:
  GetXML() : CatalogueCommand("GETXML") {}
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  bool tabular_ = false;
};

class GetConfigJSON : public CatalogueCommand {
 public:
  GetConfigJSON();
  ~GetConfigJSON() override;
  bool readsControllerWord(char** words, int count) const override;
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  enum class Scope { kController, kLogicalDrive, kDevice, kArray, kQuickstow };
  bool all_ = false;
  Scope scope_ = Scope::kController;
  unsigned long logicalDrive_ = 0;
  unsigned long channel_ = 0;
  unsigned long device_ = 0;
  unsigned long array_ = 0;
  int openOutput(const char* name);

  // The output file (its temporary twin until the run succeeds); null for
  // standard output.
  std::unique_ptr<ReplacedFile> out_;
};

}  // namespace velkor::cli
