// The array read: the array's label, type and status, the geometry its data
// drives share, what its logical drives add up to (gaps, alignment, free
// and used space), and the spare-size, predictive-failure and boot-connector
// checks of its drives.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/Array.h"

namespace Operations {

class ReadArrayInfo : public Schema::VisitorArray, public Core::CapabilityPublisher, public Core::DeviceOperation {
 public:
  ReadArrayInfo() : Core::DeviceOperation(15) {}

  // In the bottom-up pass (after the drives below the controller were read)
  // the array type, and the checks that read the drives' attributes.
  Core::OperationReturn visit(Schema::Array& array) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

  static void publishArrayNumber(Schema::Array& array);
  static void publishArrayType(Schema::Array& array);
  // Identifies every data drive; false when one could not be identified or
  // is not present. Sets erasing when a data drive runs a sanitize erase.
  static bool publishCommonDriveSize(Schema::Array& array, bool& erasing, Core::OperationReturn& result);
  // The logical drives' aggregates; a failed sense lands in `result`.
  static bool publishLogicalDriveInfo(Schema::Array& array, bool noCommonSize, bool& erasing, bool& initializing,
                                      Core::OperationReturn& result);
  static bool checkSpareDriveSize(Schema::Array& array);
  static bool checkForPredictiveFailedDataDrive(Schema::Array& array);
  static bool arrayIsOnBootconnector(Schema::Array& array);
  // The array label of a zero-based array number: A..Z, AA...
  static std::string arrayLabel(uint16_t number);
  // The alignment of a drive: the least common multiple of its physical and
  // logical block sizes, in 64 bits; 0 for an exponent above 15.
  static uint64_t driveAlignment(uint16_t logicalBlockSize, uint8_t exponent);

 protected:
  std::string nameImpl() const override { return "OPERATION_READ_ARRAY_INFO"; }
  int eTypeImpl() const override { return READ; }
};

}  // namespace Operations
