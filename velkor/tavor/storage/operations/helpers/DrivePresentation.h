// Presentation of a physical drive's raw attributes: its capacity as the
// marketing block count (the blocks that, shown in binary units, give the
// round decimal figure such drives are sold under), and, for one controller
// model, whether the drive's bay is the one closest to or farthest from the
// system memory. Attribute reads only; nothing is sent.
#pragma once

#include <string>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

namespace StoragePres {

class PhysicalDrive {
 public:
  // The marketing block count in decimal; empty when the drive has no total
  // block count, or a block size or total that gives no capacity.
  static std::string marketingBlocksFor(const Core::Device& drive);
  static std::string locationHintFor(Common::shared_ptr<Core::Device> controller, const Core::Device& drive);
};

}  // namespace StoragePres
