// Refuses an operation while the array controller that owns the device
// performs an online firmware activation. With `refusePending` set it refuses
// also while the activation is only pending. The filter reads the status the
// controller reads last published; it sends nothing.
#pragma once

#include "velkor/tavor/core/Filter.h"

namespace Operations {

class FilterOFAStatus : public Core::Filter {
 public:
  explicit FilterOFAStatus(bool refusePending) : mRefusePending(refusePending ? 1 : 0) {}
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

 private:
  int32_t mRefusePending;
};

}  // namespace Operations
