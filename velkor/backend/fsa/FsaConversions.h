// Conversions between the first family's records and the model: device
// types, RAID levels, and the model drive of an FSA device address.
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/model/DeviceEnums.h"
#include "velkor/model/LogicalDrive.h"

class Adapter;
class HardDrive;

// The model device type of an FSA (SCSI peripheral) device type: 0-10 and
// 12-15 stay, 11 and anything above 15 are unclassified (10).
EnumPhysicalDeviceType GetDeviceTypeFromFsa(unsigned int fsaType);

// The model RAID level of a container (its extended type when set, else its
// base type); 0x7FFFFFFF when the type has none.
EnumRaidLevel getRaidLevelFromFsa(const FSA_CONTAINER_INFO_EXTND* record);

// The model device id of an FSA device: target plus lun times 65536.
inline uint64_t fsaDeviceId(const FSA_STORAGE_DEVICE& device) {
  return static_cast<uint64_t>(device.target) + (static_cast<uint64_t>(device.lun) << 16);
}

// The hard drive below the controller at the device's bus and id, or null.
HardDrive* getHardDriveFromFsa(Adapter* adapter, const FSA_STORAGE_DEVICE* device);

// Copies at most len bytes of a firmware text, turning control characters
// other than NUL and bytes of 128 and above into '?', and stops after a
// NUL; a null source or a zero length gives an empty text. dst holds len + 1
// bytes and is always ended by a NUL.
void SafeAsciiCopy(void* dst, const void* src, int len);
