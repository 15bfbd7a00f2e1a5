// /dev/kel<N>: the driver's node of adapter N. It checks the request and
// the buffer as the driver does (a wrong request ENOTTY, a null buffer
// EFAULT, a large FIB whose sender size is out of bounds EINVAL), finds the
// adapter by its node index, and hands FIBs and the driver's own calls to
// the runner; the answer is written over the program's buffer.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "emulator/fsa/Command.h"
#include "emulator/machine/Family.h"

namespace emulator::fsa {

// What a run shares between the nodes: the event channels and the counts of
// the scripted driver failures.
struct RunState {
  Session session;
  std::map<std::pair<std::size_t, std::string>, std::uint64_t> seen;
};

class Node : public NodeHandler {
 public:
  Node(std::uint32_t index, FirmwareRunner& runner, RunState& run)
      : index_(index), runner_(runner), run_(run) {}
  int ioctl(Machine& m, unsigned long request, void* arg) override;

 private:
  int fib(Machine& m, std::size_t controller, const Adapter& a, unsigned long request,
          std::uint8_t* fib);
  int driverCall(Machine& m, std::size_t controller, const Adapter& a, unsigned long request,
                 void* arg);
  // A raw SCSI request block for the second-line controller the adapter
  // carries (RawSrb.cpp).
  int rawSrb(Machine& m, std::size_t controller, const Adapter& a, std::uint8_t* block);
  // The errno of a scripted driver failure for this command, or 0.
  int scriptedFailure(std::size_t controller, const Adapter& a, const std::string& name);

  std::uint32_t index_;
  FirmwareRunner& runner_;
  RunState& run_;
};

// A node left over from another driver load: nothing answers behind it.
class DeadNode : public NodeHandler {
 public:
  int ioctl(Machine& m, unsigned long request, void* arg) override;
};

}  // namespace emulator::fsa
