// A machine with every kind of device the discover operations find behind
// an array controller: two boxes (an internal cage with serial SN-BOX0 and
// drives 0-3 on its bus, an external dual-path box with a blank serial),
// logical drive 0 on drives 0 and 1 with drive 2 its active spare, drive 8
// unassigned, drive 9 in the non-disk map, a tape (10), a zoned disk (11),
// a SEP of no box (12) and one of box 0 (13), two internal connectors and
// an external one, three sensors, one external logical device, the
// logical drive as the operating system's /dev/sdb (two partitions), and the
// surface scan stopped. `units` is the controller's physical-unit count
// (128, or 256 for the extended maps); the storage description is written
// for it.
#pragma once

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"

namespace sample_machine {

inline std::vector<std::string> luns() {
  using discover_fixture::lun;
  using discover_fixture::lunOfType;
  return {lun(0), lun(1), lun(2), lun(3), lun(8), lun(10, true), lun(11, true), lunOfType(12, 6), lunOfType(13, 6)};
}

inline std::string storage(unsigned units, const std::string& extraDrives = "") {
  return R"({"physicalUnits": )" + std::to_string(units) + R"(,
    "internalConnectors": [{"name": "1I", "sas": "50000D1E00112200", "connection": 0},
                           {"name": "2I", "sas": "50000D1E00112201", "connection": 1}],
    "externalConnectors": [{"name": "3E", "sas": "50000D1E00112202", "connection": 2}],
    "drives": [
      {"index": 0, "protocol": 2, "phys": [{"attachedType": 5, "attachedIndex": 300, "negotiated": 11,
                                            "physical": 11, "maximum": 11}]},
      {"index": 1}, {"index": 2}, {"index": 3},
      {"index": 8, "protocol": 9, "phys": [{"attachedType": 0, "negotiated": 10, "physical": 10, "maximum": 11}]},
      {"index": 9, "nonDisk": true},
      {"index": 10, "nonDisk": true, "deviceType": 1, "vendor": "MAKER", "product": "TAPE", "serial": "TP10",
       "port": "3E", "box": 3, "bay": 4, "wwid": "50014380AABBCC10"},
      {"index": 11, "nonDisk": true, "deviceType": 20, "blockSize": 512},
      {"index": 12, "nonDisk": true, "vendor": "MAKER", "product": "BX1200 SEP", "revision": "0105", "port": "1I",
       "wwid": "5000000000000012"},
      {"index": 13, "nonDisk": true, "boxIndex": 0, "vendor": "MAKER", "product": "OTHER SEP", "revision": "0200",
       "port": "1I", "wwid": "5000000000000013"})" + extraDrives + R"(],
    "boxes": [{"box": 0, "bays": 8, "serial": "SN-BOX0", "vendor": "MAKER", "product": "CAGE 8SFF", "revision": "1.02",
               "validAlarms": 11, "port": "1I", "bus": [0, 1, 2, 3]},
              {"box": 3, "bays": 12, "connectionFlags": 1, "vendor": "MAKER", "product": "BX1200", "revision": "2.10",
               "validAlarms": 11, "pathPresent": 3, "activePath": 0, "port": "3E",
               "paths": [{"port": "3E", "box": 3}, {"port": "3E", "box": 3}]}],
    "logicalDrives": [{"number": 0, "data": [0, 1], "spares": [2], "activeSpares": [2]}],
    "sensors": [{"location": 1, "current": 55, "maximum": 60}, {"location": 6, "current": 40, "maximum": 45},
                {"location": 0, "current": 25, "maximum": 30}],
    "surfaceDelay": 0})";
}

// The external logical device of the logical-LUN report (volume 2 of box 5),
// and the block device by which the operating system sees logical drive 0.
inline std::string remote() {
  return R"(, "logicalDrives": [{"lun": "0200054001000000", "identifier": "00112233445566778899AABBCCDDEEFF"}],
    "volumes": [{"name": "sdb", "vendor": "MAKER", "model": "LOGICAL_VOLUME", "serial": "PDNLH0BRH9Z0AB",
                 "naa": "600508B1001C5A6B7C8D9E0F10111213", "size": 585871964, "physicalBlockSize": 4096,
                 "geometry": {"heads": 255, "sectors": 32, "cylinders": 65535},
                 "partitions": [{"number": 1, "start": 2048, "size": 2097152},
                                {"number": 2, "start": 2099200, "size": 583772764}]}])";
}

inline std::string controller(unsigned units, const std::string& extraDrives = "") {
  return discover_fixture::controller(luns(), storage(units, extraDrives), remote());
}

// Adapter phy 4 reaches expander A; A holds SEP A, two drives and, on its
// last phy, expander B with SEP B and two drives. SEP C sits on the adapter
// itself.
inline std::string csmiAdapter(const std::string& sepA = R"("peripheral": 13, "vendor": "MAKER", "product": "BX1200 SEP", "serial": "  SEPA-SN ")") {
  return R"({"family": "bmic", "driver": "hbx2sas", "pci": "0000:81:00.0", "host": 6, "node": "none",
    "csmi": {"sas": "500605B000000000",
      "phys": [{"phy": 4, "attachedType": 32, "protocols": 2, "attached": "500605B0000000A0"},
               {"phy": 5, "attachedType": 16, "protocols": 8, "attached": "5000CCCC000000C0"}],
      "expanders": [
        {"sas": "500605B0000000A0", "phys": [
          {"attachedType": 1, "protocols": 8, "attached": "5000CCCC000000A0"},
          {"attachedType": 1, "protocols": 8, "attached": "5000C500000000A1"},
          {"attachedType": 1, "protocols": 8, "attached": "5000C500000000A2"},
          {"attachedType": 2, "protocols": 2, "attached": "500605B0000000B0"}]},
        {"sas": "500605B0000000B0", "phys": [
          {"attachedType": 1, "protocols": 8, "attached": "5000CCCC000000B0"},
          {"attachedType": 1, "protocols": 8, "attached": "5000C500000000B1"},
          {"attachedType": 1, "protocols": 8, "attached": "5000C500000000B2"}]}],
      "targets": [
        {"sas": "5000CCCC000000A0", )" + sepA + R"(},
        {"sas": "5000CCCC000000B0", "peripheral": 13, "vendor": "MAKER", "product": "BX1200", "serial": "SEPB-SN"},
        {"sas": "5000CCCC000000C0", "peripheral": 13, "vendor": "MAKER", "product": "LONE SEP", "serial": "C"},
        {"sas": "5000C500000000A1", "vendor": "MAKER", "product": "SAS DISK"},
        {"sas": "5000C500000000A2", "vendor": "MAKER", "product": "SAS DISK"},
        {"sas": "5000C500000000B1", "vendor": "MAKER", "product": "SAS DISK"},
        {"sas": "5000C500000000B2", "vendor": "MAKER", "product": "SAS DISK"}]}})";
}

}  // namespace sample_machine
