#include "velkor/tavor/storage/schema/BMICForwardDevice.h"

#include <cerrno>

#include "velkor/tavor/core/Device.h"

BMICDevice* BMICForwardDevice::parentDevice() const {
  const auto* self = dynamic_cast<const Core::Device*>(this);
  if (self == nullptr || !self->hasParent()) return nullptr;
  Common::shared_ptr<Core::Device> parent = self->pParent();
  return dynamic_cast<BMICDevice*>(parent.get());
}

uint16_t BMICForwardDevice::maxLogicalUnits() const {
  BMICDevice* p = parentDevice();
  return p != nullptr ? p->maxLogicalUnits() : 0;
}

uint16_t BMICForwardDevice::maxPhysicalUnits() const {
  BMICDevice* p = parentDevice();
  return p != nullptr ? p->maxPhysicalUnits() : 0;
}

bool BMICForwardDevice::sendBMICCommand(BmicCommand& command) const {
  BMICDevice* p = parentDevice();
  if (p == nullptr) {
    // Not delivered: no device takes the request (ENODEV), which reads as a
    // communication error, never as a clean answer.
    command.Request().lowLevelStatus = ENODEV;
    return false;
  }
  return p->sendBMICCommand(command);
}

uint32_t BMICForwardDevice::readSizeFromCacheFor(const uint8_t& opcode) {
  BMICDevice* p = parentDevice();
  return p != nullptr ? p->readSizeFromCacheFor(opcode) : 0;
}

void BMICForwardDevice::WriteSizeToCacheFor(const uint8_t& opcode, const uint32_t& size) {
  if (BMICDevice* p = parentDevice()) p->WriteSizeToCacheFor(opcode, size);
}
