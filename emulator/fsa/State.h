// The typed state of the first family's adapters, read from and written to
// the machine description. Each adapter is a controller object with
// "family": "fsa"; machine-wide settings are the top-level "fsa" object.
//
// Reading refuses unknown keys and values of the wrong type with one line
// naming the field ("controllers[1].generalInfo.supportedOptions2: expected
// an unsigned number"). Drives and logical drives carry stable ids; nothing
// refers to a list position.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace emulator::fsa {

// A four-byte revision and its build number (dash, type, minor, major in wire order).
struct Revision {
  std::uint8_t dash = 0, type = 0, minor = 0, major = 0;
  std::uint32_t build = 0;
};

// The hardware revision: step, letter code and the 16-bit board number.
struct HardwareRevision {
  std::uint8_t step = 0, letter = 0;
  std::uint16_t board = 0;
  std::uint32_t build = 0;
};

// What RequestAdapterInfo (703) and the PCBA serial command (906) report,
// and the model text of the supplement: the enumeration record's sources.
struct Enumeration {
  std::string model = "KR-8i";              // supplement type text (at most 19 characters used)
  std::uint32_t serialNumber0 = 0x4B520001;  // 703 bytes 68 and 72
  std::uint32_t serialNumber1 = 0x00000042;
  // The PCBA serial reply (906, when feature bit 25): its status word (1 valid),
  // its serial words and the long serial (manufacturing) word.
  std::uint32_t pcbaStatus = 1;
  std::uint32_t pcbaSerial0 = 0x4B520001;
  std::uint32_t pcbaSerial1 = 0x00000042;
  std::uint32_t longSerialNumber = 0x31303030;
};

// The general-information values the firmware reports, named as the
// general-information record names them; the comment gives the reply that carries each.
struct GeneralInfo {
  // 701 CheckRevision
  std::uint32_t compatible = 1;  // word 0
  Revision firmwareRevision{0, 4, 4, 7, 20885};
  // 703 RequestAdapterInfo
  std::uint32_t platform = 0;
  std::uint32_t processor = 2;
  std::uint32_t processorSubType = 1;
  std::uint32_t processorClockSpeedInMhz = 1200;
  std::uint32_t adapterExecutionMemoryInBytes = 0x04000000;
  std::uint32_t adapterBufferMemoryInBytes = 0x20000000;
  std::uint32_t adapterMemorySizeInBytes = 0x40000000;
  Revision kernelRevision{0, 4, 4, 7, 20885};
  Revision monitorRevision{0, 4, 4, 7, 20885};
  HardwareRevision hardwareRevision{1, 2, 0x8123, 0};
  Revision biosRevision{0, 4, 4, 7, 20885};
  std::uint32_t clusteringSupport = 0;
  std::uint32_t clusterChannelMask = 0;
  std::uint32_t battery = 0;
  std::uint32_t options = 0x00018000;  // bit 15 large FIBs, 16 supplement present
  std::uint32_t oem = 1;
  // 706 RequestSupplementAdapterInfo
  std::uint32_t supplementInfoVersion = 16;
  // Bytes 200-205: non-zero on a controller of the second line, which the
  // enumeration leaves out.
  std::uint64_t virtualDeviceAddress = 0;
  std::uint32_t maxNumberPorts = 8;
  std::uint32_t supportedOptions = 0;  // the feature word (bits 0, 4, 7, 15, 16, 25, 29)
  std::uint8_t pciPhysicalSlotNumber = 255;  // 255: none
  std::uint8_t seepromFlag = 0;
  std::uint8_t seepromLoadedVersion = 0;
  std::uint8_t seepromFlashVersion = 0;
  std::uint16_t numSasPorts = 2;  // current ports
  std::array<std::string, 4> vpd{};  // four 8-character product texts
  Revision stagedFirmwareRevision{};
  std::uint32_t morphSupportMask = 0x000F0F9B;  // migration options
  Revision firmwareBootRevision{};
  std::uint64_t controllerWwn = 0;  // manufacturing world-wide name
  std::uint32_t supportedOptions2 = 0;
  std::uint32_t supportedPerformanceModes = 0;
  std::uint8_t hostBusType = 0;
  std::uint8_t hostBusWidth = 0;
  std::uint16_t hostBusSpeed = 0;
  std::uint8_t maxQuickstowAssignedDrives = 0;  // maximum cache drives
  std::uint8_t maxDiskXtasks = 0;
  std::uint8_t cpldLoadedVersion = 0;
  std::uint8_t cpldFlashVersion = 0;
  std::uint64_t quickstowCapacity = 0;  // maximum cache capacity
  std::uint32_t maxCompiledMonitorLogSeverityLevel = 0;
  std::uint16_t supportedFunctionalModes = 0;  // controller modes
  std::uint8_t fctCustInitStringVersion = 0;
  std::uint32_t supportedOptions3 = 0;
  // 707 RequestSupplementAdapterInfoExt
  std::uint64_t onBoardExpanderWwn0 = 0;
  std::uint64_t onBoardExpanderWwn1 = 0;
  // 803 AdapterEnvironmentInfo
  std::int16_t heatSensorTemperature = 45;
  std::int16_t heatSensorThresholdLo = 0;
  std::int16_t heatSensorThresholdHi = 95;
  // 916 OBSI configuration
  std::uint8_t obsiSettings = 0;
  std::uint8_t obsiAddress = 0;
};

