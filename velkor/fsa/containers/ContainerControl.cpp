#include "velkor/fsa/containers/ContainerControl.h"

#include <exception>

#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/ContainerNumbers.h"
#include "velkor/fsa/containers/ContainerReshape.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

constexpr uint16_t kForceOnlineSize = 480;
constexpr uint32_t kVmContainers = 2;
constexpr uint32_t kOfflineListType = 1;

struct ForceOnlineAnswer {
  uint32_t status;
  FSA_STATUS result;
};
constexpr ForceOnlineAnswer kForceOnlineAnswers[] = {{287, 1},   {390, 613}, {391, 612}, {392, 614}, {393, 11},
                                                     {394, 618}, {395, 616}, {396, 615}, {397, 617}};

FSA_STATUS forceOnlineResult(uint32_t status) {
  for (const ForceOnlineAnswer& a : kForceOnlineAnswers)
    if (a.status == status) return a.result;
  return fsa_status::kGeneralFailure;
}

FSA_STATUS forceOnline(FSAAPI_CONTEXT& c, const tag_FSA_CONTAINER& id, uint32_t sub, uint32_t value) {
  FsaContainerState& state = FsaContainerStateOf(c);
  if (state.offlineAge == 0 && state.offlineList.empty()) CT_GetContainerList(&c, kOfflineListType);
  // An adapter without logical devices has no offline list: its age stays 0
  // and goes out as such.
  Fib fib = Fib::request(kFibContainerCommand, kForceOnlineSize);
  uint8_t* b = fib.bytes();
  auto put = [b](size_t at, uint32_t v) {
    for (size_t k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
  };
  auto get = [b](size_t at) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v |= static_cast<uint32_t>(b[at + k]) << (8 * k);
    return v;
  };
  put(32, kVmContainers);
  put(36, kCtEnableRaidEnhanced);
  put(40, id.number);
  put(44, id.uid);
  put(48, sub);
  put(52, value);
  put(56, state.offlineAge);
  FSA_STATUS sent = 1;
  try {
    sent = FsaInternalSendReceiveFib(&c, fib, 0);
  } catch (const FsaRaised&) {
    return fsa_status::kBadContainerStatus;
  }
  if (sent != 1) return sent;
  if (get(32) != 0) return fsa_status::kBadContainerStatus;
  if (get(36) != kCtEnableRaidEnhanced) return fsa_status::kBadContainerResponse;
  return forceOnlineResult(get(40));
}

FSA_STATUS swapWithZero(FSAAPI_CONTEXT& c, FsaApiEntryExit& trace, uint32_t n) {
  if (n == 0) return 1;
  cttype zero{};
  if (!CT_GetContainer(&c, 0, &zero, nullptr)) return CT_SwapContainer(&c, n, 0);
  const int free = CT_GetNextFreeAccessibleContainer(&c, true, true);
  if (free < 0) return 17;
  const uint32_t d = static_cast<uint32_t>(free);
  FSA_STATUS st = CT_SwapContainer(&c, 0, d);
  if (st != 1) return st;
  st = CT_SwapContainer(&c, n, 0);
  if (st != 1) {
    const FSA_STATUS back = FsaCatch([&] { return CT_SwapContainer(&c, d, 0); });
    trace.logToFileV("Swap back ctr #%d to ctr #0, Status: %d", static_cast<int>(d), static_cast<int>(back));
    return st;
  }
  st = CT_SwapContainer(&c, d, n);
  if (st != 1) {
    const FSA_STATUS backN = FsaCatch([&] { return CT_SwapContainer(&c, 0, n); });
    trace.logToFileV("Swap back ctr #0 to ctr #%d, Status: %d", static_cast<int>(n), static_cast<int>(backN));
    const FSA_STATUS backD = FsaCatch([&] { return CT_SwapContainer(&c, d, 0); });
    trace.logToFileV("Swap back ctr #%d to ctr #0, Status: %d", static_cast<int>(d), static_cast<int>(backD));
    return st;
  }
  return 1;
}

}  // namespace

FSA_STATUS FsaContainerForceOnline(FsaHandle handle, const tag_FSA_CONTAINER* container, uint32_t subCommand,
                                   uint32_t value) {
  return FsaRunPublic("FsaContainerForceOnline", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (subCommand == 0 || container == nullptr) return fsa_status::kBadParameter;
    return forceOnline(c, *container, subCommand, value);
  });
}

FSA_STATUS FsaContainerSwapDrives(FsaHandle handle, const tag_FSA_CONTAINER* container) {
  FsaPublicFrame frame("FsaContainerSwapDrives", handle, kFsaWriteAccess);
  if (frame.entryStatus() != 1) return frame.entryStatus();
  if (container == nullptr) return fsa_status::kBadParameter;
  try {
    return swapWithZero(frame.context(), frame.trace(), container->number);
  } catch (const FsaRaised& raised) {
    return raised.status;
  } catch (const std::exception&) {
    return fsa_status::kBadContainerStatus;
  }
}

FSA_STATUS FsaCommitDriveConfiguration(FsaHandle handle) {
  return FsaRunPublic("FsaCommitDriveConfiguration", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    CT_CommitConfig(&c);
    return 1;
  });
}

FSA_STATUS FsaForcePartitionCacheUpdate(FsaHandle handle) {
  return FsaRunPublic("FsaForcePartitionCacheUpdate", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    CT_InvalidateCache(&c);
    return CT_UpdateCache(&c);
  });
}
