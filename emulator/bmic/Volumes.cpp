#include "emulator/bmic/Volumes.h"

#include <linux/hdreg.h>
#include <scsi/sg.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "emulator/bmic/Command.h"
#include "emulator/bmic/State.h"
#include "emulator/machine/Family.h"
#include "emulator/machine/Machine.h"
#include "emulator/machine/StrictObject.h"
#include "emulator/machine/Vfs.h"

namespace emulator::bmic {

namespace {

using nlohmann::json;

constexpr unsigned kVolumeMajor = 8;
constexpr unsigned long kVolumeSgIo = 0x2285;
constexpr unsigned long kVolumeAtaIdentify = 0x030D;
constexpr unsigned long kVolumeGeometry = 0x0301;
constexpr unsigned long kVolumeBlockSize = 0x1268;
constexpr unsigned long kVolumeInfo = 0x800C4211;

int volumeFail(int error) {
  errno = error;
  return -1;
}

int volumeHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <std::size_t N>
std::array<std::uint8_t, N> volumeHexBytes(const json& v, const std::string& path) {
  const std::string t = v.is_string() ? v.get<std::string>() : std::string();
  std::array<std::uint8_t, N> out{};
  if (t.size() != 2 * N) StrictObject::fail(path, "expected " + std::to_string(2 * N) + " hexadecimal digits");
  for (std::size_t i = 0; i < N; ++i) {
    const int hi = volumeHexDigit(t[2 * i]), lo = volumeHexDigit(t[2 * i + 1]);
    if (hi < 0 || lo < 0) StrictObject::fail(path, "expected hexadecimal digits");
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return out;
}

std::string volumeText(StrictObject& o, const std::string& key) {
  const json* v = o.find(key);
  if (v == nullptr) return std::string();
  if (!v->is_string()) StrictObject::fail(o.path(key), "expected a text");
  return v->get<std::string>();
}

std::uint64_t volumeNumber(StrictObject& o, const std::string& key, std::uint64_t fallback, std::uint64_t max) {
  const json* v = o.find(key);
  if (v == nullptr) return fallback;
  if (!v->is_number_unsigned() || v->get<std::uint64_t>() > max)
    StrictObject::fail(o.path(key), "expected a number from 0 to " + std::to_string(max));
  return v->get<std::uint64_t>();
}

bool volumeFlag(StrictObject& o, const std::string& key, bool fallback) {
  const json* v = o.find(key);
  if (v == nullptr) return fallback;
  if (!v->is_boolean()) StrictObject::fail(o.path(key), "expected true or false");
  return v->get<bool>();
}

Volume volumeFromJson(const json& j, const std::string& path) {
  StrictObject o(j, path);
  Volume v;
  v.name = volumeText(o, "name");
  if (v.name.empty() || v.name.find('/') != std::string::npos || v.name.find("..") != std::string::npos)
    StrictObject::fail(o.path("name"), "expected a block device name such as \"sdb\"");
  v.size = volumeNumber(o, "size", v.size, ~std::uint64_t{0});
  v.removable = volumeFlag(o, "removable", false);
  v.vendor = volumeText(o, "vendor");
  v.model = volumeText(o, "model");
  if (o.find("uniqueId") != nullptr) v.uniqueId = volumeText(o, "uniqueId");
  v.scsi = volumeFlag(o, "scsi", true);
  if (o.find("serial") != nullptr) v.serial = volumeText(o, "serial");
  if (const json* n = o.find("naa")) v.naa = volumeHexBytes<16>(*n, o.path("naa"));
  if (const json* a = o.find("ata")) {
    StrictObject ata(*a, o.path("ata"));
    v.ata = true;
    v.ataSerial = volumeText(ata, "serial");
    if (const json* w = ata.find("wwn")) v.wwn = volumeHexBytes<8>(*w, ata.path("wwn"));
    ata.done();
  }
  v.blockSize = static_cast<std::uint32_t>(volumeNumber(o, "blockSize", 512, 0x7FFFFFFF));
  if (o.find("physicalBlockSize") != nullptr)
    v.physicalBlockSize = static_cast<std::uint32_t>(volumeNumber(o, "physicalBlockSize", 0, 0x7FFFFFFF));
  if (const json* g = o.find("geometry")) {
    StrictObject geometry(*g, o.path("geometry"));
    v.geometry = std::array<std::uint32_t, 3>{
        static_cast<std::uint32_t>(volumeNumber(geometry, "heads", 255, 255)),
        static_cast<std::uint32_t>(volumeNumber(geometry, "sectors", 63, 255)),
        static_cast<std::uint32_t>(volumeNumber(geometry, "cylinders", 0, 0xFFFF))};
    geometry.done();
  }
  v.openCount = static_cast<std::int32_t>(volumeNumber(o, "openCount", 1, 0x7FFFFFFF));
  v.olderSysfs = volumeFlag(o, "olderSysfs", false);
  if (const json* list = o.find("partitions")) {
    if (!list->is_array()) StrictObject::fail(o.path("partitions"), "expected a list");
    for (std::size_t i = 0; i < list->size(); ++i) {
      StrictObject p((*list)[i], o.path("partitions") + "[" + std::to_string(i) + "]");
      VolumePartition part;
      part.number = static_cast<std::uint32_t>(volumeNumber(p, "number", 1, 0xFFFF));
      part.start = volumeNumber(p, "start", 0, ~std::uint64_t{0});
      part.size = volumeNumber(p, "size", 0, ~std::uint64_t{0});
      p.done();
      v.partitions.push_back(part);
    }
  }
  if (const json* m = o.find("medium")) v.medium = mediumFromJson(*m, o.path("medium"));
  o.done();
  return v;
}

// What sysfs shows of a partition name: the disk's name, then "p" when the
// disk's name ends in a digit, then the number.
std::string volumePartitionName(const std::string& disk, std::uint32_t number) {
  const bool digit = !disk.empty() && disk.back() >= '0' && disk.back() <= '9';
  return disk + (digit ? "p" : "") + std::to_string(number);
}

// A sysfs text as the kernel pads it: the vendor to 8 characters, the model to 16.
std::string volumePadded(const std::string& t, std::size_t width) {
  return t + std::string(t.size() < width ? width - t.size() : 0, ' ') + "\n";
}

}  // namespace

std::vector<Volume> volumesOf(StrictObject& o) {
  std::vector<Volume> out;
  const json* list = o.find("volumes");
  if (list == nullptr) return out;
  if (!list->is_array()) StrictObject::fail(o.path("volumes"), "expected a list");
  for (std::size_t i = 0; i < list->size(); ++i)
    out.push_back(volumeFromJson((*list)[i], o.path("volumes") + "[" + std::to_string(i) + "]"));
  return out;
}

// The block node of one volume: found again by controller and name at every
// request, so that the description read fresh is what answers.
class VolumeNode : public NodeHandler {
 public:
  VolumeNode(std::string pci, std::string name) : pci_(std::move(pci)), name_(std::move(name)) {}

