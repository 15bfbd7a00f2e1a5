// What an array controller's BMIC reads report about its storage, typed:
// the physical drives by drive number, the boxes that hold them and the
// logical drives built on them. From it the firmware answers IDENTIFY
// CONTROLLER, SENSE BUS PARAMETERS, the logical-drive senses, the special
// inquiry and IDENTIFY PHYSICAL DRIVE. Drive maps take the controller's
// layout: 16-byte maps up to 128 physical units, the extended maps (behind
// their 16-bit offsets) above.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace emulator::bmic {

struct StorageDrive {
  std::uint16_t index = 0;      // required: the drive number
  bool nonDisk = false;         // set in the non-disk map
  // false: kept out of IDENTIFY CONTROLLER's drive maps (an expander or an
  // external controller, reported only among the physical LUNs)
  bool listed = true;
  std::uint16_t blockSize = 512;
  std::uint8_t deviceType = 0;  // the device type of its unit-serial page (0 disk, 1 tape, 20 zoned)
  std::string vendor, product, serial, revision;
  std::uint8_t box = 0xFF, bay = 0xFF;
  std::optional<std::uint8_t> peripheralType;  // standard INQUIRY byte 0 (default: deviceType's low 5 bits)
  std::string signature;                        // standard INQUIRY bytes 44-46
  std::string pageVendor, pageProduct, pageRevision;  // the vendor inquiry page
  std::string port;                              // sPhysicalPort, 2 characters
  std::array<std::uint8_t, 8> wwid{};
  std::uint8_t pathPresent = 0, pathFailure = 0, activePath = 0;
  struct Path {
    std::string port, connector;  // 2 and 8 characters
    std::uint8_t box = 0;
  };
  std::vector<Path> paths;  // at most 8
  // A SEP's answers to READ BUFFER D0h (its parts' versions: part type 0-6
  // and a 4-character revision) and to the SES configuration page (its
  // enclosure's revision); without them the SEP refuses those commands.
  struct PartVersion {
    std::uint8_t type = 0;
    std::string revision;
  };
  std::optional<std::vector<PartVersion>> partVersions;
  std::optional<std::string> sesRevision;
  std::uint8_t boxIndex = 0xFF;  // bBoxIndex of a SEP (0xFF: the controller's own)
  std::uint8_t protocol = 0;    // bDeviceType of its status: 1 SATA, 2 SAS, 9 NVMe
  std::array<std::uint8_t, 4> connectorInfo{};  // bConnectorInfo: a connection number per connector
  // Its phys, as IDENTIFY PHYSICAL DRIVE reports them (at most 256).
  struct Phy {
    std::uint8_t attachedType = 0xFF;  // 0xFF: nothing attached
    std::uint16_t attachedIndex = 0;
    std::uint8_t negotiated = 0, physical = 0, maximum = 0;  // link-rate codes
  };
  std::vector<Phy> phys;
  // Bytes laid over its IDENTIFY PHYSICAL DRIVE answer (offset -> bytes),
  // and the answers of the drive-addressed reads it keeps (opcode -> bytes).
  std::map<std::uint16_t, std::vector<std::uint8_t>> statusBytes;
  std::map<std::uint8_t, std::vector<std::uint8_t>> records;
};

struct StorageBox {
  std::uint8_t box = 0;         // required: the box number the probe asks (0-15)
  std::uint8_t target = 0;      // the target of a drive-cage location (SENSE BUS PARAMETERS byte 4)
  bool inquiryValid = true;
  std::uint8_t bays = 0, expanders = 0;
  std::vector<std::uint16_t> expanderNumbers;  // wExpanderDeviceNumbers (at most 16)
  std::vector<std::uint16_t> bus;  // the drive numbers on the box's bus
  std::string vendor, product, serial;
  std::uint8_t physicalBox = 0;  // bPhysicalBox (default: the box number)
  std::uint8_t alarm = 0, temperature = 0, validAlarms = 0;  // bAlarmStatus, bTempStatus, bValidAlarmBits
  std::uint16_t connectionFlags = 0;
  std::string revision, port;   // 4 and 2 characters
  std::uint8_t firstSepType = 0;  // bSEPDeviceTypes[0]
  std::vector<std::uint16_t> seps;  // wSEPDeviceNumbers (at most 16); their count is bSEPCount
  std::uint8_t pathPresent = 0, pathFailure = 0, activePath = 0;
  struct Path {
    std::string port, connector;  // 2 and 8 characters
    std::uint8_t box = 0;
  };
  std::vector<Path> paths;  // at most 8
  std::uint32_t fixedLength = 0;  // dwFixedStructureLength
  std::uint8_t activeConnectors = 0, connectors = 0;  // bActiveConnectorMap, bConnectorMap
  // bSEPDeviceTypes from entry 0 (replaces firstSepType) and a bSEPCount
  // other than the number of SEPs; the backplane controllers' records.
  std::vector<std::uint8_t> sepTypes;  // at most 16
  std::optional<std::uint8_t> sepCount;
  struct Hollin {
    std::uint8_t application = 0, bootloader = 0, type = 0, inBootloader = 0;
    std::string product;  // 16 characters
  };
  struct Ubm {
    std::uint8_t major = 0, minor = 0;
    std::uint16_t vendor = 0;
    std::uint32_t code = 0;
    std::string part, product;  // 32 characters each
  };
  std::optional<Hollin> hollin;
  std::optional<Ubm> ubm;
};

