#include "velkor/fsa/devices/AdapterProperties.h"

#include <cstring>

#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

constexpr uint32_t kPropFeatureDynamic = 0x10000;     // supplement feature bit 16
constexpr uint32_t kPropOptionsConnectorMode = 0x2000000;       // adapter options bit 25
constexpr uint32_t kPropOptionsStatistics = 0x4000000;          // adapter options bit 26
constexpr uint32_t kPropOptions2FlushRate = 0x80;               // bit 7
constexpr uint32_t kPropOptions2RwFactor = 0x200;               // bit 9
constexpr uint32_t kPropOptions2QuickstowWrite = 0x8000;        // bit 15
constexpr uint32_t kPropOptions2Quickstow7 = 0x20000;           // bit 17
constexpr uint32_t kPropOptions3SmartPoll = 0x10000;            // bit 16
constexpr uint32_t kPropOptions3Metadead = 0x80000;             // bit 19
constexpr uint32_t kPropEnabledBasicForm = 0xFFFFFFFFu;
constexpr uint32_t kVmGetDynAdapProps = 25;

constexpr FSA_STATUS kAlreadyQuickstowWrite = 645;
constexpr FSA_STATUS kAlreadyBgCheck = 646;
constexpr FSA_STATUS kUnknownFunctionalMode = 653;
constexpr FSA_STATUS kBadVerifyWrite = 747;
constexpr FSA_STATUS kSmartPollUnsupported = 776;
constexpr FSA_STATUS kBadSmartPoll = 777;

FSA_STATUS propertyResultStatus(uint32_t code) {
  struct Row {
    uint32_t code;
    FSA_STATUS status;
  };
  static constexpr Row kRows[] = {{218, 1},   {219, 92},  {285, 688}, {430, 644}, {433, 676},
                                  {434, 677}, {437, 686}, {440, 702}, {441, 737}, {444, 781}};
  for (const Row& r : kRows)
    if (r.code == code) return r.status;
  return 6;
}

// The properties as the adapter reports them now, for the feature tests
// of the setters that must not act on a stale copy: read afresh (VM 25,
// resent once), else the copy the last general-information read left. The
// status is the read's (1 when the adapter has no dynamic properties to
// read). The context's copy is left to the general-information read.
struct CurrentProperties {
  std::array<uint8_t, kDynPropsRecordSize> bytes{};
  FSA_STATUS status = 1;
  bool reports(unsigned id) const { return id < 64 && ((bytes[4 + id / 8] >> (id % 8)) & 1u) != 0; }
  bool bit(size_t offset, unsigned b) const { return ((bytes[offset] >> b) & 1u) != 0; }
};

CurrentProperties currentProperties(FSAAPI_CONTEXT& c) {
  CurrentProperties now;
  now.bytes = c.dynamicAdapterProperties;
  if ((c.supplementFeatureBits & kPropFeatureDynamic) == 0) return now;
  Fib request = Fib::request(kFibContainerCommand, 480);
  request.setDataU32(0, kVmGetDynAdapProps);
  Fib fib = request;
  FSA_STATUS sent = FsaInternalSendReceiveFib(&c, fib, 0);
  if (sent != 1) {
    fib = request;
    sent = FsaInternalSendReceiveFib(&c, fib, 0);
  }
  if (sent != 1) {
    now.status = sent;
    return now;
  }
  if (fib.dataU32(0) != 0) {
    now.status = fsa_status::kDeviceCommandFailed;
    return now;
  }
  fib.copyOut(kFibHeaderSize, now.bytes.data(), kDynPropsRecordSize);
  return now;
}

FSA_STATUS sendProps(FSAAPI_CONTEXT& c, const DynPropRecord& r) { return SendSetDynamicAdapterPropertiesFib(&c, r); }

// One property, written unchanged into its field, with no test.
template <class Fill>
FSA_STATUS plainSetter(const char* name, FsaHandle handle, unsigned id, Fill&& fill) {
  return FsaRunPublic(name, handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    DynPropRecord r;
    r.mark(id);
    fill(r);
    return sendProps(c, r);
  });
}

bool propOn(int v) { return v != 0; }

}  // namespace

DynPropRecord& DynPropRecord::id(unsigned id) { return u32(36, id); }

DynPropRecord& DynPropRecord::mark(unsigned id) {
  bytes[4 + id / 8] |= static_cast<uint8_t>(1u << (id % 8));
  return this->id(id);
}

