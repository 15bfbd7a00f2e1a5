#include "velkor/fsa/adapter/SasPhy.h"

namespace {
uint32_t le32(const std::array<uint8_t, 80>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(b[at + 3]) << 24;
}
}  // namespace

uint32_t _FSA_SAS_PHY_ENTITY::invalidDwordCount() const { return le32(bytes, 64); }
uint32_t _FSA_SAS_PHY_ENTITY::runningDisparityCount() const { return le32(bytes, 68); }
uint32_t _FSA_SAS_PHY_ENTITY::lossOfDwordSyncCount() const { return le32(bytes, 72); }
uint32_t _FSA_SAS_PHY_ENTITY::phyResetProblemCount() const { return le32(bytes, 76); }

FSA_STATUS FsaGetAdapterSasPhyInfo(FsaHandle, uint32_t, _FSA_SAS_PHY_ENTITY*, int) { return FSA_STS_NOT_IMPLEMENTED; }
