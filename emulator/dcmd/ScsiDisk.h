// A disk of the emulated operating system (/dev/sdX) that a third-family
// controller exposes: it answers SG_IO INQUIRY, SG_GET_VERSION_NUM and
// SCSI_IOCTL_GET_IDLUN from its description.
#pragma once

#include <cstdint>
#include <vector>

#include "emulator/machine/Family.h"

namespace emulator::zorvath {

class ScsiDisk : public NodeHandler {
 public:
  ScsiDisk(uint8_t host, uint8_t channel, uint8_t target, std::vector<uint8_t> vpd83)
      : host_(host), channel_(channel), target_(target), vpd83_(std::move(vpd83)) {}
  int ioctl(Machine& m, unsigned long request, void* arg) override;

 private:
  uint8_t host_, channel_, target_;
  std::vector<uint8_t> vpd83_;
};

}  // namespace emulator::zorvath
