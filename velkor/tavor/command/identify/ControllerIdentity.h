// Naming a second-line controller from its PCI identity, and the process's
// controller mask that decides which named controllers may be discovered.
// The names are the library's `ATTR_VALUE_CONTROLLER_NAME_` texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ControllerIdentity {

// One row of the static table: PCI vendor/device and subsystem vendor/device
// ids; anySubsystemDevice matches every subsystem device id.
struct StaticRow {
  uint16_t vendor, device, subsystemVendor, subsystemDevice;
  bool anySubsystemDevice;
  const char* name;
  const char* family;
  const char* oemId;
};

// One entry of the identifier map, keyed by the subsystem identifier's
// unsigned decimal text.
struct IdentifierEntry {
  const char* key;
  const char* name;
  const char* family;
  const char* oemId;
};

// The built-in tables (ControllerTable.cpp).
const std::vector<StaticRow>& staticControllerMap();
const std::vector<IdentifierEntry>& identifierEntries();

// Both texts are the unsigned decimal values of the 32-bit identities, the
// subsystem first. Empty text: unknown (or the generic name when generic
// controller support is on).
std::string controllerIDTostring(const std::string& subsystem, const std::string& pci);
std::string controllerNameToFamilyString(const std::string& name);
std::string controllerNameToOEMIDString(const std::string& name);
bool searchStaticTableForName(const std::string& subsystem, const std::string& pci, std::string& name);
bool searchStaticTableForFamily(const std::string& name, std::string& family);
void setGenericControllerSupport(bool on);

// The names of the identifier map in its key order (byte-wise order of the
// decimal keys), one per key; builds the maps on first use.
std::vector<std::string> identifierMapNames();

// The mask: with ATTR_VALUE_MASK_TYPE_ENABLED the names are the only
// controllers discovered, with ATTR_VALUE_MASK_TYPE_DISABLED the ones that
// are not. Disabled with no names when the program starts. Any other type
// is refused (false) and the previous mask stays: a mistyped type would
// otherwise hide every controller.
bool setControllerMask(const std::string& type, const std::vector<std::string>& names);
std::string controllerMaskType();
const std::vector<std::string>& controllerMaskList();
bool isControllerEnabled(const std::string& name);
// The one firmware family that takes bsg nodes and the adapter type of the
// first controller family's driver decide these two.
bool isControllerNodeDisallowedBSG(const std::string& name, const std::string& node);
bool isControllerDriverMismatch(const std::string& name, const uint32_t& adapterType);

}  // namespace ControllerIdentity
