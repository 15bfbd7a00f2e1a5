// Gives an operation its SET arguments from (name, value) pairs, as a client
// of the library names them.
#pragma once

#include "velkor/tavor/core/DeviceOperation.h"

namespace tavor_test {

template <class Pairs>
void setArguments(Core::DeviceOperation& op, const Pairs& args) {
  for (const auto& [name, value] : args)
    op.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::SET, Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
}

}  // namespace tavor_test
