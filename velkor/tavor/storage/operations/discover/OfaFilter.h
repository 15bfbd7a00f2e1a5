// Refuses an operation while the device's array controller performs an
// online firmware activation. Strict, it refuses also while the activation
// is only pending.
#pragma once

#include "velkor/tavor/core/Filter.h"

namespace Operations {

class FilterOFAStatus : public Core::Filter {
 public:
  explicit FilterOFAStatus(bool strict) : m_strict(strict) {}
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

 private:
  bool m_strict;
};

// The controller's ATTR_NAME_OFA_STATUS says an activation runs (or is
// pending); a controller without the attribute runs none.
bool isOFARunning(const Core::Device& controller);

}  // namespace Operations
