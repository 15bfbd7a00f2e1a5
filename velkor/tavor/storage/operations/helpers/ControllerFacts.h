// Reading a controller's published attributes as the settings operations
// need them: a boolean attribute is true only when its value is exactly its
// TRUE text ("ATTR_NAME_X" holds "ATTR_VALUE_X_TRUE"); any other text,
// however short, is false.
#pragma once

#include <string>

#include "velkor/tavor/core/Attributes.h"

namespace facts {

bool isTrue(const Core::AttributeSource& device, const std::string& name);

}  // namespace facts
