// The attributes of a storage enclosure behind an array controller, from one
// SENSE BUS PARAMETERS record of its box: environmental status, location,
// paths, identity, backplane controller and marketing name. The steps are
// static so that the enclosure discovery publishes the same attributes from
// the record it reads.
#pragma once

#include <string>

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/operations/read/enclosure/BusParameters.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"

namespace Operations {

class ReadStorageEnclosureInfo : public Schema::VisitorStorageEnclosure,
                                 public Core::DeviceOperation,
                                 public Core::CapabilityPublisher {
 public:
  ReadStorageEnclosureInfo() : Core::DeviceOperation(7) {}
  // Never fails: what it could not read stays absent.
  Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  Core::OperationReturn visit(Schema::ArrayController& controller, Schema::StorageEnclosure& enclosure);
  Core::OperationReturn visit(Schema::HostBusAdapter& adapter, Schema::StorageEnclosure& enclosure);

  // The steps, each from the box's record.
  static void publishProductInfo(Schema::StorageEnclosure& enclosure, const BusParameters& record);
  static void publishStatus(Schema::StorageEnclosure& enclosure, const BusParameters& record);
  static void publishLocation(Schema::StorageEnclosure& enclosure, const BusParameters& record);
  static void publishPathInfo(Schema::StorageEnclosure& enclosure, const BusParameters& record);
  static void publishBackplaneInfo(Schema::StorageEnclosure& enclosure, const BusParameters& record);
  // ATTR_NAME_MARKETING_NAME of any device, from its own product id: the
  // name of that exact id, else of the id as SepUtils::getProductId gives
  // it, else "Storage Enclosure".
  static void publishMarketingName(Core::Device& device);

  // Every attribute a read gives an enclosure, removed before it reads.
  static const char* const kReadAttributes[];
  static const std::size_t kReadAttributeCount;

 protected:
  std::string nameImpl() const override;
  int eTypeImpl() const override { return READ; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
