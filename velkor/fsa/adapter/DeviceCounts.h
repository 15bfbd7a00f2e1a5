// The device counts of an adapter's configuration: physical devices and
// logical devices (online and offline). No call frame.
//
// Offers:
//   FsaGetPhysicalDeviceCount, FsaGetLogicalDeviceCount
//     the count; 31 without a logical/physical-device configuration, 91 when
//     its cache cannot be made; 0 for an unknown handle.
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"

uint32_t FsaGetPhysicalDeviceCount(FsaHandle handle);
uint32_t FsaGetLogicalDeviceCount(FsaHandle handle);
