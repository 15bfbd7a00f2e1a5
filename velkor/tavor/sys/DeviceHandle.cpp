#include "velkor/tavor/sys/DeviceHandle.h"

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/sys/TextAndBytes.h"

namespace Core {
namespace SysMod {

namespace {

const char kSeparator[] = "\r\n";

// The SAS address text of a "CSMI:<phy>:<address>" form, else empty.
std::string csmiSasAddress(const std::string& address) {
  if (!startsWith(address, "CSMI:")) return std::string();
  const std::size_t colon = address.find(':', 5);
  return colon == std::string::npos ? std::string() : address.substr(colon + 1);
}

uint8_t csmiPhy(const std::string& address) {
  if (!startsWith(address, "CSMI:")) return 0;
  const std::size_t colon = address.find(':', 5);
  if (colon == std::string::npos) return 0;
  return Conversion::toNumber<uint8_t>(address.substr(5, colon - 5));
}

}  // namespace

void toPropertyTable(const std::string& handle, HandleFields& fields) {
  for (std::string& field : fields) field.clear();
  std::size_t position = 0;
  for (unsigned index = 0; index < kHandleFieldCount; ++index) {
    const std::size_t next = handle.find(kSeparator, position);
    if (next == std::string::npos) {
      fields[index] = handle.substr(position);
      return;
    }
    fields[index] = handle.substr(position, next - position);
    position = next + 2;
  }
}

std::string toDeviceInfo(const HandleFields& fields) {
  std::string handle = fields[0];
  for (unsigned index = 1; index < kHandleFieldCount; ++index) {
    handle += kSeparator;
    handle += fields[index];
  }
  return handle;
}

std::string getDeviceUniqueKey(const std::string& handle) {
  HandleFields fields;
  toPropertyTable(handle, fields);
  return fields[FIELD_UNIQUE_KEY];
}

uint16_t getDeviceIndex(const std::string& handle) {
  HandleFields fields;
  toPropertyTable(handle, fields);
  return Conversion::toNumber<uint16_t>(fields[FIELD_DEVICE_INDEX]);
}

uint8_t getDeviceBusIndex(const std::string& handle) {
  HandleFields fields;
  toPropertyTable(handle, fields);
  const std::string& address = fields[FIELD_ADDRESS];
  if (!startsWith(address, "CISS:")) return 0;
  unsigned char lun[8] = {};
  hexPairs(address.substr(5), lun);
  const std::string& type = fields[FIELD_DEVICE_TYPE];
  if (type == "EXTERNAL_LOGICAL_DEVICE" || type == "LOCAL_LOGICAL_DEVICE") return lun[2];
  return lun[3] & 0x3F;
}

bool isSameDevice(const std::string& a, const std::string& b) {
  HandleFields first;
  HandleFields second;
  toPropertyTable(a, first);
  toPropertyTable(b, second);
  return first[FIELD_UNIQUE_KEY] == second[FIELD_UNIQUE_KEY] &&
         first[FIELD_ADDRESS] == second[FIELD_ADDRESS];
}

std::string getSasAddress(const std::string& handle) {
  HandleFields fields;
  toPropertyTable(handle, fields);
  const std::string& address = fields[FIELD_ADDRESS];
  if (startsWith(address, "CSMI:")) return csmiSasAddress(address);
  if (startsWith(address, "CISS:")) return address.substr(5);
  return std::string();
}

void getSasAddress(const std::string& handle, unsigned char* address) {
  for (int i = 0; i < 8; ++i) address[i] = 0;
  hexPairs(getSasAddress(handle), address);
}

std::string getParentSasAddress(const std::string& handle) {
  HandleFields fields;
  toPropertyTable(handle, fields);
  return csmiSasAddress(fields[FIELD_PARENT_ADDRESS]);
}

uint8_t getPhyIdentifier(const std::string& handle) {
  HandleFields fields;
  toPropertyTable(handle, fields);
  return csmiPhy(fields[FIELD_ADDRESS]);
}

uint8_t getParentPhyIdentifier(const std::string& handle) {
  HandleFields fields;
  toPropertyTable(handle, fields);
  return csmiPhy(fields[FIELD_PARENT_ADDRESS]);
}

int getDeviceType(const std::string& handle) {
  HandleFields fields;
  toPropertyTable(handle, fields);
  const std::string& type = fields[FIELD_DEVICE_TYPE];
  if (type == "SEP") return 6;
  if (type == "EXPANDER") return 5;
  if (type == "PHYSICAL_DRIVE") return 0;
  if (type == "TAPE_DRIVE") return 1;
  return 8;
}

bool isCellBasedSystem() { return false; }

}  // namespace SysMod
}  // namespace Core
