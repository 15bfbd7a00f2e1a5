// Offers an operation only on a controller that holds a configuration: it
// has logical drives and a working physical drive below it.
#pragma once

#include "velkor/tavor/core/Filter.h"

class FilterConfiguredController : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
