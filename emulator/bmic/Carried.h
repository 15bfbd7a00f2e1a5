// The second-line controller that a first-family adapter carries (the
// "bmic" controller at the adapter's PCI address, on the first family's
// driver): the first family's raw SCSI requests to the adapter's virtual
// device run on it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "emulator/bmic/Execute.h"

namespace emulator {
class Machine;
}

namespace emulator::bmic {

struct CarriedRequest {
  std::string node;                  // the first family's node ("/dev/kel0")
  unsigned long request = 0;         // its ioctl
  std::vector<std::uint8_t> header;  // the request block as it arrived
  const std::uint8_t* cdb = nullptr;
  std::size_t cdbLength = 0;
  std::vector<std::uint8_t> dataOut;
  std::span<std::uint8_t> dataIn;
};

// Whether the adapter at `pci` carries a second-line controller.
bool carriesController(Machine& m, const std::string& pci);
// Runs the command block on the carried controller; nullopt when there is none.
std::optional<Answer> runOnCarriedController(Machine& m, const std::string& pci,
                                             const CarriedRequest& request);

}  // namespace emulator::bmic
