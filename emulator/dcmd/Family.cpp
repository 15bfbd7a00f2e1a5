// The third family's controllers on an emulated machine: the RAID driver's
// /proc/devices entries and ioctl nodes, the SCSI hosts in sysfs and the
// driver's attributes.
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>

#include "emulator/dcmd/Firmware.h"
#include "emulator/machine/Family.h"
#include "emulator/machine/Machine.h"
#include "emulator/machine/Vfs.h"

namespace emulator::zorvath {

namespace {

using nlohmann::json;

constexpr unsigned kDefaultMajor = 245;
constexpr unsigned kDefaultSwrMajor = 246;
constexpr const char* kPciParent = "/sys/devices/pci0000:00/0000:00:02.0/";

class ZorvathFamily : public Family {
 public:
  void populate(Machine& m, Vfs& vfs) override {
    const json& d = m.description();
    json settings = d.value("zorvath", json::object());
    if (!settings.is_object()) throw std::runtime_error("\"zorvath\" must be an object");
    const json& ctrls = d.value("controllers", json::array());
    bool types[2] = {false, false};
    for (size_t i = 0; i < ctrls.size(); ++i) {
      const json& c = ctrls[i];
      if (c.value("family", std::string()) != "zorvath") continue;
      std::string where = "controller " + std::to_string(i) + ": ";
      if (!c.contains("host") || !c["host"].is_number_integer())
        throw std::runtime_error(where + "\"host\" (the SCSI host number) is required");
      if (!c.contains("pci") || !c["pci"].is_string())
        throw std::runtime_error(where + "\"pci\" (such as \"0000:03:00.0\") is required");
      std::string driver = c.value("driver", std::string("zorvath_sas"));
      int type = nodeTypeOfDriver(driver);
      if (type < 0) throw std::runtime_error(where + "unknown \"driver\" \"" + driver + "\"");
      types[type] = true;
      if (settings.value("sysfs", true)) addHost(m, vfs, i, c, driver);
    }
    unsigned major = settings.value("major", kDefaultMajor);
    unsigned swrMajor = settings.value("swrMajor", kDefaultSwrMajor);
    if (types[0] && settings.value("registered", true)) {
      vfs.registerCharMajor(major, "zorvath_sas_ioctl");
      vfs.bindCharDevice(major, 0, &raid_);
    }
    if (types[1] && settings.value("registered", true)) {
      vfs.registerCharMajor(swrMajor, "zorvath_swr_ioctl");
      vfs.bindCharDevice(swrMajor, 0, &swRaid_);
    }
    // A node left over from another driver load, with another major.
    if (auto stale = settings.find("staleNodeMajor"); stale != settings.end())
      vfs.addCharDevice("/dev/zorvath_sas_ioctl_node", stale->get<unsigned>(), 0, &dead_);
    if (types[0] || settings.contains("driverVersion")) {
      vfs.addFile("/sys/bus/pci/drivers/zorvath_sas/version",
                  settings.value("driverVersion", std::string("07.727.03.00")) + "\n");
    }
    if (auto dc = settings.find("supportDeviceChange"); dc != settings.end())
      vfs.addFile("/sys/bus/pci/drivers/zorvath_sas/support_device_change",
                  std::to_string(dc->get<int>()) + "\n");
  }

 private:
  void addHost(Machine& m, Vfs& vfs, size_t index, const json& c, const std::string& driver) {
    std::string host = "host" + std::to_string(c["host"].get<int>());
    std::string pci = c["pci"].get<std::string>();
    std::string classDir = "/sys/class/scsi_host/" + host;
    vfs.addDirectory(std::string(kPciParent) + pci + "/" + host);
    vfs.addDirectory(classDir);
    vfs.addFile(classDir + "/proc_name", driver + "\n");
    vfs.addSymlink(classDir + "/device", "../../../devices/pci0000:00/0000:00:02.0/" + pci + "/" + host);
    Machine* machine = &m;
    vfs.addGeneratedFile(
        classDir + "/scan", [] { return std::string(); },
        [machine, index](const std::string& data) {
          machine->mutableDescription()["controllers"][index]["scanWrites"].push_back(data);
          return 0;
        });
  }

  Firmware raid_{0};
  Firmware swRaid_{1};
  DeadNode dead_;
};

const FamilyRegistrar registrar("zorvath", [] { return std::make_unique<ZorvathFamily>(); });

}  // namespace

}  // namespace emulator::zorvath
