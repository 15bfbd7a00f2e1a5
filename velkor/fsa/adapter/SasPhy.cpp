#include "velkor/fsa/adapter/SasPhy.h"

#include "common/ByteView.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

constexpr uint16_t kPhyRequestSize = 20;
constexpr size_t kPhyIndex = 0;
constexpr size_t kPhyOperation = 16;  // data word 4
constexpr size_t kPhyRecord = 32;     // reply data byte


}  // namespace

uint32_t _FSA_SAS_PHY_ENTITY::invalidDwordCount() const { return common::ByteView(bytes).u32le(64).value_or(0); }
uint32_t _FSA_SAS_PHY_ENTITY::runningDisparityCount() const { return common::ByteView(bytes).u32le(68).value_or(0); }
uint32_t _FSA_SAS_PHY_ENTITY::lossOfDwordSyncCount() const { return common::ByteView(bytes).u32le(72).value_or(0); }
uint32_t _FSA_SAS_PHY_ENTITY::phyResetProblemCount() const { return common::ByteView(bytes).u32le(76).value_or(0); }

FSA_STATUS FsaGetAdapterSasPhyInfo(FsaHandle handle, uint32_t phy, _FSA_SAS_PHY_ENTITY* record, int errorLog) {
  return FsaRunPublic("FsaGetAdapterSasPhyInfo", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (record == nullptr) return fsa_status::kBadParameter;
    record->bytes.fill(0);
    Fib fib = Fib::request(kFibSasRequestPhyInfo, kPhyRequestSize, kFibSmallSize);
    fib.setDataU32(kPhyIndex, phy);
    fib.setDataU32(kPhyOperation, errorLog == 1 ? 1u : 0u);
    FsaInternalSendReceiveFib(&c, fib, 1);
    fib.copyOut(kFibHeaderSize + kPhyRecord, record->bytes.data(), record->bytes.size());
    record->bytes[0] = static_cast<uint8_t>(record->bytes[0] >> 4);
    record->bytes[36] = static_cast<uint8_t>(record->bytes[36] >> 4);
    return 1;
  });
}
