// Publishes a text attribute on a device found by discovery; an empty text
// is not published.
#pragma once

#include <string>

#include "velkor/tavor/core/Device.h"

namespace Operations {

inline void publishText(Core::Device& device, const char* name, const std::string& value) {
  Core::AttributePublisher::Publish(device, Core::Attribute(name, Core::AttributeValue(value)), false);
}

}  // namespace Operations
