// Refuses array work on a controller that runs as a host bus adapter (or
// will after the next reboot), and on a mixed-mode controller whose
// connected drives disagree about their port mode.
#pragma once

#include "velkor/tavor/common/List.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/Filter.h"

namespace Operations {

class FilterControllerStatusHBAMode : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// Every physical drive at or below the device, depth first, a device before
// its children; devices marked deleted, and what lies below them, are not
// searched.
Common::list<Common::shared_ptr<Core::Device>> physicalDriveFinder(Common::shared_ptr<Core::Device> root);

}  // namespace Operations
