// The plug-in interface of the emulated firmware: a loaded machine is given
// the list of families (emulator/Families.cpp names the built-in ones) and
// makes one instance of each, which builds its /proc, /sys and /dev entries
// and answers its nodes' ioctls. The instance is the family's run state on
// that machine (frame log, fault counters, library sessions).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace emulator {

class Machine;  // description, lock, save, clock, counters, faults
class Vfs;

// Answers the calls made on one device node (a controller's node, a SCSI
// generic node...).
class NodeHandler {
 public:
  virtual ~NodeHandler() = default;
  // Called with the machine's lock held and the description loaded fresh;
  // changes made through Machine::mutableDescription() are saved when it
  // returns. Returns what the ioctl system call returns; sets errno on -1.
  // An exception thrown here becomes -1 with errno EIO, and its changes are
  // dropped.
  virtual int ioctl(Machine& m, unsigned long request, void* arg) = 0;
  // read() and write() on the node, under the same conditions. A node that
  // does not take them fails with EINVAL, as a Linux driver without them does.
  virtual ssize_t read(Machine& m, void* buf, size_t count);
  virtual ssize_t write(Machine& m, const void* buf, size_t count);
};

// One controller family's firmware. Instances are made per loaded machine.
class Family {
 public:
  virtual ~Family() = default;
  // Builds the family's /proc, /sys and /dev entries from the description
  // (all of it: the family finds its own controllers, "family": "<name>").
  // Called at load and again, on a fresh Vfs, whenever the description is
  // reloaded after another process changed it. Generated files must read the
  // description when they run (through Machine), never keep references into
  // it. Throws (std::exception) on a description it cannot serve; the message
  // is shown to the user.
  virtual void populate(Machine& m, Vfs& vfs) = 0;
};

using FamilyFactory = std::function<std::unique_ptr<Family>()>;

// One family a machine knows: its name (a controller's "family") and its
// factory. A family without a factory is named but not emulated yet: a
// controller of it stops the machine from loading, saying so.
struct FamilyEntry {
  std::string name;
  FamilyFactory make;
};
using FamilyList = std::vector<FamilyEntry>;

}  // namespace emulator
