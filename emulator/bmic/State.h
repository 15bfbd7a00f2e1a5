// The second line's part of a machine description, typed: each controller
// with "family": "bmic" (an array controller on the SCSI generic or bsg node
// of its own SCSI device), its physical devices as the controller reports
// them (LUN address, device type code, flags, what the device answers to
// INQUIRY) and its logical drives. Reading refuses an unknown key, a value
// of the wrong type and a malformed LUN, with one line naming the field
// ("controllers[0].drives[1].lun: expected 16 hexadecimal digits").
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "emulator/bmic/Kept.h"
#include "emulator/bmic/Medium.h"
#include "emulator/bmic/Storage.h"
#include "emulator/bmic/Volumes.h"

namespace emulator::bmic {

using Lun = std::array<std::uint8_t, 8>;

// A device behind the controller, as its report-physical-LUNs entry gives it.
struct Drive {
  Lun lun{};                 // required
  std::uint8_t type = 1;     // 1, 2, 9 drive; 5 expander; 6 enclosure processor; 7 controller
  std::uint8_t flags = 0;    // bit 0: a tape drive
  std::uint8_t peripheral = 0;  // INQUIRY byte 0
  std::optional<Medium> medium;  // what it answers when asked directly (Medium.h)
  // The designators of its device identification page (INQUIRY page 83h,
  // after the 4-byte header); absent: the page is refused.
  std::optional<std::vector<std::uint8_t>> identification;
  std::string vendor, product, serial;
  bool sata = false;            // answers ATA PASS-THROUGH
};

struct LogicalDrive {
  Lun lun{};  // required; bytes 0-1 the logical unit number, byte 4 = 1 external
  std::array<std::uint8_t, 16> identifier{};
  KeptVolume kept;  // configuration, status and blocks (Kept.h)
};

using SasAddress = std::array<std::uint8_t, 8>;

// A phy of a host bus adapter or of an expander and what is attached to it.
struct Phy {
  std::uint8_t phy = 0;       // the adapter's phy identifier (adapter phys only)
  std::uint8_t port = 0;
  std::uint8_t rate = 0;
  std::uint8_t attachedType = 0;  // adapter: 0x10 end device, 0x20/0x30 expander; expander: 1-3
  std::uint8_t protocols = 0;     // bit 0 SATA, 1 SMP, 2 STP, 3 SSP
  SasAddress attached{};
  bool virtualPhy = false;        // expander phys only
};

struct Expander {
  SasAddress sas{};
  std::vector<Phy> phys;
};

// What a CSMI host bus adapter reports through /dev/hbx2ctl.
struct Csmi {
  std::uint16_t slot = 0xFFFF;
  std::string serial;
  std::array<std::uint16_t, 4> firmware{}, bios{}, driver{};
  std::uint32_t status = 1;
  SasAddress sas{};       // the adapter's own address
  std::vector<Phy> phys;
  std::vector<Drive> targets;  // end devices by SAS address (their "lun")
  std::vector<Expander> expanders;
};

// An NVMe controller: /dev/nvme<N> and its identify data.
struct Nvme {
  std::uint32_t index = 0;
  std::string serial, model, firmware;
  std::uint8_t firmwareUpdates = 0;  // identify controller byte 260
  // Namespace 1: its size in blocks, the formatted LBA format (low four
  // bits used) with its LBADS, and its extended unique identifier.
  std::uint64_t blocks = 0;
  std::uint8_t format = 0, lbads = 9;
  std::array<std::uint8_t, 8> eui64{};
};

// Which nodes the controller's SCSI device has.
enum class NodeKind { Sg, Bsg, Both, None };

struct Controller {
  std::string driver = "vantlepqi";
  std::string pci;             // required: "dddd:bb:ss.f"
  std::string pciParent;       // the directories above it below /sys/devices
  std::uint16_t vendor = 0, device = 0, subsystemVendor = 0, subsystemDevice = 0;
  std::uint32_t pciClass = 0x010400;
  std::uint32_t host = 0;      // required: the SCSI host number
  NodeKind node = NodeKind::Sg;
  std::uint32_t sg = 0;        // /dev/sg<N>
  std::uint32_t driverVersion = 0;
  std::string serial;          // VPD page 80 of the controller
  std::optional<std::string> ssdPathStatus;
  std::optional<Csmi> csmi;
  std::optional<Nvme> nvme;
  std::vector<Drive> drives;
  // Expanders behind an array controller, reached by SMP frames wrapped in
  // BMIC 0x68 writes, by their SAS address.
  std::vector<Expander> expanders;
  std::vector<LogicalDrive> logicalDrives;
  // BMIC read answers kept by the controller: opcode -> bytes.
  std::map<std::uint8_t, std::vector<std::uint8_t>> records;
  // BMIC read answers told apart by the address word of the block (bytes
  // 2-5) as well: (opcode, address) -> bytes.
  std::map<std::pair<std::uint8_t, std::uint32_t>, std::vector<std::uint8_t>> addressedRecords;
  // Drives, boxes and logical drives as the BMIC reads report them; an
  // opcode the storage answers is answered from here, not from records.
  std::optional<Storage> storage;
  // The operating system's block devices on this controller.
  std::vector<Volume> volumes;
  // What the controller's own BMIC writes change (Kept.h).
  KeptController kept;

  // "/sys/devices/<pciParent>/<pci>"
  std::string sysfsDirectory() const;
  // "<host>:0:0:0"
  std::string scsiName() const;
};

// The machine-wide "bmic" object: the server firmware's side that the
// second line's library reads (UEFI or legacy firmware, EFI variables, the
// BIOS area of physical memory).
struct Settings {
  bool uefi = false;
  // efivarfs file name -> content (attribute word and data), as hex.
  std::map<std::string, std::vector<std::uint8_t>> efiVariables;
  // Legacy firmware's ROM variables (name -> bytes, as hex), served through
  // the seam when present: "KVHORD" holds the controller boot order, 8-byte
  // records (subsystem ID most significant byte first, then the slot).
  std::optional<std::map<std::string, std::vector<std::uint8_t>>> romVariables;
  // Physical memory below 1 MiB: address -> bytes placed there.
  std::map<std::uint32_t, std::vector<std::uint8_t>> memory;
};

Settings settingsOf(const nlohmann::json& description);
std::string hexOf(const std::vector<std::uint8_t>& bytes);
// Bytes of a hex text (spaces between pairs allowed); throws naming `path`.
std::vector<std::uint8_t> bytesFromHex(const std::string& text, const std::string& path);

Controller controllerFromJson(const nlohmann::json& j, const std::string& path);

// The "bmic" controllers that answer CSMI, in CSMI controller-number order.
std::vector<std::pair<std::size_t, Controller>> csmiControllersOf(const nlohmann::json& description);

// The "bmic" controllers of a description with their index in "controllers".
std::vector<std::pair<std::size_t, Controller>> controllersOf(const nlohmann::json& description);

// "0011223344556677" -> bytes; throws with the path on anything else.
Lun lunFromText(const std::string& text, const std::string& path);

}  // namespace emulator::bmic
