// Whether a second-line controller is about to activate new firmware online.
#include <cstdlib>
#include <string>

#include "velkor/backend/system/VelkSystem.h"
#include "velkor/model/Adapter.h"
#include "velkor/support/StorDebug.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/DeviceOperation.h"

namespace {

constexpr const char* kReadOfaStatus = "OPERATION_READ_CONTROLLER_OFA_STATUS";
constexpr const char* kOfaStatus = "ATTR_NAME_OFA_STATUS";
constexpr const char* kOfaDelayRemaining = "ATTR_NAME_OFA_DELAY_TIME_REMAINING";

bool notRunning(const std::string& status) {
  return status == "ATTR_VALUE_OFA_STATUS_NOT_RUNNING" ||
         status == "ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_FAILED" ||
         status == "ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED";
}

// A decimal number of the whole text, or -1.
long decimal(const std::string& text) {
  if (text.empty()) return -1;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  return end != nullptr && *end == '\0' ? value : -1;
}

}  // namespace

bool isOFAInitiating(Adapter* adapter) {
  if (adapter == nullptr) {
    VelkTracePrintf("isOFAInitiating():: Adapter object is NULL\n");
    return false;
  }
  if (adapter->getFeature(featOFASupport) != 1 || !adapter->getOFAEnabled()) return false;
  Common::shared_ptr<Core::Device> device = adapter->getVantleArrayAdapterDevicePtr();
  if (!device || !device->hasOperation(kReadOfaStatus)) return false;
  device->perform(device->getOperation(kReadOfaStatus));
  if (!device->hasAttribute(kOfaStatus)) return false;
  const std::string status = device->getValueFor(kOfaStatus);
  if (notRunning(status)) return false;
  if (status == "ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING" ||
      status == "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING") {
    if (!device->hasAttribute(kOfaDelayRemaining)) return false;
    long remaining = decimal(device->getValueFor(kOfaDelayRemaining));
    return remaining >= 0 && remaining < 2;
  }
  return true;
}
