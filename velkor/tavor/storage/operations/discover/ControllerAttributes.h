// The identity and location attributes that controller discovery publishes
// on every controller device it creates, working or failed: driver, bus,
// PCI address, slot (and the blade, cabinet and cell forms of a location),
// PCI identifiers, controller name and marketing name.
#pragma once

#include <string>

#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/sys/DeviceHandle.h"

namespace Operations {

struct ControllerIdentification {
  unsigned subsystem = 0;  // field 1 read as hexadecimal
  unsigned device = 0;     // field 0 read as hexadecimal
  std::string controllerName;
  // The slot the firmware reported, "UNKNOWN" for a failed controller;
  // shortLayout says which marker (255 or 65535) means "no slot".
  std::string firmwareSlot = "UNKNOWN";
  bool shortLayout = true;
};

void publishControllerAttributes(Core::Device& device, const Core::SysMod::HandleFields& fields,
                                 const ControllerIdentification& identity);

}  // namespace Operations
