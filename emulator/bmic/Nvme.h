// The NVMe controllers of the second line's machine: /dev/nvme<N>.
#pragma once

#include <cstdint>

#include "emulator/bmic/Command.h"
#include "emulator/machine/Family.h"

namespace emulator::bmic {

Rows nvmeRows();

class NvmeNode : public NodeHandler {
 public:
  NvmeNode(std::uint32_t index, FirmwareRunner& runner) : index_(index), runner_(runner) {}
  int ioctl(Machine& m, unsigned long request, void* arg) override;

 private:
  std::uint32_t index_;
  FirmwareRunner& runner_;
};

}  // namespace emulator::bmic
