// Switches the library's command cache: on the root, the cache as a whole
// and the default for new devices; on an array controller, that
// controller's cache, optionally emptied.
#pragma once

#include <string>

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"

namespace Operations {

class WriteCacheSettings : public Core::DeviceOperation, public Core::CapabilityPublisher {
 public:
  WriteCacheSettings() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Core::Device& device) override;
  Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
  Core::OperationReturn updateCacheState(const std::string& handle);

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_CACHE_SETTINGS"; }
  int eTypeImpl() const override { return WRITE; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
