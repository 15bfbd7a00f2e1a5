// Creates an array on the boot connector's drives: an array creation under
// a name of its own.
#pragma once

#include "velkor/tavor/config/create/WriteCreateArray.h"

namespace Operations {

class WriteCreateBootConnectorArray : public WriteCreateArray {
 protected:
  std::string nameImpl() const override;
};

}  // namespace Operations
