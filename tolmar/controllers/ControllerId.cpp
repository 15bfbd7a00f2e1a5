#include "tolmar/controllers/ControllerId.h"

namespace tolmar {

ControllerId::~ControllerId() = default;

LinuxCtrlId::LinuxCtrlId(uint8_t type, int handle, uint32_t hostNo, uint32_t bus, uint8_t device,
                         uint8_t function, uint16_t domain)
    : hostNo_(hostNo),
      handle_(handle),
      bus_(bus),
      device_(device),
      function_(function),
      domain_(domain) {
  setType(type);
}

DvItCtrlId::DvItCtrlId(uint32_t libCtrlId, uint32_t bus, uint8_t device, uint8_t function,
                       uint16_t domain, uint32_t adapterState, uint8_t number)
    : libCtrlId_(libCtrlId),
      bus_(bus),
      device_(device),
      function_(function),
      domain_(domain),
      adapterState_(adapterState) {
  setCtrlNum(number);
}

}  // namespace tolmar