  int ioctl(Machine& m, unsigned long request, void* arg) override {
    const Volume* v = nullptr;
    Controller owner;
    for (auto& [index, c] : controllersOf(m.description())) {
      if (c.pci != pci_) continue;
      owner = c;
      for (const Volume& candidate : owner.volumes)
        if (candidate.name == name_) v = &candidate;
    }
    if (v == nullptr) return volumeFail(ENXIO);
    if (arg == nullptr) return volumeFail(EFAULT);
    char name[32];
    std::snprintf(name, sizeof name, "volume ioctl 0x%lX", request);
    switch (request) {
      case kVolumeSgIo:
        if (!v->scsi) return volumeFail(ENOTTY);
        return sgIo(m, *v, static_cast<sg_io_hdr_t*>(arg));
      case kVolumeAtaIdentify: {
        if (!v->ata) return volumeFail(ENOTTY);
        m.countCommand("bmic", name);
        auto* id = static_cast<std::uint8_t*>(arg);
        std::memset(id, 0, 512);
        std::memset(id + 20, ' ', 20);
        std::memcpy(id + 20, v->ataSerial.data(), std::min<std::size_t>(v->ataSerial.size(), 20));
        // Words 108-111, each word's high byte first in the name.
        for (std::size_t i = 0; i < 8; ++i) id[216 + (i ^ 1)] = v->wwn[i];
        return 0;
      }
      case kVolumeGeometry: {
        if (!v->geometry) return volumeFail(ENOTTY);
        m.countCommand("bmic", name);
        auto* g = static_cast<struct hd_geometry*>(arg);
        std::memset(g, 0, sizeof *g);
        g->heads = static_cast<unsigned char>((*v->geometry)[0]);
        g->sectors = static_cast<unsigned char>((*v->geometry)[1]);
        g->cylinders = static_cast<unsigned short>((*v->geometry)[2]);
        return 0;
      }
      case kVolumeBlockSize: {
        m.countCommand("bmic", name);
        const int size = static_cast<int>(v->blockSize);
        std::memcpy(arg, &size, sizeof size);
        return 0;
      }
      case kVolumeInfo: {
        if (name_.rfind("fciss!", 0) != 0) return volumeFail(ENOTTY);
        m.countCommand("bmic", name);
        const std::int32_t info[3] = {0, v->openCount, static_cast<std::int32_t>(v->partitions.size())};
        std::memcpy(arg, info, sizeof info);
        return 0;
      }
      default:
        return volumeFail(ENOTTY);
    }
  }

