// Offers an operation only while the device's array controller reports a
// good status and is not locked for a missing encryption boot password.
#pragma once

#include "velkor/tavor/core/Filter.h"

class FilterControllerStatus : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
