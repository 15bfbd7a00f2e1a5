// Moves an array across the boot connector: an array move under a name of
// its own.
#pragma once

#include "velkor/tavor/config/arrays/WriteMoveArray.h"

namespace Operations {

class WriteMoveArrayAcrossBootConnector : public WriteMoveArray {
 protected:
  std::string nameImpl() const override;
};

}  // namespace Operations
