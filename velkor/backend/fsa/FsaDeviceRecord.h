// What the controller's device record tells of a device: its identity,
// revision, state, sizes and cache setting, put on the model device and kept
// in the device's attachment record.
#pragma once

struct FSA_SMART_DATA;
struct FSA_STORAGE_DEVICE_INFO;
class FsaAdapterLine;
class PhysicalDevice;
class VelkAdapter;
class VelkPhysicalDeviceAttach;

void fillDeviceFromFsa(VelkAdapter& adapter, const FsaAdapterLine& line, VelkPhysicalDeviceAttach& record,
                       PhysicalDevice& device, const FSA_STORAGE_DEVICE_INFO& info, const FSA_SMART_DATA* smart);