 private:
  // INQUIRY: the standard answer and the pages 0x00, 0x80 and 0x83; any
  // other command CHECK CONDITION, ILLEGAL REQUEST, invalid operation code.
  int sgIo(Machine& m, const Volume& v, sg_io_hdr_t* h) {
    if (h->interface_id != 'S') return volumeFail(ENOSYS);
    if (h->cmdp == nullptr || h->cmd_len == 0 || h->cmd_len > 16) return volumeFail(EINVAL);
    if (h->dxfer_len != 0 && h->dxferp == nullptr) return volumeFail(EFAULT);
    const std::uint8_t* cdb = h->cmdp;
    std::vector<std::uint8_t> answer;
    std::uint32_t status = 0;
    char name[32];
    MediumAnswer direct;
    if (v.medium) direct = answerMedium(*v.medium, v.serial.has_value(), cdb, h->cmd_len, h->dxfer_len);
    if (direct.handled) {
      std::snprintf(name, sizeof name, "volume scsi 0x%02X", cdb[0]);
      answer = std::move(direct.data);
      status = direct.status;
    } else if (cdb[0] == 0x12 && (cdb[1] & 1) == 0) {
      std::snprintf(name, sizeof name, "volume inquiry");
      answer.assign(36, 0);
      answer[4] = 31;
      std::memset(answer.data() + 8, ' ', 24);
      std::memcpy(answer.data() + 8, v.vendor.data(), std::min<std::size_t>(v.vendor.size(), 8));
      std::memcpy(answer.data() + 16, v.model.data(), std::min<std::size_t>(v.model.size(), 16));
      if (v.medium) std::memcpy(answer.data() + 32, v.medium->revision.data(), std::min<std::size_t>(v.medium->revision.size(), 4));
    } else if (cdb[0] == 0x12) {
      std::snprintf(name, sizeof name, "volume vpd 0x%02X", cdb[2]);
      if (cdb[2] == 0x00) {
        answer = {0x00, 0x00, 0x00, 0x00, 0x00};
        if (v.serial) answer.push_back(0x80);
        if (v.naa) answer.push_back(0x83);
        answer[3] = static_cast<std::uint8_t>(answer.size() - 4);
      } else if (cdb[2] == 0x80 && v.serial) {
        answer = {0x00, 0x80, 0x00, static_cast<std::uint8_t>(std::min<std::size_t>(v.serial->size(), 250))};
        answer.insert(answer.end(), v.serial->begin(), v.serial->begin() + answer[3]);
      } else if (cdb[2] == 0x83 && v.naa) {
        answer = {0x00, 0x83, 0x00, 20, 0x01, 0x03, 0x00, 16};
        answer.insert(answer.end(), v.naa->begin(), v.naa->end());
      } else {
        status = kInvalidField;
      }
    } else {
      std::snprintf(name, sizeof name, "volume scsi 0x%02X", cdb[0]);
      status = kInvalidOpcode;
    }
    m.countCommand("bmic", name);
    h->status = 0;
    h->host_status = h->driver_status = 0;
    h->sb_len_wr = 0;
    h->resid = static_cast<int>(h->dxfer_len);
    if (status == 0 && !direct.sense.empty()) {
      // An answer with data and a sense of its own (an ATA return).
      h->status = 2;
      h->driver_status = 0x08;
      if (h->sbp != nullptr) {
        const std::size_t n = std::min<std::size_t>(direct.sense.size(), h->mx_sb_len);
        std::memcpy(h->sbp, direct.sense.data(), n);
        h->sb_len_wr = static_cast<unsigned char>(n);
      }
    } else if (status != 0) {
      h->status = 2;
      h->driver_status = 0x08;
      const std::vector<std::uint8_t> sense = senseOf(status);
      if (h->sbp != nullptr) {
        const std::size_t n = std::min<std::size_t>(sense.size(), h->mx_sb_len);
        std::memcpy(h->sbp, sense.data(), n);
        h->sb_len_wr = static_cast<unsigned char>(n);
      }
      return 0;
    }
    if (h->dxfer_direction == SG_DXFER_FROM_DEV) {
      const std::size_t n = std::min<std::size_t>(answer.size(), h->dxfer_len);
      if (n != 0) std::memcpy(h->dxferp, answer.data(), n);  // an empty answer has no data pointer
      h->resid = static_cast<int>(h->dxfer_len - n);
    }
    return 0;
  }

