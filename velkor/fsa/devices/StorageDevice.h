// Storage devices of an adapter: the device identifier, the device record,
// a device's position in the configuration cache and the device walk.
//
// Offers:
//   FSA_STORAGE_DEVICE_INFO      one device's record
//   FsaSetDeviceLocation         words 0-7 of an identifier from a cached
//                                physical device
//   FsaFillDeviceInfoFromPhy     the record from a cached physical device
//                                (no firmware calls)
//   FsaDeviceIndexIn / FsaGetDeviceIndex   a device's position (-1: none)
//   FsaApiInternalGetStorageDeviceInfo     one device (10: no more devices)
//   FsaApiInternalGetStorageDeviceInfoForChanMode, FsaGetStorageDeviceInfo,
//   FsaGetScsiStorageDeviceInfo            the walk by channel mode
//
// Adapters without a logical/physical-device configuration are asked device
// by device through device commands (StorageDeviceProbe.h).
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/containers/ConfigCache.h"
#include "velkor/fsa/containers/ContainerInfo.h"  // FSA_STORAGE_DEVICE
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr FSA_STATUS FSA_STS_NO_MORE_DEVICES = 10;
inline constexpr FSA_STATUS kFsaWrongChannelMode = 28;
inline constexpr uint32_t kCtDeviceTemperature = 265;
// Second supplement options word: the adapter reports logical and physical
// devices (configuration cache).
inline constexpr uint32_t kFsaOptions2LogicalPhysical = 0x8;


struct FSA_STORAGE_DEVICE_INFO {
  FSA_STORAGE_DEVICE device;
  uint32_t storageDeviceClass = 0;
  uint32_t storageDeviceUsage = 0;
  uint32_t taskInProgress = 0;
  uint32_t failoverSpaceUsage = 0;
  uint32_t adapterManaged = 0;
  uint32_t stdDevType = 0;
  uint32_t devSubType = 0;
  uint32_t removableMedia = 0;
  std::array<char, 8> vendorId{};
  std::array<char, 16> productId{};
  std::array<char, 4> productRevision{};
  std::array<uint8_t, 16> inquiryExtra{};
  uint32_t passThrough1 = 0;
  uint32_t numBlocks = 0;  // low half
  uint32_t bytesPerBlock = 0;
  uint32_t isBlinking = 0;
  uint32_t negotiatedBusType = 0;
  uint32_t negotiatedSpeedInMbps = 0;
  uint32_t maxUsableBlocks = 0;  // low half
  uint32_t numUsableBlocks = 0;  // low half
  uint32_t diskCacheSetting = 0;
  uint32_t numBlocksHigh = 0;
  uint64_t fingerprint = 0;
  std::array<uint8_t, 4> revisionExtension{};
  uint32_t rawCapable = 0;
  uint32_t maxUsableBlocksHigh = 0;
  uint32_t numUsableBlocksHigh = 0;
  uint32_t passThrough2 = 0;
  uint32_t sharedBus = 0;
  uint32_t isCandidateSpare = 0;
  uint8_t rawSlotNumber = 0;
  uint8_t enclNvsramIndex = 0;
  uint16_t slotInfoVersion = 0;
  uint32_t unsupportedDeviceReason = 0;
  uint32_t pmState = 0;
  uint32_t pmSupportedStates = 0;
  uint64_t passThrough3 = 0;
  uint64_t passThrough4 = 0;
  uint32_t passThrough5 = 0;
  uint32_t physicalHandle = 0;
  uint32_t nonSpinning = 0;
  uint32_t quickstowCapable = 0;
  uint32_t quickstowAssigned = 0;
  uint32_t sataNcqEnabled = 0;
  uint32_t passThroughFlag1 = 0;
  uint32_t ataSecuritySupport = 0;
  uint32_t osPartitionPresent = 0;
  uint32_t passThroughFlag2 = 0;
  uint32_t passThroughFlag3 = 0;
  uint32_t passThroughFlag4 = 0;
  uint32_t beginMDBlockCount = 0;
  uint32_t passThrough6 = 0;
  uint32_t passThrough7 = 0;
  std::array<uint8_t, 8> connectorIds{};
  uint32_t temperatureIsSupported = 0;
  uint32_t recentTemperature = 0;
  uint32_t connectorWord = 0;
  std::array<uint32_t, 6> extraWords{};
  uint32_t passThroughFlag5 = 0;
};

void FsaSetDeviceLocation(const CachedPhyDevView& phy, FSA_STORAGE_DEVICE* device);
// Fills every field the cached record gives; slot and temperature, which
// need the firmware, are left as the record says without it.
void FsaFillDeviceInfoFromPhy(const FSAAPI_CONTEXT& context, const CachedPhyDevView& phy,
                              FSA_STORAGE_DEVICE_INFO* info);

// Position in the cached physical devices: without a device 0 when next is
// set, else -1; a match's position (plus 1 with next); -1 when none.
int32_t FsaDeviceIndexIn(FSAAPI_CONTEXT& context, const FSA_STORAGE_DEVICE* device, bool next);
int32_t FsaGetDeviceIndex(FsaHandle handle, const FSA_STORAGE_DEVICE* device, bool next);

// Inside a public call's frame.
FSA_STATUS FsaApiInternalGetStorageDeviceInfo(FSAAPI_CONTEXT& context, bool next,
                                              const FSA_STORAGE_DEVICE* device, FSA_STORAGE_DEVICE_INFO* info);
FSA_STATUS FsaApiInternalGetStorageDeviceInfoForChanMode(FsaHandle handle, bool next,
                                                         const FSA_STORAGE_DEVICE* device,
                                                         FSA_STORAGE_DEVICE_INFO* info, uint32_t mode);
// Channel mode 1 (RAID channels) and 2 (SCSI channels).
FSA_STATUS FsaGetStorageDeviceInfo(FsaHandle handle, bool next, const FSA_STORAGE_DEVICE* device,
                                   FSA_STORAGE_DEVICE_INFO* info);
FSA_STATUS FsaGetScsiStorageDeviceInfo(FsaHandle handle, bool next, const FSA_STORAGE_DEVICE* device,
                                       FSA_STORAGE_DEVICE_INFO* info);
