// A machine whose second-line controllers carry operating-system volumes:
// an array controller (links and an older directory form in /sys/block), a
// legacy array controller, a SATA controller and an NVMe controller, with
// the mount tables in the machine's /etc.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "tests/velkor/tavor/sys/DiscoveryHelpers.h"

namespace testsupport {

inline const char kArrayKey[] = "/sys/devices/pci0000:3a/0000:3a:00.0/0000:3b:00.0";
inline const char kLegacyKey[] = "/sys/devices/pci0000:00/0000:07:00.0";
inline const char kSataKey[] = "/sys/devices/pci0000:00/0000:08:00.0";
inline const char kNvmeKey[] = "/sys/devices/pci0000:00/0000:a1:00.0";

inline std::string volumeControllers(const std::string& extra = "") {
  const std::string array = referenceController("sg", R"(, "volumes": [
      {"name": "sdb", "vendor": "MAK", "model": "LOGICAL VOLUME", "serial": "  VOL001  ",
       "naa": "600508B1001C0123456789ABCDEF0001", "physicalBlockSize": 4096, "size": 20971520,
       "geometry": {"heads": 255, "sectors": 63, "cylinders": 1305},
       "partitions": [{"number": 1, "start": 2048, "size": 4096}, {"number": 2, "start": 8192, "size": 8192}]},
      {"name": "sdc", "size": 0, "vendor": "MAK", "model": "EMPTY"},
      {"name": "sdd", "removable": true, "vendor": "MAK", "model": "CDROM"},
      {"name": "sde", "vendor": "LONGVENDOR", "model": "DISK", "uniqueId": "3600508b1001c0000000000000000abcd"},
      {"name": "sdj", "olderSysfs": true, "vendor": "MAK", "model": "OLD", "size": 1000, "blockSize": 4096,
       "partitions": [{"number": 1, "start": 8, "size": 992}]}])");
  const std::string legacy = R"({"family": "bmic", "driver": "fciss", "pci": "0000:07:00.0", "host": 10,
    "node": "none", "volumes": [
      {"name": "fciss!c0d0", "vendor": "MAK", "model": "LEGACY", "openCount": 2, "blockSize": 1024,
       "partitions": [{"number": 1, "start": 63, "size": 100}]},
      {"name": "sdk", "vendor": "MAK", "model": "OTHER"}]})";
  const std::string sata = R"({"family": "bmic", "driver": "satafoo", "pci": "0000:08:00.0", "class": "0x010601",
    "host": 11, "node": "none", "volumes": [
      {"name": "sdf", "vendor": "ATA", "model": "SSD 1", "ata": {"serial": "ATA123", "wwn": "5000C500A1B2C3D4"}},
      {"name": "sdg", "scsi": false, "ata": {"serial": "  ATA456  "}},
      {"name": "sdh", "scsi": false},
      {"name": "sdi", "removable": true, "uniqueId": "00000000000000000000000000000000", "scsi": false}]})";
  const std::string nvme = R"({"family": "bmic", "driver": "nvme", "pci": "0000:a1:00.0", "host": 9,
    "node": "none", "nvme": {"index": 0, "serial": "NV0001", "model": "NVME DISK", "firmware": "1.0"},
    "volumes": [{"name": "nvme0n1", "partitions": [{"number": 1, "start": 2048, "size": 2048}]}]})";
  std::string d = machineWith({array, legacy, sata, nvme});
  return d.substr(0, d.size() - 1) + extra + "}";
}

// The mount tables: a partition mounted twice, a whole disk, a swap area
// fstab names, a mount point with a blank in it.
inline void writeMountTables(const TempMachine& machine) {
  const auto etc = machine.path() / "root/etc";
  std::filesystem::create_directories(etc);
  std::ofstream(etc / "mtab") << "/dev/sdb2 /data ext4 rw 0 0\n"
                                 "proc /proc proc rw 0 0\n"
                                 "/dev/sdb2 /srv/data ext4 rw 0 0\n"
                                 "/dev/sde /whole xfs rw 0 0\n"
                                 "\n"
                                 "/dev/fciss/c0d0p1 /legacy ext3 rw 0 0\n"
                                 "/dev/nvme0n1p1 /fast ext4 rw 0 0\n"
                                 "/dev/mapper/x /with\\040space ext4 rw 0 0\n";
  std::ofstream(etc / "fstab") << "# static file systems\n"
                                  "/dev/sdj1 swap swap defaults 0 0\n"
                                  "/dev/sdb1 /boot ext4 defaults 0 2\n"
                                  "/dev/sdh none swap sw 0 0\n";
}

// A controller's handle as volume discovery reads it.
inline std::string volumeController(const std::string& key, const std::string& driver,
                                    const std::string& pciClass, const std::string& type) {
  return handle({{2, pciClass}, {3, key}, {11, driver}, {23, type}});
}

}  // namespace testsupport