// One group of the container parameters: member counts, stripe sizes in
// 512-byte blocks, size unit, two unused words and a limit. An absent group
// (a level not supported) is written as minimum and maximum -1.
struct OptionGroup {
  std::int32_t minMembers = 0, maxMembers = 0;
  std::int32_t minStripe = 0, maxStripe = 0, defaultStripe = 0;
  std::int32_t sizeUnit = 0, word6 = 0, word7 = 0, limit = 0;
};

struct Raid6Entry {
  std::uint8_t a = 0, b = 0;
  std::uint16_t value = 0;
};

// The RAID-6 options (container command 219, 340 bytes).
struct Raid6Options {
  std::uint32_t word4 = 0, word8 = 0;
  std::optional<std::uint32_t> count;  // default: the first table's size
  std::uint32_t flags = 0;             // bit 0: the second table is present
  std::vector<Raid6Entry> table1, table2;  // at most 32 each
};

// The container-count answer (container command 4).
struct ContainerLimits {
  std::uint32_t count = 64;             // command status: the highest container number + 1
  std::uint32_t maxContainers = 64;     // answer word 1
  std::uint32_t maxSimpleVolumes = 64;  // answer word 2
  std::uint16_t extendedLimitVersion = 1;
  std::vector<std::uint16_t> extendedLimits;  // at most 22, after the version
};

// One bus of the bus information (device control command 12).
struct Bus {
  std::uint8_t initiatorId = 7;
  std::uint8_t state = 1;
  std::uint32_t type = 12;  // 12 SAS, 11 SATA
  std::uint8_t ports = 0;
  std::uint16_t speed = 0;
};

