// The second line's controllers on an emulated machine: the PCI function in
// sysfs (ids, class, driver link), the SCSI host with the controller's own
// SCSI device (type 12) and its scsi_generic and bsg entries, the driver's
// SSD I/O path status, and the nodes /dev/sg<N> and /dev/bsg/<h:0:0:0>.
#include "emulator/bmic/Family.h"

#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/bmic/Csmi.h"
#include "emulator/bmic/Node.h"
#include "emulator/bmic/Nvme.h"
#include "emulator/bmic/State.h"
#include "emulator/bmic/Volumes.h"
#include "emulator/machine/Machine.h"
#include "emulator/machine/Vfs.h"

namespace emulator::bmic {

namespace {

constexpr unsigned kSgMajor = 21;
constexpr unsigned kBsgMajor = 248;
constexpr unsigned kCsmiMajor = 247;
constexpr unsigned kNvmeMajor = 246;

std::string id(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x\n", digits, value);
  return text;
}

// Whether a first-family adapter sits at the PCI address (it then carries
// the second-line controller described there).
bool carriedAt(const nlohmann::json& description, const std::string& pci) {
  auto list = description.find("controllers");
  if (list == description.end() || !list->is_array()) return false;
  for (const nlohmann::json& c : *list) {
    if (!c.is_object() || c.value("family", std::string()) != "fsa") continue;
    auto address = c.find("pci");
    if (address != c.end() && address->is_object() && address->value("address", std::string()) == pci)
      return true;
  }
  return false;
}

class BmicFamily : public emulator::Family {
 public:
  FirmwareRunner& runner() { return runner_; }

  void populate(Machine& m, Vfs& vfs) override {
    nodes_.clear();
    nvmes_.clear();
    volumes_.clear();
    bsgCount_ = 0;
    std::set<std::string> pcis;
    std::set<std::uint32_t> hosts, sgs;
    for (const auto& [index, c] : controllersOf(m.description())) {
      const std::string where = "controllers[" + std::to_string(index) + "]";
      if (!pcis.insert(c.pci).second)
        throw std::runtime_error(where + ".pci: " + c.pci + " is used by another controller");
      if (!hosts.insert(c.host).second)
        throw std::runtime_error(where + ".host: host " + std::to_string(c.host) +
                                 " is used by another controller");
      if ((c.node == NodeKind::Sg || c.node == NodeKind::Both) && !sgs.insert(c.sg).second)
        throw std::runtime_error(where + ".sg: sg" + std::to_string(c.sg) +
                                 " is used by another controller");
      add(vfs, c, carriedAt(m.description(), c.pci));
    }
    if (!csmiControllersOf(m.description()).empty()) {
      vfs.registerCharMajor(kCsmiMajor, "hbx2ctl");
      vfs.addCharDevice("/dev/hbx2ctl", kCsmiMajor, 0, &csmi_);
    }
    addFirmware(m, vfs);
    if (!sgs.empty()) vfs.registerCharMajor(kSgMajor, "sg");
    if (!nvmes_.empty()) vfs.registerCharMajor(kNvmeMajor, "nvme");
    if (bsgCount_ != 0) vfs.registerCharMajor(kBsgMajor, "bsg");
    volumes_.finish(vfs);
  }

 private:
  // The server firmware's side: UEFI's systab and variables (writes land
  // in the description), and /dev/mem, the first MiB of physical memory.
  void addFirmware(Machine& m, Vfs& vfs) {
    const Settings settings = settingsOf(m.description());
    if (settings.uefi) vfs.addFile("/sys/firmware/efi/systab", "ACPI20=0x7ff7e000\n");
    Machine* machine = &m;
    for (const auto& [name, bytes] : settings.efiVariables) {
      const std::string key = name;
      vfs.addGeneratedFile(
          "/sys/firmware/efi/efivars/" + name,
          [machine, key] {
            const std::vector<std::uint8_t> b = settingsOf(machine->description()).efiVariables[key];
            return std::string(b.begin(), b.end());
          },
          [machine, key](const std::string& data) {
            machine->mutableDescription()["bmic"]["efiVariables"][key] =
                hexOf(std::vector<std::uint8_t>(data.begin(), data.end()));
            return 0;
          });
    }
    if (!settings.memory.empty()) {
      vfs.addGeneratedFile("/dev/mem", [machine] {
        std::string image(0x100000, '\0');
        for (const auto& [address, bytes] : settingsOf(machine->description()).memory)
          std::copy(bytes.begin(), bytes.end(), image.begin() + address);
        return image;
      });
    }
  }

