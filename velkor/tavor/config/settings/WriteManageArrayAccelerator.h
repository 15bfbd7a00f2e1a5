// The write operation that changes a controller's cache (array accelerator)
// settings in one call: which logical drives use the cache, the read/write
// split, no-battery write cache, waiting for cache room, and the large-write
// bypass limit. Sense 0xC1, change, set 0xC0, tidy the ratio, then the
// parameter block (0x64/0x63) for the bypass limit.
#pragma once

#include "velkor/tavor/config/capacity/CacheRatio.h"
#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations {

class WriteManageArrayAccelerator : public Schema::VisitorArrayController,
                                    public Core::DeviceOperation,
                                    public Core::CapabilityPublisher {
 public:
  WriteManageArrayAccelerator() : Core::DeviceOperation(7) {}

  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

  static void AdjustCacheRatioToIncrement(Common::shared_ptr<Core::Device> controller, BMICDevice& bmic,
                                          Core::OperationReturn& result) {
    cache_ratio::AdjustCacheRatioToIncrement(controller, bmic, result);
  }
  static bool IsLogicalDriveCacheable(Common::shared_ptr<Core::Device> logicalDrive, bool& bypass) {
    return cache_ratio::IsLogicalDriveCacheable(logicalDrive, bypass);
  }
  static void CreateCachingEnabledList(Common::shared_ptr<Core::Device> controller, cache_ratio::CacheDisableMap& map,
                                       bool allLogicalDrives) {
    cache_ratio::CreateCachingEnabledList(controller, map, allLogicalDrives);
  }

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR"; }
  int eTypeImpl() const override { return WRITE; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