// The dynamic adapter properties (VM command 25): the validity bytes 4-10
// and the fields they cover; other bytes by offset in "raw".
struct DynamicProperties {
  std::uint32_t status = 0;
  std::array<std::uint8_t, 7> validity{};
  std::uint32_t taskPriority = 0;  // word 44 as the firmware keeps it
  std::uint8_t cachePolicy = 0;    // byte 52
  std::uint32_t performanceMode = 0;  // word 88
  std::uint16_t powerManagement = 0;  // half-word 92
  std::uint32_t stayAwakeStart = 0, stayAwakeEnd = 0;      // words 96, 100
  std::uint32_t spinupInternal = 0, spinupExternal = 0;    // words 104, 108
  std::uint8_t functionalMode = 0;                          // byte 121
  std::uint64_t bootDeviceWwn = 0;                          // bytes 124-131
  std::uint8_t driveCount = 0;                              // byte 82
  std::uint8_t linkRate = 0;                                // byte 184 (10: 6 Gb/s)
  std::uint8_t historyLevel = 0;                            // byte 185
  std::uint8_t fairnessMode = 0;                            // byte 208
  std::array<std::uint16_t, 4> fairness{};                  // half-words 212-218
  // Backup unit: storage and unit status nibbles (byte 132), fuel (134),
  // temperature (136), ten values (138-156), charge (160), time (162),
  // serial (166-181), learn status (83), capacitance (182), learn time (210).
  std::uint8_t buStorageStatus = 0, buStatus = 0, buFuelStatus = 0;
  std::int16_t buTemperature = 0;
  std::array<std::int16_t, 10> buValues{};
  std::int16_t buChargeLevel = 0;
  std::uint32_t buTimeEstimate = 0;
  std::string buSerial;  // at most 16 characters
  std::uint8_t buLearnStatus = 0;
  std::int16_t buCapacitance = 0, buLearnTime = 0;
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> raw;  // offset, bytes
};

// The performance-mode parameters (VM command 28, 96 bytes): status word,
// version byte (1), the mode asked for is echoed, 16-bit mode flags, the
// 64-bit presence mask and 48 bytes of values from 28.
struct PerformanceParameters {
  std::uint32_t status = 10004;  // ST_NOTSUPP unless the machine gives them
  std::uint8_t version = 1;
  std::uint16_t flags = 0;
  std::uint64_t presenceMask = 0;
  std::vector<std::uint8_t> values;  // at most 48
};

struct PciIds {
  std::string address = "0000:03:00.0";
  std::uint32_t bus = 3, slot = 0;
  std::uint16_t vendorId = 0x1F0A, deviceId = 0x0285, subVendorId = 0x1F0A, subDeviceId = 0x0800;
};

// The driver's own answers.
struct DriverInfo {
  std::uint32_t compatible = 1;  // miniport revision check word 0
  Revision revision{0, 4, 4, 7, 20885};
  std::uint32_t versionStatus = 1;  // version status word 0
};

// A drive's informational-exceptions settings as its cached record carries them.
struct Smart {
  std::uint8_t flags = 0;  // bit 7 PERF, 3 DEXCPT, 2 TEST, 0 LOGERR
  std::uint8_t mrie = 0;
  std::uint32_t intervalTimer = 0, reportCount = 0, errorCount = 0;
};

// A device behind the adapter; "id" is its stable id and its slice number.
struct Drive {
  std::uint32_t id = 0;
  std::uint32_t bus = 0, target = 0, lun = 0;
  std::uint64_t blocks = 0;
  std::uint32_t blockSize = 512;
  std::string vendor, model, serial, firmware;
  std::uint8_t deviceType = 1;      // the firmware's device type, 1 to 4
  std::uint8_t peripheralType = 0;  // SCSI peripheral device type
  bool removable = false;
  bool globalSpare = false;
  std::uint32_t speed = 0;  // negotiated, Mb/s
  std::uint64_t wwn = 0;
  std::optional<Smart> smart;
  std::optional<std::uint32_t> temperature;  // answered by container command 265
  std::optional<std::uint32_t> slot;         // the enclosure manager's slot (function 9)
  std::uint32_t enclosure = 0;               // the enclosure's NVSRAM index
  std::string inquiryExtra;                  // inquiry bytes 36-51 ("SAF-TE" at 8 marks an enclosure processor)
};

