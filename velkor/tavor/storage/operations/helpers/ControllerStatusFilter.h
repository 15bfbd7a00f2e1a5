// Refuses an operation while the device's array controller reports a status
// other than OK.
#pragma once

#include "velkor/tavor/core/Filter.h"

namespace Operations {

class FilterControllerStatusNoEncryptionLockoutCheck : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

}  // namespace Operations
