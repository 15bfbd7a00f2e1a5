// The product id under which an enclosure, expander or enclosure processor
// (SEP) is known to the rest of the library: the raw product identification
// the device reports, with the variants of one product family replaced by
// the family's id.
#pragma once

#include <string>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

namespace SepUtils {

// The device's ATTR_NAME_PRODUCT_ID, normalised; empty when it has none.
// Calls run one at a time (one process-wide mutex, not re-entrant).
std::string getProductId(Common::shared_ptr<Core::Device> device);
std::string getProductId(const Core::Device& device);

}  // namespace SepUtils
