// The device handle: 28 text fields joined by CR LF that name a device towards
// the OS access layer (key, node, protocol, addresses, type...). Discovery
// writes it; every request passes it back down and the layer splits it again.
#pragma once

#include <cstdint>
#include <string>

namespace Core {
namespace SysMod {

constexpr unsigned kHandleFieldCount = 28;
using HandleFields = std::string[kHandleFieldCount];

// Fields of the handle the layer reads by number.
enum HandleField : unsigned {
  FIELD_VENDOR_DEVICE_ID = 0,
  FIELD_SUBSYSTEM_ID = 1,
  FIELD_CLASS_CODE = 2,
  FIELD_UNIQUE_KEY = 3,
  FIELD_NODE = 4,
  FIELD_SLOT = 5,
  FIELD_SERIAL = 6,
  FIELD_FIRMWARE_VERSION = 7,
  FIELD_BIOS_VERSION = 8,
  FIELD_STATUS = 9,
  FIELD_DRIVER = 11,
  FIELD_DRIVER_NAME = 12,
  FIELD_DRIVER_VERSION = 13,
  FIELD_SSD_IO_PATH = 14,
  FIELD_PCI_LOCATION = 15,
  FIELD_SECONDARY_NAME = 16,
  FIELD_DESCRIPTION = 17,
  FIELD_IDENTIFIER = 18,
  FIELD_DEVICE_INDEX = 19,
  FIELD_PROTOCOL = 20,
  FIELD_ADDRESS = 21,
  FIELD_BUS_TYPE = 22,
  FIELD_DEVICE_TYPE = 23,
  FIELD_PARENT_ADDRESS = 24,
  FIELD_MODEL = 25,
  FIELD_IN_USE = 26,
};

// Splits the handle into the 28 fields; fields the text does not reach are
// empty, text beyond field 27 is ignored.
void toPropertyTable(const std::string& handle, HandleFields& fields);
// Joins the 28 fields with CR LF.
std::string toDeviceInfo(const HandleFields& fields);

std::string getDeviceUniqueKey(const std::string& handle);
uint16_t getDeviceIndex(const std::string& handle);
uint8_t getDeviceBusIndex(const std::string& handle);
bool isSameDevice(const std::string& a, const std::string& b);
std::string getSasAddress(const std::string& handle);
// The 8 bytes of the address, zero where the text has no digit pair.
void getSasAddress(const std::string& handle, unsigned char* address);
std::string getParentSasAddress(const std::string& handle);
uint8_t getPhyIdentifier(const std::string& handle);
uint8_t getParentPhyIdentifier(const std::string& handle);
// "PHYSICAL_DRIVE" 0, "TAPE_DRIVE" 1, "EXPANDER" 5, "SEP" 6, anything else 8.
int getDeviceType(const std::string& handle);
bool isCellBasedSystem();

}  // namespace SysMod
}  // namespace Core
