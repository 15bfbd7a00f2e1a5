// The adapter's own SAS PHYs (FIB 612).
//
// Offers:
//   _FSA_SAS_PHY_ENTITY       one PHY (80 bytes, the answer's layout)
//   FsaGetAdapterSasPhyInfo   the public read (error-log flag 1: a counter
//                             refresh)
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

struct _FSA_SAS_PHY_ENTITY {
  std::array<uint8_t, 80> bytes{};
  uint8_t deviceType() const { return bytes[0]; }
  uint8_t attachedDeviceType() const { return bytes[36]; }
  uint8_t phyIdentifier() const { return bytes[20]; }
  uint8_t negotiatedLinkRate() const { return bytes[29]; }
  uint32_t invalidDwordCount() const;
  uint32_t runningDisparityCount() const;
  uint32_t lossOfDwordSyncCount() const;
  uint32_t phyResetProblemCount() const;
};

FSA_STATUS FsaGetAdapterSasPhyInfo(FsaHandle handle, uint32_t phy, _FSA_SAS_PHY_ENTITY* record, int errorLog);
