#include "velkor/fsa/devices/TimeSync.h"

#include "velkor/fsa/devices/AdapterProperties.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/OsServices.h"
#include "velkor/fsa/transport/Trace.h"

namespace {

constexpr unsigned kPropTimeQualifier = 13;
constexpr unsigned kPropUtcToLocal = 16;
constexpr unsigned kPropAdapterTime = 17;
constexpr uint32_t kOffsetDrift = 300;  // seconds the offset mode tolerates
constexpr uint32_t kClockDrift = 900;   // seconds the clock mode tolerates

uint32_t cachedU32(const FSAAPI_CONTEXT& c, size_t offset) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(cachedPropertyByte(c, offset + i)) << (8 * i);
  return v;
}

// Minutes in -720 ... 780.
bool inBiasRange(int32_t minutes) { return static_cast<uint32_t>(minutes) + 720u <= 1500u; }

}  // namespace

FSA_STATUS SendSetDynPropPMUTCToLocalTimeDiff(FSAAPI_CONTEXT* context, int32_t minutes) {
  FsaApiEntryExit trace("SendSetDynPropPMUTCToLocalTimeDiff");
  return FsaCatch([&] {
    DynPropRecord r;
    r.mark(kPropUtcToLocal).u32(112, static_cast<uint32_t>(minutes));
    return SendSetDynamicAdapterPropertiesFib(context, r);
  });
}

FSA_STATUS SendSetDynPropAdapterTime(FSAAPI_CONTEXT* context, uint32_t seconds) {
  FsaApiEntryExit trace("SendSetDynPropAdapterTime");
  return FsaCatch([&] {
    DynPropRecord r;
    r.mark(kPropAdapterTime).u32(116, seconds);
    return SendSetDynamicAdapterPropertiesFib(context, r);
  });
}

FSA_STATUS SendSetDynPropPMTimeQualifier(FSAAPI_CONTEXT* context, uint32_t a, uint32_t b) {
  FsaApiEntryExit trace("SendSetDynPropPMTimeQualifierUTC");
  return FsaCatch([&] {
    DynPropRecord r;
    r.mark(kPropTimeQualifier).bit(92, 3, (a & 1u) != 0).bit(92, 4, (b & 1u) != 0);
    return SendSetDynamicAdapterPropertiesFib(context, r);
  });
}

FSA_STATUS FsaSyncTimeStructs(FSAAPI_CONTEXT* context) {
  return FsaCatch([&]() -> FSA_STATUS {
    unsigned host = 0xFFFFFFFFu;
    int bias = 1000;
    if (faos_GetEpochTimeAndBias(0, &host, &bias) != 0 || !inBiasRange(bias) || host == 0xFFFFFFFFu) return 1;

    const FSAAPI_CONTEXT& c = *context;
    const bool qualifier = adapterReportsProperty(c, kPropTimeQualifier);
    const uint8_t qualifierByte = cachedPropertyByte(c, 92);
    const bool offsetMode = qualifier && ((qualifierByte >> 3) & 1u) != 0;
    const bool clockMode = qualifier && ((qualifierByte >> 4) & 1u) != 0;
    // An adapter that did not report its clock has no time.
    const uint32_t adapter = adapterReportsProperty(c, kPropAdapterTime) ? cachedU32(c, 116) : 0;
    const uint32_t drift = host > adapter ? host - adapter : adapter - host;

    if (offsetMode && clockMode) {
      if (adapter == 0 || drift <= kClockDrift) return 1;
      SendSetDynPropPMTimeQualifier(context, 0, 1);
      return SendSetDynPropAdapterTime(context, host);
    }
    if (offsetMode) {
      if (adapter == 0 || drift <= kOffsetDrift) return 1;
      int32_t minutes = static_cast<int32_t>(drift / 60);
      if (host < adapter) minutes = -minutes;
      minutes += static_cast<int32_t>(cachedU32(c, 112));
      if (!inBiasRange(minutes)) return 1;
      return SendSetDynPropPMUTCToLocalTimeDiff(context, minutes);
    }
    if (clockMode) {
      if (adapter == 0 || drift <= kClockDrift) return 1;
      return SendSetDynPropAdapterTime(context, host);
    }
    return 1;
  });
}
