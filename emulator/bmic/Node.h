// The nodes of a second-line controller: /dev/sg<N> (SCSI generic version 3
// headers, the CISS pass-through ioctls and the driver's calls) and
// /dev/bsg/<h:c:t:l> (version 4 headers only). Each checks the request and
// its header as the driver does (a wrong request ENOTTY, a null or malformed
// header EINVAL or EFAULT), finds its controller by PCI address and hands
// the command block to the runner; a BMIC 0x68 write carrying a wrapped
// request is unwrapped here and its command run on the addressed device.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "emulator/bmic/Command.h"
#include "emulator/bmic/Execute.h"
#include "emulator/machine/Family.h"

namespace emulator::bmic {

class Node : public NodeHandler {
 public:
  Node(std::string path, std::string pci, bool bsg, FirmwareRunner& runner)
      : path_(std::move(path)), pci_(std::move(pci)), bsg_(bsg), runner_(runner) {}
  int ioctl(Machine& m, unsigned long request, void* arg) override;
  // A command block for the controller itself that arrived another way (a
  // raw request through the first-family adapter that carries it); the
  // record's node, request and header say how. (Carried.cpp)
  Answer atController(Machine& m, const std::uint8_t* cdb, std::size_t cdbLength,
                      const std::vector<std::uint8_t>& dataOut, std::span<std::uint8_t> dataIn,
                      ReceivedFrame record);

 private:
  Answer execute(Machine& m, std::size_t index, const Controller& c, const Lun& lun,
                 const std::uint8_t* cdb, std::size_t cdbLength,
                 const std::vector<std::uint8_t>& dataOut, std::span<std::uint8_t> dataIn,
                 ReceivedFrame record);
  Answer unwrap(Machine& m, std::size_t index, const Controller& c, unsigned long request,
                const std::vector<std::uint8_t>& wrapped, std::span<std::uint8_t> dataIn);
  Answer unwrapSmp(Machine& m, std::size_t index, const Controller& c, unsigned long request,
                   const std::vector<std::uint8_t>& wrapped, std::span<std::uint8_t> dataIn);
  int sgIoV3(Machine& m, std::size_t index, const Controller& c, void* arg);
  int sgIoV4(Machine& m, std::size_t index, const Controller& c, void* arg);
  int ciss(Machine& m, std::size_t index, const Controller& c, unsigned long request, void* arg);
  int driverCall(Machine& m, std::size_t index, const Controller& c, unsigned long request,
                 void* arg);

  std::string path_;
  std::string pci_;
  bool bsg_;
  FirmwareRunner& runner_;
};

}  // namespace emulator::bmic
