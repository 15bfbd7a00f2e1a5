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
#include "emulator/dcmd/State.h"
#include "emulator/machine/Family.h"
#include "emulator/machine/Machine.h"
#include "emulator/machine/Vfs.h"

namespace emulator::zorvath {

namespace {

using nlohmann::json;

constexpr unsigned kDefaultMajor = 245;
constexpr unsigned kDefaultSwrMajor = 246;
constexpr const char* kPciParent = "/sys/devices/pci0000:00/0000:00:02.0/";

// Reads a controller's typed state from the description as it is now (the
// closures below run in later transactions), changes it and writes it back.
template <class Change>
int changeController(Machine& m, size_t index, Change change) {
  json& slot = m.mutableDescription()["controllers"][index];
  Controller c = controllerFromJson(slot, "controllers[" + std::to_string(index) + "]");
  const int result = change(c);
  if (result == 0) slot = toJson(c);
  return result;
}

class ZorvathFamily : public Family {
 public:
  FirmwareRunner& runner() { return runner_; }

  std::shared_ptr<const FamilyState> state(Machine& m) {
    if (m.descriptionChanging()) return std::make_shared<const FamilyState>(readState(m.description()));
    if (!cached_ || cachedAt_ != m.descriptionGeneration()) {
      cached_ = std::make_shared<const FamilyState>(readState(m.description()));
      cachedAt_ = m.descriptionGeneration();
    }
    return cached_;
  }

  void populate(Machine& m, Vfs& vfs) override {
    // Refuses the description with one line naming the field it cannot read.
    const std::shared_ptr<const FamilyState> read = this->state(m);
    const FamilyState& state = *read;
    const Settings& settings = state.settings;
    bool types[2] = {false, false};
    for (const auto& [i, c] : state.controllers) {
      const std::string driver = c.driver.value_or("zorvath_sas");
      int type = nodeTypeOfDriver(driver);
      if (type < 0)
        throw std::runtime_error("controllers[" + std::to_string(i) + "].driver: unknown driver \"" +
                                 driver + "\"");
      types[type] = true;
      if (settings.sysfs.value_or(true)) addHost(m, vfs, i, c, driver);
    }
    const unsigned major = static_cast<unsigned>(settings.major.value_or(kDefaultMajor));
    const unsigned swrMajor = static_cast<unsigned>(settings.swrMajor.value_or(kDefaultSwrMajor));
    const bool registered = settings.registered.value_or(true);
    if (types[0] && registered) {
      vfs.registerCharMajor(major, "zorvath_sas_ioctl");
      vfs.bindCharDevice(major, 0, &raid_);
    }
    if (types[1] && registered) {
      vfs.registerCharMajor(swrMajor, "zorvath_swr_ioctl");
      vfs.bindCharDevice(swrMajor, 0, &swRaid_);
    }
    // A node left over from another driver load, with another major.
    if (settings.staleNodeMajor)
      vfs.addCharDevice("/dev/zorvath_sas_ioctl_node", static_cast<unsigned>(*settings.staleNodeMajor),
                        0, &dead_);
    if (types[0] || settings.driverVersion) {
      vfs.addFile("/sys/bus/pci/drivers/zorvath_sas/version",
                  settings.driverVersion.value_or("07.727.03.00") + "\n");
    }
    addDisks(m, vfs, state);
    Machine* machine = &m;
    vfs.addGeneratedFile(
        "/proc/scsi/scsi", [] { return std::string("Attached devices:\n"); },
        [machine](const std::string& data) {
          machine->mutableDescription()["zorvath"]["procScsiWrites"].push_back(data);
          return 0;
        });
    if (settings.supportDeviceChange)
      vfs.addFile("/sys/bus/pci/drivers/zorvath_sas/support_device_change",
                  std::to_string(*settings.supportDeviceChange) + "\n");
  }

