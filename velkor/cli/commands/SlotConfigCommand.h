// SLOTCONFIG: how the slots of an SES-2 enclosure are populated: the slot
// map of one or every enclosure, or the details of the drive in one slot.
#pragma once

#include <string>

#include "velkor/cli/commands/CatalogueCommand.h"

class Adapter;
class SES2EnclosureDevice;

namespace velkor::cli {

class SlotConfig : public CatalogueCommand {
 public:
  SlotConfig() : CatalogueCommand("SLOTCONFIG") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

 private:
  bool matches(const Adapter* adapter, const SES2EnclosureDevice* enclosure) const;
  int oneSlot(Adapter* adapter, SES2EnclosureDevice* enclosure);
  // The map of one enclosure; -1 when it was skipped, 2 for a refusal,
  // 0 when shown, 1 when shown and mappable.
  int mapOf(Adapter* adapter, SES2EnclosureDevice* enclosure);

  bool map_ = false;
  bool all_ = false;
  int enclosure_ = 0;
  int slot_ = 0;
  int connectorNumber_ = 0;
  std::string connectorName_;
  // The slot of the last PHY that counted in the wiring of this run.
  int wiredSlot_ = 0;
};

}  // namespace velkor::cli
