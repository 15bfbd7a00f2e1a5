// PHYERRORLOG (PHY error counters of the controller, of hard drives, or of
// an expander through SMP) and EXPANDERLIST (the expanders that the
// controller's enclosure devices report).
#pragma once

#include "velkor/cli/commands/CatalogueCommand.h"

class Adapter;
class SES2EnclosureDevice;
struct _Expander_Info;

namespace velkor::cli {

class PhyErrorLog : public CatalogueCommand {
 public:
  PhyErrorLog() : CatalogueCommand("PHYERRORLOG") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  int controllerPhys(Adapter* adapter);
  int drives(KestlibPlugin* lib, Adapter* adapter);
  int expander(KestlibPlugin* lib, Adapter* adapter);
  // The enclosure device through which the expander is reached, or the
  // result that ends the command.
  int findEnclosure(KestlibPlugin* lib, Adapter* adapter, SES2EnclosureDevice*& enclosure);
  int findByConnector(Adapter* adapter, SES2EnclosureDevice*& enclosure);

  bool deviceForm_ = false;
  bool allDevices_ = false;
  bool expanderForm_ = false;
  bool enclosureGiven_ = false;
  bool allPhys_ = false;
  unsigned long channel_ = 0x7FFFFFFF;
  unsigned long device_ = 0x7FFFFFFF;
  unsigned long connector_ = 0x7FFFFFFF;
  unsigned long expander_ = 0;
  unsigned long phy_ = 0;
};

class ExpanderList : public CatalogueCommand {
 public:
  ExpanderList() : CatalogueCommand("EXPANDERLIST") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;
};

}  // namespace velkor::cli