 private:
  void addHost(Machine& m, Vfs& vfs, size_t index, const Controller& c, const std::string& driver) {
    std::string host = "host" + std::to_string(c.host);
    std::string classDir = "/sys/class/scsi_host/" + host;
    vfs.addDirectory(std::string(kPciParent) + c.pci + "/" + host);
    vfs.addDirectory(classDir);
    vfs.addFile(classDir + "/proc_name", driver + "\n");
    if (c.linkWidth)
      vfs.addFile("/sys/bus/pci/devices/" + c.pci + "/current_link_width",
                  std::to_string(*c.linkWidth) + "\n");
    vfs.addSymlink(classDir + "/device",
                   "../../../devices/pci0000:00/0000:00:02.0/" + c.pci + "/" + host);
    Machine* machine = &m;
    vfs.addGeneratedFile(
        classDir + "/scan", [] { return std::string(); },
        [machine, index](const std::string& data) {
          return changeController(*machine, index, [&](Controller& ctrl) {
            if (ctrl.scanWrites.is_null()) ctrl.scanWrites = json::array();
            ctrl.scanWrites.push_back(data);
            return 0;
          });
        });
  }

  // /dev/sd<letters> for every exposed virtual drive (channel 2) and
  // host-visible drive (channel 0), controller by controller, and their SCSI
  // devices in sysfs with a writable "delete".
  void addDisks(Machine& m, Vfs& vfs, const FamilyState& state) {
    unsigned index = 0;
    Machine* machine = &m;
    auto add = [&](size_t ctrl, std::int64_t host, int channel, std::int64_t target,
                   const std::optional<std::string>& vpd83, bool virtualDrive) {
      if (index > 701) return;
      std::string letters;
      if (index / 26 != 0) letters += static_cast<char>(96 + index / 26);
      letters += static_cast<char>(97 + index % 26);
      std::vector<uint8_t> page(64, 0);
      if (vpd83) {
        std::vector<uint8_t> bytes = parseHexBytes(*vpd83);
        std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), 64), page.begin());
      }
      disks_.push_back(std::make_unique<ScsiDisk>(static_cast<int>(host), channel,
                                                  static_cast<int>(target), page));
      vfs.addCharDevice("/dev/sd" + letters, 8, index * 16, disks_.back().get());
      std::string dev = "/sys/bus/scsi/devices/" + std::to_string(host) + ":" +
                        std::to_string(channel) + ":" + std::to_string(target) + ":0";
      vfs.addDirectory(dev + "/block/sd" + letters);
      vfs.addGeneratedFile(
          dev + "/delete", [] { return std::string(); },
          [machine, ctrl, virtualDrive, target](const std::string&) {
            // The item by its id: an earlier command of the run may have
            // removed another one before it (or this one).
            return changeController(*machine, ctrl, [&](Controller& c) {
              if (virtualDrive) {
                VirtualDrive* v = c.virtualDrive(target);
                if (v == nullptr) return ENODEV;
                v->exposed = false;
              } else {
                Drive* d = c.drive(target);
                if (d == nullptr) return ENODEV;
                d->exposed = false;
              }
              return 0;
            });
          });
      ++index;
    };
    for (const auto& [i, c] : state.controllers) {
      if (c.virtualDrives)
        for (const VirtualDrive& v : *c.virtualDrives)
          if (v.exposed.value_or(true)) add(i, c.host, 2, v.target, v.vpd83, true);
      if (c.drives)
        for (const Drive& d : *c.drives)
          if (d.state.value_or(0) == 64 && d.exposed.value_or(true))
            add(i, c.host, 0, d.deviceId, d.vpd83, false);
    }
  }

  std::vector<std::unique_ptr<ScsiDisk>> disks_;  // kept for every tree built
  FirmwareRunner runner_;                         // this machine's run of the table
  Firmware raid_{0, runner_};
  Firmware swRaid_{1, runner_};
  DeadNode dead_;
  std::shared_ptr<const FamilyState> cached_;  // the typed state at cachedAt_
  std::uint64_t cachedAt_ = 0;
};

}  // namespace

std::unique_ptr<Family> makeFamily() { return std::make_unique<ZorvathFamily>(); }

std::shared_ptr<const FamilyState> familyState(Machine& m) {
  auto* family = dynamic_cast<ZorvathFamily*>(m.family("zorvath"));
  if (family == nullptr) return std::make_shared<const FamilyState>(readState(m.description()));
  return family->state(m);
}

FirmwareRunner* runnerOf(Machine& m) {
  auto* family = dynamic_cast<ZorvathFamily*>(m.family("zorvath"));
  return family == nullptr ? nullptr : &family->runner();
}

}  // namespace emulator::zorvath
