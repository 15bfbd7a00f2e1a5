// Identities of discovered controllers.
#pragma once

#include <cstdint>

namespace tolmar {

// Type codes of a controller id.
enum : uint8_t {
  kCtrlTypeRaidNode = 0,    // behind the RAID driver's ioctl node
  kCtrlTypeSwRaidNode = 1,  // behind the software-RAID driver's ioctl node
  kCtrlTypeHbaIt = 15,      // served by the HBA library's IT variant
  kCtrlTypeHbaIr3 = 16,     // served by the HBA library's IR3 variant
};

class ControllerId {
 public:
  virtual ~ControllerId() = 0;

  // The number shown to the user; 255 until the front end numbers the controller.
  uint8_t getCtrlNum() const { return ctrlNum_; }
  void setCtrlNum(uint8_t num) { ctrlNum_ = num; }
  uint8_t getType() const { return static_cast<uint8_t>(type_); }
  void setType(uint8_t type) { type_ = type; }

 protected:
  ControllerId() = default;

 private:
  uint8_t ctrlNum_ = 255;
  uint32_t type_ = 0;
};

class LinuxCtrlId : public ControllerId {
 public:
  LinuxCtrlId(uint8_t type, int handle, uint32_t hostNo, uint32_t bus, uint8_t device,
              uint8_t function, uint16_t domain);
  ~LinuxCtrlId() override = default;

  uint8_t getNodeType() const { return getType(); }
  uint32_t getHostNo() const { return hostNo_; }
  int getHandle() const { return handle_; }
  uint32_t getBus() const { return bus_; }
  uint8_t getDevice() const { return device_; }
  uint8_t getFunction() const { return function_; }
  uint16_t getDomain() const { return domain_; }

 private:
  uint32_t hostNo_;
  int handle_;
  uint32_t bus_;
  uint8_t device_;
  uint8_t function_;
  uint16_t domain_;
};

// Adapter states of an HBA-library controller.
enum : uint32_t {
  kAdapterUsable = 1,
  kAdapterRecoverable = 0x8135,
  kAdapterTampered = 0x8161,
};

class DvItCtrlId : public ControllerId {
 public:
  DvItCtrlId(uint32_t libCtrlId, uint32_t bus, uint8_t device, uint8_t function, uint16_t domain,
             uint32_t adapterState, uint8_t number);
  ~DvItCtrlId() override = default;

  uint32_t getLibCtrlId() const { return libCtrlId_; }
  uint32_t getBus() const { return bus_; }
  uint8_t getDevice() const { return device_; }
  uint8_t getFunction() const { return function_; }
  uint16_t getDomain() const { return domain_; }
  uint32_t getAdapterState() const { return adapterState_; }

 private:
  uint32_t libCtrlId_;
  uint32_t bus_;
  uint8_t device_;
  uint8_t function_;
  uint16_t domain_;
  uint32_t adapterState_;
};

// One supported PCI (vendor, device) pair.
class CtVendorDeviceId {
 public:
  CtVendorDeviceId(uint32_t vendor, uint32_t device) : vendor_(vendor), device_(device) {}
  uint32_t getVendorId() const { return vendor_; }
  uint32_t getDeviceId() const { return device_; }

 private:
  uint32_t vendor_;
  uint32_t device_;
};

}  // namespace tolmar
