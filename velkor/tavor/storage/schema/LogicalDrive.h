// One logical drive (a volume) of an array controller. BMIC commands given
// to it travel up to the controller; SCSI and block commands go to the
// volume's own device. Everything it knows lives in its attributes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/tavor/command/scsi/LogicalIOCommand.h"
#include "velkor/tavor/command/scsi/SCSIDevice.h"
#include "velkor/tavor/storage/schema/BMICForwardDevice.h"
#include "velkor/tavor/storage/schema/DriveMap.h"
#include "velkor/tavor/storage/schema/SchemaFrame.h"

namespace Schema {

class LogicalDrive;
using VisitorLogicalDrive = VisitorOf<LogicalDrive>;

class LogicalDrive : public Frame<LogicalDrive>,
                     public BMICForwardDevice,
                     public ConcreteSCSIDevice,
                     public ConcreteLogicalIODevice,
                     public Core::DeviceOperationRegistry<LogicalDrive> {
 public:
  using Visitor = VisitorLogicalDrive;

  LogicalDrive(const uint16_t& number, const std::string& handle);

  uint16_t logicalDriveNumber() const;
  // 512 until a read has published the block size.
  uint16_t logicalDriveBlockSize() const;
  // Same type and the same number text; the controller is not compared.
  bool operator==(const Core::Device& other) const override;
  bool isLogicalDriveInUse() const;
  static bool IsStatusOK(const LogicalDrive* drive);
  void AddState(const std::string& state);

  // Firmware codes of the logical-drive buffers as attribute values.
  static std::string dataDistributionMode(const uint8_t& code);
  static std::string expandFailureReason(const uint8_t& code);
  static std::string transformationCapabilityStatus(const uint8_t& code);
  static std::string faultTolerance(const uint8_t& code, const uint8_t& distributionMode,
                                    const uint16_t& faultToleranceDrives);
  // From the status buffer: its byte 0, and the erase bit (bit 7 of byte 538).
  static std::string volumeStatus(const uint8_t* status, std::size_t length);

  // Geometry rules. Sizes in blocks.
  static constexpr uint16_t MAX_CYLINDERS = 65535;
  static constexpr uint64_t MAX_BOOT_BOUNDARY_32 = 534765600ull;
  static constexpr uint64_t MAX_BOOT_BOUNDARY_63 = 1052819775ull;
  static constexpr uint64_t MAX_LOGICAL_DRIVE_BOUNDARY = 4294967295ull;

  static void MaxUserSize(const bool& largeVolumes, bool bootLimitMode, bool unused,
                          uint64_t available, uint8_t sectors, uint16_t stripe, uint16_t drives,
                          uint16_t dataDrives, uint64_t& result, uint16_t blockSize,
                          bool bootBoundaryCap);
  // The 16-byte drive parameter table at `table` (inside a configuration of
  // `capacity` bytes from `config`): fields, then the checksum over the 241
  // bytes from the table's start, bounded by the buffer.
  static void SetDriveParameterTable(uint8_t* config, std::size_t capacity, uint8_t heads,
                                     uint8_t sectors, uint16_t cylinders);
  static void GenerateBackupTimestamp(uint32_t& result);
  static uint32_t GenerateSignature(const uint16_t& prefix);
  static uint16_t CalcFullStripeMultiplier(uint16_t drives, const std::string& raid, uint16_t groups);
  static uint16_t CalcUserFullStripeMultiplier(uint16_t drives, const std::string& raid,
                                               uint16_t groups);
  static uint16_t CalcTransformationStripeMultiplier(uint16_t drives, const std::string& raid,
                                                     uint16_t groups);
  uint16_t GetFullStripeMultiplier(uint16_t drives, const std::string& raid, uint16_t groups) const;
  uint16_t GetUserFullStripeMultiplier(uint16_t drives, const std::string& raid, uint16_t groups) const;
  uint16_t GetTransformationStripeMultiplier(uint16_t drives, const std::string& raid,
                                             uint16_t groups) const;
  static bool isDriveCountValidFor(const std::string& raid, uint16_t drives, uint16_t groups,
                                   uint16_t& dataDrives);
  static uint16_t maxStripeAlignment(Common::shared_ptr<Core::Device> device, const uint16_t& unused);
  bool EnoughMemoryToTransform(uint16_t drives, const std::string& raid, uint16_t groups,
                               uint64_t newStripeKb) const;
  // The configuration's data map, by the controller's drive count.
  static bool isGreaterThan2TiBPDDriveRequired(BMICDevice& controller, const uint8_t* config,
                                               std::size_t capacity);
  static void ReadDataOffsetAndBlocksPerDrive(Core::Device& device, const uint8_t* config,
                                              uint64_t& dataOffset, uint64_t& blocksPerDrive);
  // False when the offset has no place in the configuration.
  static bool SetDataOffset(Core::Device& device, uint8_t* config, const uint64_t& offset);

  // Boot records of the volume and the configuration stamp.
  static bool HasMBR(LogicalDrive& drive);
  static bool DeleteMBR(LogicalDrive& drive);
  static bool RestoreMBR(LogicalDrive& drive);
  // The blocks whose GPT header signature was defaced (none, 1, or 1 and the backup).
  static std::vector<uint64_t> DeleteGPT(LogicalDrive& drive);
  static void RestoreGPT(LogicalDrive& drive, const std::vector<uint64_t>& blocks);
  static void ZeroMBR(BMICDevice& controller, uint16_t number, const uint8_t* config,
                      std::size_t capacity);
  static void SetMBRSignatureIfZero(BMICDevice& controller, uint16_t number, bool noCount,
                                    const uint8_t* config, std::size_t capacity);
  static void ZeroGPT(Common::shared_ptr<Core::Device> array, uint16_t number);
  static void Stamp(Common::shared_ptr<Core::Device> controllerDevice, BMICDevice& controller,
                    uint8_t* config, std::size_t capacity);

  // Deletion of one logical drive, an array or a whole controller.
  static Core::OperationReturn bmicDelete(LogicalDrive& drive);
  static Core::OperationReturn deleteLuns(Core::Device& device, BMICDevice& unused, bool cache,
                                          bool skipCachePass);

  bool isSplitMirrorSibling(Common::shared_ptr<Core::Device> controller,
                            const LogicalDrive& other) const;

 protected:
  // The controller's unique id, ",LD:" and the number.
  std::string toStringImpl() const override;
};

}  // namespace Schema
