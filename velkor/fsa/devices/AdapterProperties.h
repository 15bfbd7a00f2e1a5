// The set side of the dynamic adapter properties: a 480-byte record that
// marks one property and fills its field, sent as VM command 26 inside a
// container-command FIB, and the public calls that each change one
// controller-wide setting through it.
//
// Every setter starts from a zeroed record, so the other bits of a byte
// that several properties share go out as 0. The setters whose test depends
// on what the adapter reports now (stay-awake form, NCQ, Quickstow write,
// background check) read the properties afresh first; a stay-awake period
// whose read fails is not sent and the read's status is returned.
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kVmSetDynAdapProps = 26;
inline constexpr size_t kDynPropsRecordSize = 480;

// One request record: property id at 36, mask bit n at byte 4 + n/8.
class DynPropRecord {
 public:
  std::array<uint8_t, kDynPropsRecordSize> bytes{};
  // Writes the property id and sets its mask bit.
  DynPropRecord& mark(unsigned id);
  DynPropRecord& id(unsigned id);
  DynPropRecord& u8(size_t offset, uint8_t v);
  DynPropRecord& u16(size_t offset, uint16_t v);
  DynPropRecord& u32(size_t offset, uint32_t v);
  DynPropRecord& u64(size_t offset, uint64_t v);
  DynPropRecord& bit(size_t offset, unsigned bit, bool on);
};

// Whether the properties last read from the adapter report property n,
// and the byte at an offset of that cached copy.
bool adapterReportsProperty(const FSAAPI_CONTEXT& context, unsigned id);
uint8_t cachedPropertyByte(const FSAAPI_CONTEXT& context, size_t offset);

// 31 without the dynamic-properties feature (nothing sent); the transport's
// status after one resend; 72 for a non-zero container status; else the
// result code at data 40 mapped (218 -> 1, 219 -> 92, 285 -> 688,
// 430 -> 644, 433 -> 676, 434 -> 677, 437 -> 686, 440 -> 702, 441 -> 737,
// 444 -> 781, other -> 6).
FSA_STATUS SendSetDynamicAdapterPropertiesFib(FSAAPI_CONTEXT* context, const DynPropRecord& record);

// priority: Low 0, Medium 1, High 2, MediumHigh 3.
FSA_STATUS FsaSetDefaultLDTaskPriority(FsaHandle handle, uint32_t priority, int applyToCurrent);
FSA_STATUS FsaSetGlobalPhysicalDevicesWriteCachePolicy(FsaHandle handle, uint32_t policy);
FSA_STATUS FsaSetPerformanceMode(FsaHandle handle, uint32_t mode);
FSA_STATUS FsaSetControllerStats(FsaHandle handle, int on);
FSA_STATUS FsaSetPMStayAwakePeriod(FsaHandle handle, uint32_t start, uint32_t end, uint32_t enabled, uint32_t days);
FSA_STATUS FsaSetPMSpinupLimits(FsaHandle handle, uint32_t internal, uint32_t external);
FSA_STATUS FsaSetPMUTCToLocalTimeDiff(FsaHandle handle, int32_t minutes);
FSA_STATUS FsaSetSataNCQ(FsaHandle handle, int on);
FSA_STATUS FsaSetQuickstowFlushAndFetchRate(FsaHandle handle, uint32_t rate);
FSA_STATUS FsaSetQuickstowRWFactor(FsaHandle handle, uint32_t first, uint32_t second);
FSA_STATUS FsaSetDirtyPageThresholdValue(FsaHandle handle, uint32_t value);
FSA_STATUS FsaSetQuickstowWrite(FsaHandle handle, int on);
// mode: RAID (expose raw) 0, auto volume 1, HBA 2, RAID (hide raw) 3,
// simple volume 4, mixed 5.
FSA_STATUS FsaSetFunctionalMode(FsaHandle handle, uint32_t mode);
FSA_STATUS FsaInvokeSetBootDevice(FsaHandle handle, const uint8_t* device8);
FSA_STATUS FsaSetQuickstowBgCheck(FsaHandle handle, int on);
FSA_STATUS FsaSetDDRCachePreservation(FsaHandle handle, int on);
// type: 0 runtime BIOS, 1 array BBS support, 2 drives shown during POST,
// 3 backplane mode, 4 BIOS halt on missing drive count.
FSA_STATUS FsaInvokeSetBiosParamsCommand(FsaHandle handle, uint32_t type, uint32_t flag, uint32_t value);
FSA_STATUS FsaSetMonitorLogSeverityLevel(FsaHandle handle, uint32_t level);
FSA_STATUS FsaSetGlobalMaxSASPhyLinkRate(FsaHandle handle, uint32_t rate);
FSA_STATUS FsaSetConnectorFunctionalMode(FsaHandle handle, uint32_t mode);
FSA_STATUS FsaSetFairnessMode(FsaHandle handle, uint32_t mode);

struct FSA_FAIRNESS_PARAMETERS {
  uint64_t reserved = 0;
  uint8_t parameter[4] = {};
};
FSA_STATUS FsaSetFairnessParameters(FsaHandle handle, FSA_FAIRNESS_PARAMETERS parameters);
FSA_STATUS FsaSetVerifyWrite(FsaHandle handle, uint32_t setting);
// setting: 0 enabled, 2 disabled for raw drives, 3 disabled for all.
FSA_STATUS FsaSetSmartPollSetting(FsaHandle handle, uint32_t setting);
FSA_STATUS FsaSetSaveCustomDefaults(FsaHandle handle, uint32_t value);
FSA_STATUS FsaSetMetadead(FsaHandle handle, uint32_t a, uint32_t b);
