#include "emulator/bmic/Carried.h"

#include <cerrno>

#include "emulator/bmic/Family.h"
#include "emulator/bmic/Node.h"
#include "emulator/bmic/State.h"
#include "emulator/machine/Machine.h"

namespace emulator::bmic {

Answer Node::atController(Machine& m, const std::uint8_t* cdb, std::size_t cdbLength,
                          const std::vector<std::uint8_t>& dataOut, std::span<std::uint8_t> dataIn,
                          ReceivedFrame record) {
  for (const auto& [index, c] : controllersOf(m.description()))
    if (c.pci == pci_) return execute(m, index, c, Lun{}, cdb, cdbLength, dataOut, dataIn, std::move(record));
  Answer gone;
  gone.error = ENODEV;
  return gone;
}

bool carriesController(Machine& m, const std::string& pci) {
  for (const auto& [index, c] : controllersOf(m.description()))
    if (c.pci == pci) return true;
  return false;
}

std::optional<Answer> runOnCarriedController(Machine& m, const std::string& pci,
                                             const CarriedRequest& request) {
  FirmwareRunner* runner = runnerOf(m);
  if (runner == nullptr || !carriesController(m, pci)) return std::nullopt;
  Node node(request.node, pci, false, *runner);
  ReceivedFrame record;
  record.request = request.request;
  record.header = request.header;
  return node.atController(m, request.cdb, request.cdbLength, request.dataOut, request.dataIn,
                           std::move(record));
}

}  // namespace emulator::bmic