// A logical drive (container); "id" is its container number.
struct LogicalDrive {
  std::uint32_t id = 0;
  std::string name;
  std::uint32_t level = 0;  // RAID level: 0, 1, 5, 6, 10, 50, 60; 100 a volume
  std::uint64_t blocks = 0;
  std::uint32_t stripeBlocks = 0;
  std::vector<std::uint32_t> members;  // drive ids
  std::uint16_t userFlags = 0;
  std::uint32_t blockSize = 512;
  std::uint32_t readCache = 0, writeCache = 0, cacheFlags = 0, writeCacheMode = 0;
  std::vector<std::uint32_t> spares;  // dedicated hot spares (drive ids)
  // false: the firmware no longer lists the container (adapters without
  // logical devices) while its partitions stay on the drives.
  bool listed = true;
};

// An enclosure processor: its address, kind and, for SAF-TE, its slots
// (drive ids, 0 for an empty slot; at most 16).
struct Enclosure {
  std::uint32_t bus = 0, target = 0, lun = 0;
  bool ses2 = true;
  std::vector<std::uint32_t> slots;
};

// The cache battery: the basic answer (device command 0x30000) and, when
// its flags have 0x2000, the enhanced one (0x700000).
struct Battery {
  std::array<std::uint8_t, 3> indicators{};
  std::uint32_t lastRecondition = 0, nextRecondition = 0;
  std::uint16_t temperature = 0, voltage = 0, designCapacity = 0, fullCapacity = 0, remainingCapacity = 0;
  std::int16_t current = 0;
  std::array<std::uint8_t, 2> pair{};
  std::uint16_t flags = 0;
  std::vector<std::uint8_t> enhanced;  // the 56-byte enhanced answer, as hex
};

// Preserved cache (container commands 262 and 259).
struct PreservedCache {
  std::uint32_t version = 1;
  std::uint32_t totalPages = 0;
  std::vector<std::vector<std::uint8_t>> entries;  // 16 bytes each
};

// A SAS expander behind the adapter (FIB 910) and the SMP responses it
// gives, by SMP function code.
struct Expander {
  std::array<std::uint8_t, 8> sasAddress{};
  std::map<std::uint8_t, std::vector<std::uint8_t>> responses;
};

// One PHY of the controller (command 612): its end and the attached end,
// link rates and the four error counters. Names and addresses are the
// eight bytes as the reply carries them.
struct Phy {
  std::uint8_t index = 0;  // the PHY identifier: its stable id
  std::uint8_t deviceType = 0, initiatorProtocols = 0, targetProtocols = 0;
  std::array<std::uint8_t, 8> deviceName{}, sasAddress{};
  std::uint8_t negotiatedRate = 0, hwMinRate = 0, hwMaxRate = 0, linkRate = 0;
  std::uint8_t attachedDeviceType = 0, attachedInitiatorProtocols = 0, attachedTargetProtocols = 0;
  std::array<std::uint8_t, 8> attachedDeviceName{}, attachedSasAddress{};
  std::uint8_t attachedPhy = 0;
  std::uint32_t invalidDwords = 0, disparityErrors = 0, lossOfSync = 0, resetProblems = 0;
};

// One job of a job-progress event (a 48-byte report).
struct Job {
  std::uint32_t id = 0, type = 0, object = 0, status = 102;  // 102 running
  std::uint64_t total = 0, done = 0;
  std::uint32_t specific1 = 0, specific2 = 0;
};

// An adapter-initiated FIB (AIF) queued to every event channel a run opens.
struct AifEvent {
  enum class Kind { Notify, JobProgress, ApiReport };
  Kind kind = Kind::Notify;
  // Notify (AIF command 1): the payload from FIB byte 40.
  std::uint32_t type = 0;
  std::array<std::uint32_t, 3> words{};  // payload 4, 8, 12
  std::uint16_t half = 0;                // payload 16
  std::uint32_t groupObject = 0, groupKind = 0;  // payload 124, 132
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> raw;  // payload offset, bytes
  // JobProgress (AIF command 2): 1 to 9 reports.
  std::vector<Job> jobs;
  // ApiReport (AIF command 3): the code at FIB 40 and 320 detail bytes at 48.
  std::uint32_t code = 0;
  std::vector<std::uint8_t> details;
};

