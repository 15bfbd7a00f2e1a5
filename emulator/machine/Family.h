// The plug-in interface of the emulated firmware: each controller family
// registers a factory; a loaded machine makes one instance of every family,
// which builds its /proc, /sys and /dev entries and answers its nodes' ioctls.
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

// Called from a static registrar in the family's library.
void registerFamily(const std::string& name, FamilyFactory factory);
// Names of the registered families, sorted.
std::vector<std::string> registeredFamilies();
// A new instance of a registered family, or nullptr.
std::unique_ptr<Family> makeFamily(const std::string& name);

struct FamilyRegistrar {
  FamilyRegistrar(const std::string& name, FamilyFactory f) { registerFamily(name, std::move(f)); }
};

}  // namespace emulator