struct StorageLogicalDrive {
  std::uint16_t number = 0;     // required
  std::vector<std::uint16_t> data, spares, activeSpares, original;
  std::uint8_t flags = 0;       // bConfigurationFlags
  std::uint8_t moreUnitFlags = 0;  // bMoreUnitFlags: bit 0 roaming spares, bit 3 accelerated I/O
  std::uint8_t unitStatus = 0;     // bUnitStatus of the status (18 RPI in progress, 19 queued)
  std::vector<std::uint16_t> failed;    // the status's failed drives
  std::vector<std::uint16_t> replaced;  // per active spare (same order): the drive it stands in for
  // The mirror drive pair answer (BMIC 0x5D): per physical-drive index its
  // partner or its group number; absent, the command is refused.
  std::optional<std::vector<std::uint16_t>> mirrorPairs;
};

// A connector as SENSE SUBSYSTEM INFORMATION and SENSE CONTROLLER
// PARAMETERS report it.
struct StorageConnector {
  std::string name, longName;          // the 2-character and the 8-character name
  std::array<std::uint8_t, 8> sas{};
  std::uint8_t connection = 0, mode = 0, pendingMode = 0, modeSupport = 0, rateLimit = 0;
  bool boot = false;
  // External connectors: the managed cable.
  std::uint32_t cableState = 0;
  std::string cablePart, cableRevision, cableSerial;
  std::uint16_t cableLength = 0;
};

// A temperature sensor as SENSE SENSOR INFO reports it.
struct StorageSensor {
  std::uint8_t location = 0;     // 0 inlet ambient, 1 ASIC ... 7 capacitor
  std::uint32_t current = 0, maximum = 0;
  std::uint16_t legacy = 1;      // the record's 16-bit field at byte 13 (0: no copy to the controller)
};

// One connection number's backplane discovery protocols (BMIC 0x83):
// current, next reboot and default `bDiscoveryProtocol`, and `bFoundProtocol`.
struct StorageBpProtocol {
  std::uint8_t current = 0, nextReboot = 0, defaults = 0, found = 0;
};

struct Storage {
  std::uint32_t physicalUnits = 128;
  // By connection number (at most 16); the sub-commands (0, 1, 3) that the
  // controller refuses.
  std::vector<StorageBpProtocol> bpProtocols;
  std::vector<std::uint8_t> bpRefused;
  std::vector<StorageConnector> internal, external;  // at most 8 each
  std::uint32_t subsystemLength = 1712;              // dwTotalStructureLength of the subsystem information
  std::vector<StorageDrive> drives;
  std::vector<StorageBox> boxes;
  std::optional<std::uint8_t> enclosureCount;
  std::uint8_t drivesPerBus = 0;                // bDrivesPerBus of IDENTIFY CONTROLLER
  std::vector<StorageSensor> sensors;           // at most 32
  std::optional<std::uint32_t> sensorCount;     // dwNumberOfSensors (default: the number of sensors)
  std::optional<std::uint16_t> surfaceDelay;    // SENSE SURFACE STATUS's delay; absent: the opcode is refused  // bEnclosureCount (default: the number of boxes)
  std::vector<StorageLogicalDrive> logicalDrives;
};

Storage storageFromJson(const nlohmann::json& j, const std::string& path);

// The replies, before the transfer length cuts them. An empty optional: the
// addressed drive does not exist.
std::vector<std::uint8_t> identifyControllerReply(const Storage& s);
// The box at address byte 5 (its bus) and byte 4 (its target).
std::vector<std::uint8_t> busParametersReply(const Storage& s, std::uint8_t box, std::uint8_t target = 0);
std::vector<std::uint8_t> logicalConfigurationReply(const Storage& s, std::uint16_t number, bool original);
std::vector<std::uint8_t> logicalStatusReply(const Storage& s, std::uint16_t number);
std::optional<std::vector<std::uint8_t>> specialInquiryReply(const Storage& s, std::uint16_t index);
std::optional<std::vector<std::uint8_t>> identifyPhysicalDriveReply(const Storage& s, std::uint16_t index);
const StorageDrive* storageDriveOf(const Storage& s, std::uint16_t index);
std::vector<std::uint8_t> subsystemInformationReply(const Storage& s);
std::vector<std::uint8_t> sensorInfoReply(const Storage& s);
std::optional<std::vector<std::uint8_t>> surfaceStatusReply(const Storage& s);
std::vector<std::uint8_t> controllerParametersReply(const Storage& s);

}  // namespace emulator::bmic
