// What the controller's device record tells of a device: its identity,
// revision, state, sizes and cache setting, put on the model device and kept
// in the device's attachment record.
#pragma once

#include <cstdint>

struct FSA_SMART_DATA;
struct FSA_STORAGE_DEVICE_INFO;
class FsaAdapterLine;
class PhysicalDevice;
class VelkAdapter;
class VelkPhysicalDeviceAttach;

// The model speed of a reported speed in Mbit/s, by the family of the
// device's channel; sets the device's interface type to that family's.
uint32_t GetEnumSpeedFromFsaSpeed(PhysicalDevice& device, const FSA_STORAGE_DEVICE_INFO& info, uint32_t speed);

void fillDeviceFromFsa(VelkAdapter& adapter, const FsaAdapterLine& line, VelkPhysicalDeviceAttach& record,
                       PhysicalDevice& device, const FSA_STORAGE_DEVICE_INFO& info, const FSA_SMART_DATA* smart);