// A driver call that fails: from the `from`-th matching command of the run
// on, `count` times (0: every time), with errno `error`.
struct IoctlFailure {
  std::string command;  // as the command is counted: "fib 706", "ioctl 0x420EC"
  std::uint64_t from = 1;
  std::uint64_t count = 0;
  int error = 5;
};

struct Adapter {
  std::uint32_t node = 0;  // /dev/kel<node>: the adapter's stable id
  std::uint32_t host = 0;  // SCSI host number
  std::string driver = "kelraid";
  std::string hostFlags;   // host<H>/flags and /proc/scsi/kelraid/<H>
  PciIds pci;
  DriverInfo driverInfo;
  Enumeration enumeration;
  GeneralInfo generalInfo;
  std::uint32_t scsiMethod = 1;
  std::uint32_t miscStatus = 0;
  std::uint32_t eeOemId = 1;
  std::uint8_t alarm = 0;  // alarm flags byte: 0x2 enabled, 0x4 sounding
  bool paused = false;     // adapter I/O paused (container commands 65 and 66)
  std::uint32_t controllerCachePolicy = 0;  // bit 1 and bit 0: the two controller drive-cache flags
  ContainerLimits containerLimits;
  std::array<std::optional<OptionGroup>, 8> containerOptions;
  std::array<std::optional<OptionGroup>, 6> containerOptions500;
  Raid6Options raid6Options;
  std::uint32_t targetsPerBus = 128;
  std::uint32_t busInfoVersion = 4;
  std::vector<Bus> buses;
  DynamicProperties dynamicProperties;
  PerformanceParameters performanceParameters;
  std::vector<Drive> drives;
  std::vector<LogicalDrive> logicalDrives;
  std::vector<IoctlFailure> ioctlFailures;
  std::vector<Phy> phys;
  std::vector<AifEvent> events;
  std::vector<Job> tasks;  // the adapter's jobs, by id (the AIF request protocol)
  // The first `pausedOpens` IsAdapterPaused queries of the run answer paused.
  std::uint32_t pausedOpens = 0;
  std::uint32_t configAge = 1;             // container command 229
  std::optional<Battery> battery;          // absent: no battery (10004)
  std::uint8_t errorTunableProfile = 2;    // VM 33 profile byte
  std::optional<PreservedCache> preservedCache;  // absent: not supported (226)
  std::vector<Enclosure> enclosures;
  std::vector<Expander> expanders;
  // The connector map (FIB 708): connector records (12 bytes each) and lane
  // records (16 bytes each); empty: the adapter has none.
  std::vector<std::vector<std::uint8_t>> connectors, lanes;
};

// A node under /dev made before the run (for instance left from another
// driver load with another major).
struct StaleNode {
  std::uint32_t index = 0;
  std::uint32_t major = 0;
};

// Machine-wide settings ("fsa" at the top of the description).
struct Settings {
  std::uint32_t major = 250;
  bool registered = true;  // the driver's line in /proc/devices
  bool sysfs = true;       // scsi_host entries and the PCI driver directory
  std::vector<StaleNode> nodes;
};

// Throw std::runtime_error with one line naming the field (`where` is the
// path of the object: "controllers[1]", "fsa").
Adapter adapterFromJson(const nlohmann::json& j, const std::string& where);
Settings settingsFromJson(const nlohmann::json& j, const std::string& where);
nlohmann::json toJson(const Adapter& a);
nlohmann::json toJson(const Settings& s);

// The default container parameters of a healthy adapter (groups 0-5
// present, 6 and 7 absent) and of the 500-series command (groups 0-2).
std::array<std::optional<OptionGroup>, 8> defaultContainerOptions();
std::array<std::optional<OptionGroup>, 6> defaultContainerOptions500();

}  // namespace emulator::fsa
