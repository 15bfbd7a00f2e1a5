// Preparing drives for containers: one drive initialised through container
// commands (the firmware's master boot record written to its slice), and
// sets of drives initialised, uninitialised, protected or unprotected in one
// physical-device operation.
//
// Offers: FsaInitStorageDeviceForFsa, FsaInitStorageDeviceSetForFsa,
// FsaProtectStorageDeviceSet
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"  // FSA_STORAGE_DEVICE
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint32_t kFsaMaxDeviceSet = 256;
inline constexpr FSA_STATUS kFsaDriveInitialised = 20;
inline constexpr FSA_STATUS kFsaDriveCarriesContainers = 137;
inline constexpr FSA_STATUS kFsaDriveHasTasks = 145;

FSA_STATUS FsaInitStorageDeviceForFsa(FsaHandle handle, int override, const FSA_STORAGE_DEVICE* device,
                                      int stopTasks);
// devices: in, the drives; out (status 1 or 6), at the places the firmware's
// answer gives, the drives it names. count likewise.
FSA_STATUS FsaInitStorageDeviceSetForFsa(FsaHandle handle, int override, int stopTasks, FSA_STORAGE_DEVICE** devices,
                                         uint32_t* count, int allDrives, int uninitialise);
FSA_STATUS FsaProtectStorageDeviceSet(FsaHandle handle, FSA_STORAGE_DEVICE** devices, uint32_t* count,
                                      int allDrives, int protect);
