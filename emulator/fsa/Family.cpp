// The first family's adapters on an emulated machine: the driver's line in
// /proc/devices, its PCI driver directory, the SCSI hosts in sysfs and
// /proc/scsi/kelraid, and the nodes /dev/kel<N> (made by the programs with
// mknod; any node with the driver's major and minor N reaches adapter N).
// /proc/scsi/scsi is the machine's ("files"), not this family's.
#include "emulator/fsa/Family.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/fsa/Node.h"
#include "emulator/fsa/State.h"
#include "emulator/machine/Machine.h"
#include "emulator/machine/Vfs.h"

namespace emulator::fsa {

namespace {

using nlohmann::json;

class FsaFamily : public emulator::Family {
 public:
  FsaFamily() {
    for (std::uint32_t i = 0; i < nodes_.size(); ++i)
      nodes_[i] = std::make_unique<Node>(i, runner_, run_);
  }

  FirmwareRunner& runner() { return runner_; }

  void populate(Machine& m, Vfs& vfs) override {
    const json& d = m.description();
    Settings settings;
    if (auto s = d.find("fsa"); s != d.end()) settings = settingsFromJson(*s, "fsa");
    std::vector<std::pair<std::size_t, Adapter>> adapters;
    if (auto list = d.find("controllers"); list != d.end() && list->is_array()) {
      std::set<std::uint32_t> nodes, hosts;
      for (std::size_t i = 0; i < list->size(); ++i) {
        const json& c = (*list)[i];
        if (!c.is_object() || c.value("family", std::string()) != "fsa") continue;
        const std::string where = "controllers[" + std::to_string(i) + "]";
        Adapter a = adapterFromJson(c, where);
        if (!nodes.insert(a.node).second)
          throw std::runtime_error(where + ".node: node " + std::to_string(a.node) +
                                   " is used by another adapter");
        if (!hosts.insert(a.host).second)
          throw std::runtime_error(where + ".host: host " + std::to_string(a.host) +
                                   " is used by another adapter");
        adapters.emplace_back(i, std::move(a));
      }
    }
    // Nodes there before the run: with the driver's major they reach the
    // adapter of their minor (a node a program made in an earlier run);
    // with another major nothing answers behind them.
    for (const StaleNode& n : settings.nodes) {
      NodeHandler* handler = n.major == settings.major && settings.registered
                                 ? static_cast<NodeHandler*>(nodes_[n.index].get())
                                 : &dead_;
      vfs.addCharDevice("/dev/kel" + std::to_string(n.index), n.major, n.index, handler);
    }
    if (adapters.empty()) return;
    if (settings.registered) {
      vfs.registerCharMajor(settings.major, "kelraid");
      for (const auto& [index, a] : adapters) vfs.bindCharDevice(settings.major, a.node, nodes_[a.node].get());
    }
    for (const auto& [index, a] : adapters) addHost(m, vfs, index, a, settings.sysfs);
  }

 private:
  void addHost(Machine& m, Vfs& vfs, std::size_t index, const Adapter& a, bool sysfs) {
    const std::string host = std::to_string(a.host);
    vfs.addFile("/proc/scsi/" + a.driver + "/" + host, a.hostFlags);
    if (!sysfs) return;
    const std::string device = "/sys/devices/pci0000:00/" + a.pci.address;
    vfs.addDirectory(device + "/host" + host);
    vfs.addSymlink("/sys/bus/pci/drivers/" + a.driver + "/" + a.pci.address,
                   "../../../../devices/pci0000:00/" + a.pci.address);
    const std::string dir = "/sys/class/scsi_host/host" + host;
    vfs.addFile(dir + "/proc_name", a.driver + "\n");
    vfs.addFile(dir + "/flags", a.hostFlags);
    vfs.addSymlink(dir + "/device", "../../../devices/pci0000:00/" + a.pci.address + "/host" + host);
    Machine* machine = &m;
    for (const char* name : {"scan", "reset_host"}) {
      const std::string key = std::string(name) == "scan" ? "scanWrites" : "resetWrites";
      vfs.addGeneratedFile(
          dir + "/" + name, [] { return std::string(); },
          [machine, index, key](const std::string& data) {
            json& ctrl = machine->mutableDescription()["controllers"][index];
            // Kept as hex: a write may carry a NUL ("!\0").
            static const char* digits = "0123456789abcdef";
            std::string hex;
            for (unsigned char ch : data) {
              if (!hex.empty()) hex += ' ';
              hex += digits[ch >> 4];
              hex += digits[ch & 15];
            }
            ctrl[key].push_back(hex);
            return 0;
          });
    }
  }

  FirmwareRunner runner_{commandTable(), familySpec()};
  RunState run_;
  std::array<std::unique_ptr<Node>, 16> nodes_;
  DeadNode dead_;
};

}  // namespace

std::unique_ptr<emulator::Family> makeFamily() { return std::make_unique<FsaFamily>(); }

FirmwareRunner* runnerOf(Machine& m) {
  auto* family = dynamic_cast<FsaFamily*>(m.family("fsa"));
  return family == nullptr ? nullptr : &family->runner();
}

}  // namespace emulator::fsa
