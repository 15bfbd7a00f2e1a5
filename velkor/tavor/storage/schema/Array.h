// One array of an array controller: a group of physical drives holding
// logical drives. BMIC commands given to it travel up to the controller.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/common/List.h"
#include "velkor/tavor/storage/schema/BMICForwardDevice.h"
#include "velkor/tavor/storage/schema/DriveMap.h"
#include "velkor/tavor/storage/schema/SchemaFrame.h"

namespace Schema {

using PhysicalDriveMap = DriveMap;
using LogicalDriveMap = DriveMap;

class Array;
using VisitorArray = VisitorOf<Array>;

class Array : public Frame<Array>,
              public BMICForwardDevice,
              public Core::DeviceOperationRegistry<Array> {
 public:
  using Visitor = VisitorArray;
  enum ArraySpareType : uint32_t { SPARE_DEDICATED = 0, SPARE_ROAMING = 1 };
  struct LogicalDriveDetails {
    std::string handle;
    uint16_t number;
  };

  Array(uint16_t number, const LogicalDriveMap& logicalDrives, const PhysicalDriveMap& data,
        const PhysicalDriveMap& transientData, const PhysicalDriveMap& spares,
        const PhysicalDriveMap& activeSpares, const PhysicalDriveMap& failed,
        const Common::list<LogicalDriveDetails>& details, ArraySpareType spareType,
        bool acceleratedIO);

  uint16_t arrayNumber() const { return m_number; }
  const LogicalDriveMap& logicalDriveMap() const { return m_logicalDrives; }
  const PhysicalDriveMap& dataDriveList() const { return m_data; }
  const PhysicalDriveMap& transientDataDriveList() const { return m_transientData; }
  const PhysicalDriveMap& spareDriveList() const { return m_spares; }
  const PhysicalDriveMap& activeSpareList() const { return m_activeSpares; }
  const PhysicalDriveMap& failedDriveList() const { return m_failed; }
  ArraySpareType spareType() const { return m_spareType; }
  bool isAcceleratedIOMode() const { return m_acceleratedIO; }
  void isAcceleratedIOMode(bool value) { m_acceleratedIO = value; }
  bool isDeleted() const { return m_deleted; }
  void isDeleted(bool value) { m_deleted = value; }
  void SpareTypeIs(ArraySpareType type) { m_spareType = type; }
  void SpareDriveListIs(const PhysicalDriveMap& spares) { m_spares = spares; }
  void AddLogicalDriveNumber(uint16_t n) { m_logicalDrives.set(n, true); }
  void RemoveLogicalDriveNumber(uint16_t n) { m_logicalDrives.set(n, false); }
  const Common::list<LogicalDriveDetails>& logicalDriveDetails() const { return m_details; }

  bool operator==(const Core::Device& other) const override;
  void UpdateWith(Common::shared_ptr<Core::Device> discovered) override;

  static std::string driveTypeMixing(const uint8_t& code);
  // SSD caching. A controller describes up to four caching algorithms; the
  // table of each controller is kept apart (keyed by its unique id), filled
  // from its attributes. Algorithms 1 to 4; any other value reads entry 2.
  struct CachingInfo {
    uint16_t fixedHeaderSize = 0;
    uint8_t bytesPerCacheLine = 0;
    uint8_t dataVolumesPerCacheVolume = 0;
    uint8_t maxDataVolumeBits = 0;
    uint8_t maxCacheVolumeBits = 0;
  };
  struct CachingTable {
    CachingInfo entries[4];
    uint32_t memoryAvailable = 0;
    uint32_t memoryUsed = 0;
    Common::list<uint8_t> supportedAlgorithms;
  };
  // Fills the table of the controller at or above the device; without a
  // controller nothing changes. The table filled last is the current one.
  static void UpdateCachingInfo(Common::shared_ptr<Core::Device> device);
  // The algorithms the controller supports: 2 for caching version "2", else 1.
  static Common::list<uint8_t> UpdateAlgorithmList(const Core::Device& controller);
  // A copy of the controller's table (all zero when it was never filled).
  static CachingTable cachingTableOf(const Core::Device& controller);
  // Cache lines the algorithm can manage, by the current table.
  static uint64_t MaxCacheLinesByAlgorithm(int algorithm);
  // 512-byte blocks of the largest data volume the algorithm caches with
  // lines of the size in KB (64, 128 or 256; else 0), by the table of the
  // device's controller (the current table when it has none). Never wraps:
  // a size beyond 64 bits, or beyond that of 64 volume bits, reads as the
  // smaller of the two, and more than 64 bits count as 64.
  static uint64_t MaxDataVolumePossibleBlocks(Common::shared_ptr<Core::Device> device, int algorithm,
                                              uint64_t cacheLineKB);
  // The same for the largest line size the controller supports, filling its
  // table first when it was never filled.
  static uint64_t MaxDataVolumePossibleIn512BlocksByAlgo(Common::shared_ptr<Core::Device> controller,
                                                         int algorithm);
  // The write share of the cache, in the buffer's units: total x percent /
  // 100 rounded down, computed in 64 bits, with the percent held to 0..100.
  static uint16_t writeCacheSize(uint16_t totalMemory, double writePercent);

  // Puts the controller's read/write cache sizes back to its default
  // shares (C1h read, C0h write through the array); failures land in result.
  static void ResetCachePctsToDefault(Array& array, Core::OperationReturn& result);

 protected:
  std::string toStringImpl() const override;

 private:
  Common::list<LogicalDriveDetails> m_details;
  uint16_t m_number;
  LogicalDriveMap m_logicalDrives;
  PhysicalDriveMap m_data, m_transientData, m_spares, m_activeSpares, m_failed;
  ArraySpareType m_spareType;
  bool m_acceleratedIO;
  bool m_deleted = false;
};

}  // namespace Schema
