// The third family's controllers on an emulated machine: the RAID driver's
// /proc/devices entries and ioctl nodes, the SCSI hosts in sysfs and the
// driver's attributes.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/dcmd/Family.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/dcmd/InfoRecord.h"
#include "emulator/dcmd/ScsiDisk.h"
#include "emulator/machine/Family.h"
#include "emulator/machine/Machine.h"
#include "emulator/machine/Vfs.h"

namespace emulator::zorvath {

namespace {

using nlohmann::json;

// A list member of an object, or an empty list (never a copy).
const json& familyList(const json& object, const char* key) {
  static const json empty = json::array();
  auto it = object.find(key);
  return it != object.end() && it->is_array() ? *it : empty;
}

// The item of the controller's list `key` whose `idKey` is `id`, or null.
json* itemById(json& ctrl, const std::string& key, const std::string& idKey, int id) {
  auto list = ctrl.find(key);
  if (list == ctrl.end() || !list->is_array()) return nullptr;
  for (json& item : *list)
    if (item.is_object() && item.value(idKey, -1) == id) return &item;
  return nullptr;
}

constexpr unsigned kDefaultMajor = 245;
constexpr unsigned kDefaultSwrMajor = 246;
constexpr const char* kPciParent = "/sys/devices/pci0000:00/0000:00:02.0/";

class ZorvathFamily : public Family {
 public:
  FirmwareRunner& runner() { return runner_; }

  void populate(Machine& m, Vfs& vfs) override {
    const json& d = m.description();
    json settings = d.value("zorvath", json::object());
    if (!settings.is_object()) throw std::runtime_error("\"zorvath\" must be an object");
    const json& ctrls = familyList(d, "controllers");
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
    addDisks(m, vfs, ctrls);
    Machine* machine = &m;
    vfs.addGeneratedFile(
        "/proc/scsi/scsi", [] { return std::string("Attached devices:\n"); },
        [machine](const std::string& data) {
          machine->mutableDescription()["zorvath"]["procScsiWrites"].push_back(data);
          return 0;
        });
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
    if (auto w = c.find("linkWidth"); w != c.end())
      vfs.addFile("/sys/bus/pci/devices/" + pci + "/current_link_width",
                  std::to_string(w->get<int>()) + "\n");
    vfs.addSymlink(classDir + "/device",
                   "../../../devices/pci0000:00/0000:00:02.0/" + pci + "/" + host);
    Machine* machine = &m;
    vfs.addGeneratedFile(
        classDir + "/scan", [] { return std::string(); },
        [machine, index](const std::string& data) {
          machine->mutableDescription()["controllers"][index]["scanWrites"].push_back(data);
          return 0;
        });
  }

  // /dev/sd<letters> for every exposed virtual drive (channel 2) and
  // host-visible drive (channel 0), controller by controller, and their SCSI
  // devices in sysfs with a writable "delete".
  void addDisks(Machine& m, Vfs& vfs, const json& ctrls) {
    unsigned index = 0;
    Machine* machine = &m;
    auto add = [&](size_t ctrl, int host, int channel, int target, const json& item,
                   const char* list, const char* idKey) {
      if (index > 701) return;
      std::string letters;
      if (index / 26 != 0) letters += static_cast<char>(96 + index / 26);
      letters += static_cast<char>(97 + index % 26);
      std::vector<uint8_t> page(64, 0);
      if (auto v = item.find("vpd83"); v != item.end()) {
        std::vector<uint8_t> bytes = parseHexBytes(v->get<std::string>());
        std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), 64), page.begin());
      }
      disks_.push_back(std::make_unique<ScsiDisk>(host, channel, target, page));
      vfs.addCharDevice("/dev/sd" + letters, 8, index * 16, disks_.back().get());
      std::string dev = "/sys/bus/scsi/devices/" + std::to_string(host) + ":" +
                        std::to_string(channel) + ":" + std::to_string(target) + ":0";
      vfs.addDirectory(dev + "/block/sd" + letters);
      std::string key = list;
      vfs.addGeneratedFile(
          dev + "/delete", [] { return std::string(); },
          [machine, ctrl, key, idKey = std::string(idKey), target](const std::string&) {
            // The item by its id: an earlier command of the run may have
            // removed another one before it (or this one).
            json* item = itemById(machine->mutableDescription()["controllers"][ctrl], key, idKey,
                                  target);
            if (item == nullptr) return ENODEV;
            (*item)["exposed"] = false;
            return 0;
          });
      ++index;
    };
    for (size_t i = 0; i < ctrls.size(); ++i) {
      const json& c = ctrls[i];
      if (c.value("family", std::string()) != "zorvath") continue;
      int host = c["host"].get<int>();
      const json& vds = familyList(c, "virtualDrives");
      for (size_t v = 0; v < vds.size(); ++v)
        if (vds[v].value("exposed", true))
          add(i, host, 2, vds[v].value("target", 0), vds[v], "virtualDrives", "target");
      const json& pds = familyList(c, "drives");
      for (size_t p = 0; p < pds.size(); ++p)
        if (pds[p].value("state", 0) == 64 && pds[p].value("exposed", true))
          add(i, host, 0, pds[p].value("deviceId", 0), pds[p], "drives", "deviceId");
    }
  }

  std::vector<std::unique_ptr<ScsiDisk>> disks_;  // kept for every tree built
  FirmwareRunner runner_;                         // this machine's run of the table
  Firmware raid_{0, runner_};
  Firmware swRaid_{1, runner_};
  DeadNode dead_;
};

}  // namespace

std::unique_ptr<Family> makeFamily() { return std::make_unique<ZorvathFamily>(); }

FirmwareRunner* runnerOf(Machine& m) {
  auto* family = dynamic_cast<ZorvathFamily*>(m.family("zorvath"));
  return family == nullptr ? nullptr : &family->runner();
}

}  // namespace emulator::zorvath