  std::string pci_;
  std::string name_;
};

VolumeNodes::VolumeNodes() = default;
VolumeNodes::~VolumeNodes() = default;

void VolumeNodes::clear() { nodes_.clear(); }

void VolumeNodes::add(Vfs& vfs, const Controller& c) {
  const std::string d = c.sysfsDirectory();
  for (std::size_t i = 0; i < c.volumes.size(); ++i) {
    const Volume& v = c.volumes[i];
    // The device the block device belongs to: a SCSI device of the
    // controller's host, or the NVMe controller.
    std::string device;
    if (c.nvme) {
      device = d + "/nvme/nvme" + std::to_string(c.nvme->index);
    } else {
      const std::string h = std::to_string(c.host), t = std::to_string(i + 1);
      device = d + "/host" + h + "/target" + h + ":0:" + t + "/" + h + ":0:" + t + ":0";
      vfs.addFile(device + "/type", "0\n");
    }
    if (!v.vendor.empty()) vfs.addFile(device + "/vendor", volumePadded(v.vendor, 8));
    if (!v.model.empty()) vfs.addFile(device + "/model", volumePadded(v.model, 16));
    if (v.uniqueId) vfs.addFile(device + "/unique_id", *v.uniqueId + "\n");
    const std::string block = v.olderSysfs ? "/sys/block/" + v.name
                              : (c.nvme ? device : device + "/block") + "/" + v.name;
    vfs.addFile(block + "/size", std::to_string(v.size) + "\n");
    vfs.addFile(block + "/removable", v.removable ? "1\n" : "0\n");
    vfs.addSymlink(block + "/device", device);
    vfs.addFile(block + "/queue/logical_block_size", std::to_string(v.blockSize) + "\n");
    if (v.physicalBlockSize)
      vfs.addFile(block + "/queue/physical_block_size", std::to_string(*v.physicalBlockSize) + "\n");
    for (const VolumePartition& p : v.partitions) {
      const std::string part = block + "/" + volumePartitionName(v.name, p.number);
      vfs.addFile(part + "/start", std::to_string(p.start) + "\n");
      vfs.addFile(part + "/size", std::to_string(p.size) + "\n");
    }
    if (v.olderSysfs)
      vfs.addSymlink(device + "/block", block);
    else
      vfs.addSymlink("/sys/block/" + v.name, block);

    std::string node = v.name;
    const std::size_t bang = node.find('!');
    if (bang != std::string::npos) node[bang] = '/';
    nodes_.push_back(std::make_unique<VolumeNode>(c.pci, v.name));
    vfs.addBlockDevice("/dev/" + node, kVolumeMajor, static_cast<unsigned>(nodes_.size() - 1),
                       nodes_.back().get());
  }
}

void VolumeNodes::finish(Vfs& vfs) {
  if (!nodes_.empty()) vfs.registerBlockMajor(kVolumeMajor, "sd");
}

}  // namespace emulator::bmic
