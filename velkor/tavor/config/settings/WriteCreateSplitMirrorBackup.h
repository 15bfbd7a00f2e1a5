// Splits a mirrored array and keeps one half as a backup: an array split
// under a name of its own.
#pragma once

#include "velkor/tavor/config/settings/WriteSplitArray.h"

namespace Operations {

class WriteCreateSplitMirrorBackup : public WriteSplitArray {
 protected:
  std::string nameImpl() const override;
};

}  // namespace Operations
