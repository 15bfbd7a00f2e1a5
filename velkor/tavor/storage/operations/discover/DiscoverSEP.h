// The enclosure processors (SEPs) a controller reports: under the
// controller those of no box, under each enclosure those of its box (the
// numbers its box lists, else the SEPs that name the box). Each SEP carries
// its port, box, identity strings, WWID, active path, part versions and
// marketing name.
#pragma once

#include <cstdint>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"

namespace Operations {

class DiscoverSEP : public Schema::VisitorArrayController,
                    public Schema::VisitorStorageEnclosure,
                    public Core::DeviceOperation {
 public:
  DiscoverSEP() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused, the operation keeps the children it reported before.
  void keepChildrenWhenRefused(Core::Device& device) const override;

  // The versions of the SEP's parts, read from the SEP by the pages its
  // product family reports them in; nothing for other products.
  static void publishSubcomponentVersionInfo(Common::shared_ptr<Core::Device> sep);

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_SEPS"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;

 private:
  static Core::OperationReturn discover(Core::Device& parent, BMICDevice& bmic, ConcreteSCSIDevice& scsi,
                                        const uint8_t& box, uint8_t count, const uint16_t* numbers);
  static Core::OperationReturn publishSepInfo(Core::Device& parent, Common::shared_ptr<Core::Device> storageSystem,
                                              BMICDevice& bmic, Schema::SEP* sep, const uint8_t& box,
                                              bool boxMatch);
};

}  // namespace Operations
