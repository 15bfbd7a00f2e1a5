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
