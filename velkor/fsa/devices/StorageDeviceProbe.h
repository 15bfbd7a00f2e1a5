// One device of an adapter that does not report its configuration as
// logical and physical devices, asked with device commands: the walk
// (control 1), the device-probe answer, the capacity (control 6), the
// drive's slice and its MBR.
//
// Offers:
//   FsaProbeGetStorageDeviceInfo   one device (10: no such or no further one)
#pragma once

#include "velkor/fsa/devices/StorageDevice.h"

FSA_STATUS FsaProbeGetStorageDeviceInfo(FSAAPI_CONTEXT& c, bool next, const FSA_STORAGE_DEVICE* device,
                                        FSA_STORAGE_DEVICE_INFO* info);
