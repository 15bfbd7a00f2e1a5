#include "velkor/fsa/containers/PauseResume.h"

#include <climits>

#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/OsServices.h"

void CT_PauseIo(FSAAPI_CONTEXT* context, unsigned seconds, unsigned second, unsigned flag) {
  unsigned status = seconds, p2 = second, p3 = flag;
  CT_SendReceiveFIB(context, kCtPauseIo, &status, &p2, &p3, nullptr, 0, nullptr, 0, 1);
  if (status == 173) return;
  FsaRaise(status == 432 ? fsa_status::kRescanInProgress : fsa_status::kPauseFailed);
}

void CT_ReleaseIo(FSAAPI_CONTEXT* context) {
  unsigned status = 0;
  CT_SendReceiveFIB(context, kCtReleaseIo, &status, nullptr, nullptr, nullptr, 0, nullptr, 0, 1);
  if (status == 174) return;
  if (status == 175) {
    context->containerCacheStale = true;
    return;
  }
  FsaRaise(fsa_status::kReleaseFailed);
}

FSA_STATUS internalPauseResumeIo(FsaHandle handle, int seconds, int flag) {
  return FsaRunPublic(
      "internalPauseResumeIo", handle, kFsaReadAccess,
      [&](FSAAPI_CONTEXT& ctx) -> FSA_STATUS {
        const bool paused = FsaIsAdapterPaused(&ctx) != 0;
        if (seconds != 0) {
          if (paused) return fsa_status::kPaused;
          ctx.pausedFlag = 1;
          try {
            CT_PauseIo(&ctx, seconds < 0 ? static_cast<unsigned>(INT_MAX) : static_cast<unsigned>(seconds),
                       0, static_cast<unsigned>(flag));
          } catch (const FsaRaised&) {
            // A refused pause leaves the adapter running: no paused flag.
            ctx.pausedFlag = 0;
            throw;
          }
          return 1;
        }
        // Resume. An adapter that is not paused is not paused first only to
        // be released again.
        if (!paused) {
          ctx.pausedFlag = 0;
          return 1;
        }
        ctx.pausedFlag = 1;
        CT_ReleaseIo(&ctx);
        for (int round = 0; round < kFsaResumeRounds && ctx.pausedFlag != 0; ++round) {
          faos_Sleep(kFsaResumePauseMs);
          ctx.pausedFlag = FsaIsAdapterPaused(&ctx) != 0 ? 1 : 0;
        }
        return ctx.pausedFlag != 0 ? fsa_status::kReleaseFailed : 1;
      },
      FsaPausedCheck::Skip);
}

FSA_STATUS FsaPauseResumeIo(FsaHandle handle, int seconds) {
  return FsaRunPublic(
      "FsaPauseResumeIo", handle, kFsaWriteAccess,
      [&](FSAAPI_CONTEXT& ctx) -> FSA_STATUS {
        const uint32_t count = ctx.adapterListCount < ctx.adapterList.size()
                                   ? ctx.adapterListCount
                                   : static_cast<uint32_t>(ctx.adapterList.size());
        for (uint32_t i = 0; i < count; ++i) {
          const FSA_STATUS status = internalPauseResumeIo(ctx.adapterList[i].handle, seconds, 0);
          if (status != 1) return status;
        }
        return 1;
      },
      FsaPausedCheck::Skip);
}