DynPropRecord& DynPropRecord::u8(size_t offset, uint8_t v) {
  bytes[offset] = v;
  return *this;
}
DynPropRecord& DynPropRecord::u16(size_t offset, uint16_t v) {
  for (size_t i = 0; i < 2; ++i) bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
  return *this;
}
DynPropRecord& DynPropRecord::u32(size_t offset, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
  return *this;
}
DynPropRecord& DynPropRecord::u64(size_t offset, uint64_t v) {
  for (size_t i = 0; i < 8; ++i) bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
  return *this;
}
DynPropRecord& DynPropRecord::bit(size_t offset, unsigned b, bool set) {
  if (set)
    bytes[offset] |= static_cast<uint8_t>(1u << b);
  else
    bytes[offset] &= static_cast<uint8_t>(~(1u << b));
  return *this;
}

bool adapterReportsProperty(const FSAAPI_CONTEXT& context, unsigned id) {
  return id < 64 && ((context.dynamicAdapterProperties[4 + id / 8] >> (id % 8)) & 1u) != 0;
}

uint8_t cachedPropertyByte(const FSAAPI_CONTEXT& context, size_t offset) {
  return offset < kDynPropsRecordSize ? context.dynamicAdapterProperties[offset] : 0;
}

FSA_STATUS SendSetDynamicAdapterPropertiesFib(FSAAPI_CONTEXT* context, const DynPropRecord& record) {
  if ((context->supplementFeatureBits & kPropFeatureDynamic) == 0) return fsa_status::kNotSupported;
  Fib request = Fib::request(kFibContainerCommand, 480);
  request.copyIn(kFibHeaderSize, record.bytes.data(), kDynPropsRecordSize);
  request.setDataU32(0, kVmSetDynAdapProps);
  Fib fib = request;
  FSA_STATUS sent = FsaInternalSendReceiveFib(context, fib, 0, 512);
  if (sent != 1) {
    fib = request;
    sent = FsaInternalSendReceiveFib(context, fib, 0, 512);
    if (sent != 1) return sent;
  }
  if (fib.dataU32(0) != 0) return fsa_status::kDeviceCommandFailed;
  return propertyResultStatus(fib.dataU32(40));
}

FSA_STATUS FsaSetDefaultLDTaskPriority(FsaHandle handle, uint32_t priority, int applyToCurrent) {
  // Low goes out as firmware priority 2, Medium as 1, everything else as 0 (high).
  const uint32_t firmware = priority == 0 ? 2u : priority == 1 ? 1u : 0u;
  return plainSetter("FsaSetDefaultLDTaskPriority", handle, 0,
                     [&](DynPropRecord& r) { r.u32(44, (firmware << 1) | (propOn(applyToCurrent) ? 1u : 0u)); });
}

FSA_STATUS FsaSetGlobalPhysicalDevicesWriteCachePolicy(FsaHandle handle, uint32_t policy) {
  return plainSetter("FsaSetGlobalPhysicalDevicesWriteCachePolicy", handle, 3,
                     [&](DynPropRecord& r) { r.u8(52, static_cast<uint8_t>(policy)); });
}

FSA_STATUS FsaSetPerformanceMode(FsaHandle handle, uint32_t mode) {
  return plainSetter("FsaSetPerformanceMode", handle, 10, [&](DynPropRecord& r) { r.u32(88, mode); });
}

FSA_STATUS FsaSetControllerStats(FsaHandle handle, int enable) {
  return FsaRunPublic("FsaSetControllerStats", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    if ((c.adapterInfoOptions & kPropOptionsStatistics) == 0) return fsa_status::kNotSupported;
    DynPropRecord r;
    // Switching off names the property without marking it.
    if (propOn(enable))
      r.mark(11).bit(48, 4, true);
    else
      r.id(11);
    return sendProps(c, r);
  });
}

FSA_STATUS FsaSetPMStayAwakePeriod(FsaHandle handle, uint32_t start, uint32_t end, uint32_t enabled,
                                   uint32_t days) {
  return FsaRunPublic("FsaSetPMStayAwakePeriod", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    // A period that cannot be checked against the adapter is not sent, and
    // the caller is told so rather than told it was set.
    const CurrentProperties now = currentProperties(c);
    if (now.status != 1) return now.status;
    DynPropRecord r;
    if (now.reports(18)) {
      uint16_t word = static_cast<uint16_t>((days & 0x7Fu) << 6);
      if (start != end && enabled != 0) word |= 1u << 5;
      r.mark(18).u32(96, start).u32(100, end).u16(92, word);
    } else {
      if (enabled != kPropEnabledBasicForm) return 92;
      r.mark(14).u32(96, start).u32(100, end);
    }
    return sendProps(c, r);
  });
}

FSA_STATUS FsaSetPMSpinupLimits(FsaHandle handle, uint32_t internal, uint32_t external) {
  return plainSetter("FsaSetPMSpinupLimits", handle, 15,
                     [&](DynPropRecord& r) { r.u32(104, internal).u32(108, external); });
}

FSA_STATUS FsaSetPMUTCToLocalTimeDiff(FsaHandle handle, int32_t minutes) {
  return plainSetter("FsaSetPMUTCToLocalTimeDiff", handle, 16,
                     [&](DynPropRecord& r) { r.u32(112, static_cast<uint32_t>(minutes)); });
}