  void add(Vfs& vfs, const Controller& c, bool carried) {
    const std::string d = c.sysfsDirectory();
    vfs.addSymlink("/sys/bus/pci/devices/" + c.pci, d);
    vfs.addFile(d + "/class", id(c.pciClass, 6));
    vfs.addFile(d + "/vendor", id(c.vendor, 4));
    vfs.addFile(d + "/device", id(c.device, 4));
    vfs.addFile(d + "/subsystem_vendor", id(c.subsystemVendor, 4));
    vfs.addFile(d + "/subsystem_device", id(c.subsystemDevice, 4));
    vfs.addDirectory("/sys/bus/pci/drivers/" + c.driver);
    vfs.addSymlink("/sys/bus/pci/drivers/" + c.driver + "/" + c.pci, d);
    vfs.addSymlink(d + "/driver", "/sys/bus/pci/drivers/" + c.driver);
    // A controller that a first-family adapter carries: its SCSI host is
    // the adapter's.
    if (carried) return;
    volumes_.add(vfs, c);
    if (c.nvme) {
      const std::string n = "nvme" + std::to_string(c.nvme->index);
      vfs.addFile(d + "/nvme/" + n + "/dev", std::to_string(kNvmeMajor) + ":" + std::to_string(c.nvme->index) + "\n");
      nvmes_.push_back(std::make_unique<NvmeNode>(c.nvme->index, runner_));
      vfs.addCharDevice("/dev/" + n, kNvmeMajor, c.nvme->index, nvmes_.back().get());
      return;
    }

    const std::string h = std::to_string(c.host);
    const std::string host = d + "/host" + h;
    const std::string name = c.scsiName();
    const std::string device = host + "/target" + h + ":0:0/" + name;
    if (c.node != NodeKind::None) vfs.addFile(device + "/type", "12\n");
    const std::string scsiHost = host + "/scsi_host/host" + h;
    vfs.addFile(scsiHost + "/proc_name", c.driver + "\n");
    if (c.ssdPathStatus) vfs.addFile(scsiHost + "/ostrel_ssd_vantle_path_status", *c.ssdPathStatus + "\n");
    vfs.addSymlink("/sys/class/scsi_host/host" + h, scsiHost);
    vfs.addSymlink("/sys/bus/scsi/devices/host" + h, host);
    if (c.node != NodeKind::None) {
      vfs.addSymlink("/sys/class/scsi_device/" + name, device + "/scsi_device/" + name);
      vfs.addDirectory(device + "/scsi_device/" + name);
    }

    const bool sg = c.node == NodeKind::Sg || c.node == NodeKind::Both;
    const bool bsg = c.node != NodeKind::None;
    if (sg) {
      const std::string n = "sg" + std::to_string(c.sg);
      vfs.addFile(device + "/scsi_generic/" + n + "/dev", std::to_string(kSgMajor) + ":" + std::to_string(c.sg) + "\n");
      nodes_.push_back(std::make_unique<Node>("/dev/" + n, c.pci, false, runner_));
      vfs.addCharDevice("/dev/" + n, kSgMajor, c.sg, nodes_.back().get());
    }
    if (bsg) {
      const unsigned bsgMinor = bsgCount_++;
      vfs.addFile(device + "/bsg/" + name + "/dev", std::to_string(kBsgMajor) + ":" + std::to_string(bsgMinor) + "\n");
      nodes_.push_back(std::make_unique<Node>("/dev/bsg/" + name, c.pci, true, runner_));
      vfs.addCharDevice("/dev/bsg/" + name, kBsgMajor, bsgMinor, nodes_.back().get());
    }
  }

  FirmwareRunner runner_{commandTable(), familySpec()};
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<std::unique_ptr<NvmeNode>> nvmes_;
  CsmiNode csmi_{runner_};
  VolumeNodes volumes_;
  unsigned bsgCount_ = 0;
};

}  // namespace

std::unique_ptr<emulator::Family> makeFamily() { return std::make_unique<BmicFamily>(); }

FirmwareRunner* runnerOf(Machine& m) {
  auto* family = dynamic_cast<BmicFamily*>(m.family("bmic"));
  return family == nullptr ? nullptr : &family->runner();
}

}  // namespace emulator::bmic
