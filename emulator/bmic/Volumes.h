// The operating system's block devices that lie on a second-line controller
// (its volumes): their sysfs entries below the controller's SCSI host (or
// NVMe controller), /sys/block, their partitions, and the block node
// /dev/<name> answering the queries the OS access layer sends (SCSI
// INQUIRY pages through SG_IO, ATA identify, geometry, block size and the
// legacy driver's logical volume information).
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/bmic/Medium.h"

namespace emulator {
class Machine;
class StrictObject;
class Vfs;
}

namespace emulator::bmic {

struct Controller;

struct VolumePartition {
  std::uint32_t number = 1;
  std::uint64_t start = 0, size = 0;  // 512-byte blocks
};

struct Volume {
  std::string name;               // required: the sysfs name ("sdb", "fciss!c0d0", "nvme0n1")
  std::uint64_t size = 2097152;   // 512-byte blocks
  bool removable = false;
  std::string vendor, model;
  std::optional<std::string> uniqueId;
  bool scsi = true;                         // answers SG_IO
  std::optional<std::string> serial;        // page 0x80, listed when present
  std::optional<std::array<std::uint8_t, 16>> naa;  // page 0x83, listed when present
  bool ata = false;                         // answers ATA identify
  std::string ataSerial;
  std::array<std::uint8_t, 8> wwn{};
  std::uint32_t blockSize = 512;
  std::optional<std::uint32_t> physicalBlockSize;
  std::optional<std::array<std::uint32_t, 3>> geometry;  // heads, sectors, cylinders
  std::int32_t openCount = 1;               // legacy driver's volume information
  bool olderSysfs = false;                  // /sys/block/<name> a directory, not a link
  std::vector<VolumePartition> partitions;
  std::optional<Medium> medium;             // direct identity and capacity reads (Medium.h)
};

// "volumes" of a controller object.
std::vector<Volume> volumesOf(StrictObject& o);

// The block nodes of the machine's volumes; rebuilt with the machine's tree.
class VolumeNodes {
 public:
  VolumeNodes();
  ~VolumeNodes();
  void clear();
  // The sysfs entries and nodes of the controller's volumes.
  void add(Vfs& vfs, const Controller& c);
  // The block major's line in /proc/devices, once any node was made.
  void finish(Vfs& vfs);

 private:
  std::vector<std::unique_ptr<class VolumeNode>> nodes_;
};

}  // namespace emulator::bmic
