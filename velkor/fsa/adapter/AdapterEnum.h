// Finding the machine's first-family adapters: every index 0..15 is probed,
// its node kept in step with the driver, the present ones asked for their
// adapter information, and one enumeration record per adapter handed to a
// callback.
#pragma once

#include <optional>
#include <string>

#include "velkor/fsa/adapter/AdapterReplies.h"
#include "velkor/fsa/adapter/DeviceNode.h"
#include "velkor/fsa/adapter/FsaAdapterEnumInfo.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

// Called with (1, record) per adapter and once with (4, null) at the end;
// returns 1 to go on.
using FSA_ENUM_ADAPTERS_CALLBACK = FSA_STATUS (*)(FSA_STATUS code, _tagFSA_ADAPTER_ENUM_INFO* record,
                                                  void* callbackData);

inline constexpr FSA_STATUS kFsaAllAdaptersIterated = 4;
inline constexpr FSA_STATUS kFsaBrundController = 1072;
inline constexpr unsigned kFsaMaxAdapterIndex = 15;

FSA_STATUS FsaEnumAdaptersA(const char* name1, const char* name2, void* callbackData,
                            FSA_ENUM_ADAPTERS_CALLBACK callback);
FSA_STATUS FsaEnumAdaptersW(const wchar_t* name1, const wchar_t* name2, void* callbackData,
                            FSA_ENUM_ADAPTERS_CALLBACK callback);
FSA_STATUS LocalEnumAdapters(int ignored, void* callbackData, FSA_ENUM_ADAPTERS_CALLBACK callback);

// The index of the first adapter at or above index, or -1; the record is filled.
int faos_GetAdapterInfo(unsigned index, _tagFSA_ADAPTER_ENUM_INFO* record,
                        const KelHostScan* scan = nullptr);
// 1 found and filled, 0 no adapter at this index, 2 node unusable (try the next).
int faux_CheckAndFillAdapterInfo(const char* adapterName, _tagFSA_ADAPTER_ENUM_INFO* record,
                                 const KelHostScan* scan = nullptr);

// What the adapter says about itself: 703, and 706 and 906 when it has them.
struct AdapterIdentity {
  AdapterInfo info;
  std::optional<SupplementInfo> supplement;
  std::optional<PcbaSerial> pcbaSerial;  // only a reply with status word 1
  bool brund = false;                    // a non-zero virtual device address
};
// Reads the identity over an open node; raises 479 when 703 cannot be sent.
AdapterIdentity readAdapterIdentity(int fd);

// 1 filled, 0 the adapter belongs to the second line; raises 479.
int faux_FillAdapterInfoStruct(int fd, const char* adapterName, _tagFSA_ADAPTER_ENUM_INFO* record);
void PopulateOSIndependentPartAdapterEnum(_tagFSA_ADAPTER_ENUM_INFO* record, const AdapterInfo* info,
                                          const SupplementInfo* supplement);

// The device-name prefix of the OEM type (always "kel").
const char* FsaUxGetDeviceNamePrefix();
// True when the lower-cased name begins with the prefix.
bool faux_IsAdapterNameValid(const std::string& name);