FSA_STATUS FsaSetSataNCQ(FsaHandle handle, int enable) {
  return FsaRunPublic("FsaSetSataNCQ", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    if (!currentProperties(c).reports(19)) return fsa_status::kNotSupported;
    DynPropRecord r;
    r.mark(19).bit(48, 5, propOn(enable));
    return sendProps(c, r);
  });
}

FSA_STATUS FsaSetQuickstowFlushAndFetchRate(FsaHandle handle, uint32_t rate) {
  return FsaRunPublic("FsaSetQuickstowFlushAndFetchRate", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    if ((c.supplementOptions2 & (kPropOptions2FlushRate | kPropOptions2Quickstow7)) == 0) return fsa_status::kNotSupported;
    DynPropRecord r;
    r.mark(21).u16(54, static_cast<uint16_t>(rate));
    return sendProps(c, r);
  });
}

FSA_STATUS FsaSetQuickstowRWFactor(FsaHandle handle, uint32_t first, uint32_t second) {
  return FsaRunPublic("FsaSetQuickstowRWFactor", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    if ((c.supplementOptions2 & (kPropOptions2RwFactor | kPropOptions2Quickstow7)) == 0) return fsa_status::kNotSupported;
    DynPropRecord r;
    r.mark(22).u8(58, static_cast<uint8_t>(first)).u8(59, static_cast<uint8_t>(second));
    return sendProps(c, r);
  });
}

FSA_STATUS FsaSetDirtyPageThresholdValue(FsaHandle handle, uint32_t value) {
  return FsaRunPublic("FsaSetDirtyPageThresholdValue", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    if ((c.supplementOptions2 & kPropOptions2QuickstowWrite) == 0) return fsa_status::kNotSupported;
    DynPropRecord r;
    r.mark(23).u8(120, static_cast<uint8_t>(value));
    return sendProps(c, r);
  });
}

FSA_STATUS FsaSetQuickstowWrite(FsaHandle handle, int enable) {
  return FsaRunPublic("FsaSetQuickstowWrite", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    const CurrentProperties now = currentProperties(c);
    bool current = false;
    if (c.supplementOptions2 & kPropOptions2Quickstow7) {
      if ((c.supplementOptions2 & kPropOptions2QuickstowWrite) == 0 || !now.reports(24))
        return fsa_status::kNotSupported;
      current = now.bit(48, 6);
    } else {
      current = (c.supplementOptions2 & kPropOptions2QuickstowWrite) != 0;
    }
    if (propOn(enable) == current) return kAlreadyQuickstowWrite;
    DynPropRecord r;
    r.mark(24).bit(48, 6, propOn(enable));
    return sendProps(c, r);
  });
}

FSA_STATUS FsaSetFunctionalMode(FsaHandle handle, uint32_t mode) {
  static constexpr uint8_t kFirmwareCode[] = {2, 6, 3, 0, 8, 18};
  return FsaRunPublic("FsaSetFunctionalMode1", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (mode >= std::size(kFirmwareCode)) return kUnknownFunctionalMode;
    DynPropRecord r;
    r.mark(25).u8(121, kFirmwareCode[mode]);
    const FSA_STATUS st = sendProps(c, r);
    return st == 781 ? 783 : st;
  });
}

FSA_STATUS FsaInvokeSetBootDevice(FsaHandle handle, const uint8_t* device8) {
  FsaPublicFrame frame("FsaInvokeSetBootDevice", handle, kFsaReadAccess);
  if (frame.entryStatus() != 1) return frame.entryStatus();
  try {
    if (device8 == nullptr) return fsa_status::kBadParameter;
    DynPropRecord r;
    r.mark(26);
    std::memcpy(r.bytes.data() + 124, device8, 8);
    return sendProps(frame.context(), r);
  } catch (const FsaRaised& raised) {
    frame.trace().logToFileV("FsaInvokeSetBootDevice: <> catch");
    return raised.status;
  }
}

FSA_STATUS FsaSetQuickstowBgCheck(FsaHandle handle, int enable) {
  return FsaRunPublic("FsaSetQuickstowBgCheck", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    const CurrentProperties now = currentProperties(c);
    if (!now.reports(32)) return fsa_status::kNotSupported;
    const bool current = now.bit(48, 7);
    if (propOn(enable) == current) return kAlreadyBgCheck;
    DynPropRecord r;
    r.mark(32).bit(48, 7, propOn(enable));
    return sendProps(c, r);
  });
}

FSA_STATUS FsaSetDDRCachePreservation(FsaHandle handle, int enable) {
  return plainSetter("FsaSetDDRCachePreservation", handle, 35,
                     [&](DynPropRecord& r) { r.bit(49, 0, propOn(enable)); });
}

FSA_STATUS FsaInvokeSetBiosParamsCommand(FsaHandle handle, uint32_t type, uint32_t flag, uint32_t value) {
  FsaPublicFrame frame("FsaInvokeSetBiosParamsCommand", handle, kFsaReadAccess);
  if (frame.entryStatus() != 1) return frame.entryStatus();
  try {
    DynPropRecord r;
    const bool f = (flag & 1u) != 0;
    switch (type) {
      case 0: r.mark(42).bit(49, 5, f); break;
      case 1: r.mark(43).bit(49, 6, f); break;
      case 2: r.mark(44).bit(49, 7, f); break;
      case 3: r.mark(45).u8(50, static_cast<uint8_t>(value & 3u)); break;
      case 4: r.mark(38).u8(82, static_cast<uint8_t>(value)); break;
      default: break;  // sent with no property set
    }
    return sendProps(frame.context(), r);
  } catch (const FsaRaised& raised) {
    frame.trace().logToFileV("FsaInvokeSetBiosParamsCommand: <> catch");
    return raised.status;
  }
}

FSA_STATUS FsaSetMonitorLogSeverityLevel(FsaHandle handle, uint32_t level) {
  return plainSetter("FsaSetMonitorLogSeverityLevel", handle, 39,
                     [&](DynPropRecord& r) { r.u8(185, static_cast<uint8_t>(level)); });
}

FSA_STATUS FsaSetGlobalMaxSASPhyLinkRate(FsaHandle handle, uint32_t rate) {
  // 6 Gbit/s is link-rate code 10; everything else asks for 12 Gbit/s (11).
  const uint8_t code = (rate & 0xFFu) == 6 ? 10 : 11;
  return plainSetter("FsaSetGlobalMaxSASPhyLinkRate", handle, 40, [&](DynPropRecord& r) { r.u8(184, code); });
}

FSA_STATUS FsaSetConnectorFunctionalMode(FsaHandle handle, uint32_t mode) {
  return FsaRunPublic("FsaSetFunctionalMode2", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    if ((c.adapterInfoOptions & kPropOptionsConnectorMode) == 0) return fsa_status::kNotSupported;
    DynPropRecord r;
    r.mark(46).u32(200, mode);
    return sendProps(c, r);
  });
}

FSA_STATUS FsaSetFairnessMode(FsaHandle handle, uint32_t mode) {
  return plainSetter("FsaSetFairnessMode", handle, 47,
                     [&](DynPropRecord& r) { r.u8(208, static_cast<uint8_t>(mode)); });
}

FSA_STATUS FsaSetFairnessParameters(FsaHandle handle, FSA_FAIRNESS_PARAMETERS parameters) {
  return plainSetter("FsaSetFairnessParameters", handle, 47, [&](DynPropRecord& r) {
    r.u8(208, 2);
    for (size_t i = 0; i < 4; ++i) r.u16(212 + 2 * i, parameters.parameter[i]);
  });
}

FSA_STATUS FsaSetVerifyWrite(FsaHandle handle, uint32_t setting) {
  return FsaRunPublic("FsaSetVerifyWrite", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (setting > 1) return kBadVerifyWrite;
    DynPropRecord r;
    r.mark(49).bit(50, 2, setting == 1);
    const FSA_STATUS st = sendProps(c, r);
    return st == 92 ? 749 : st;
  });
}

FSA_STATUS FsaSetSmartPollSetting(FsaHandle handle, uint32_t setting) {
  return FsaRunPublic("FsaSetSmartPollSetting", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if ((c.supplementOptions3 & kPropOptions3SmartPoll) == 0) return kSmartPollUnsupported;
    if (setting == 1 || setting > 3) return kBadSmartPoll;
    DynPropRecord r;
    r.mark(50).u8(50, static_cast<uint8_t>((setting & 3u) << 3));
    switch (const FSA_STATUS st = sendProps(c, r)) {
      case 1: return 1;
      case 92: return 780;
      case 781: return 782;
      default: (void)st; return 779;
    }
  });
}

FSA_STATUS FsaSetSaveCustomDefaults(FsaHandle handle, uint32_t value) {
  return plainSetter("FsaSetSaveCustomDefaults", handle, 51, [&](DynPropRecord& r) { r.u32(220, value); });
}

FSA_STATUS FsaSetMetadead(FsaHandle handle, uint32_t a, uint32_t b) {
  return FsaRunPublic("FsaSetMetadead", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) {
    if ((c.supplementOptions3 & kPropOptions3Metadead) == 0) return fsa_status::kNotSupported;
    DynPropRecord r;
    r.mark(53).bit(50, 6, (a & 1u) != 0).bit(50, 7, (b & 1u) != 0);
    return sendProps(c, r);
  });
}
