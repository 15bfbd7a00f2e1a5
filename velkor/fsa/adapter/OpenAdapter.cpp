#include "velkor/fsa/adapter/OpenAdapter.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwctype>
#include <memory>
#include <string>

#include "platform/Os.h"
#include "velkor/fsa/adapter/AdapterEnum.h"
#include "velkor/fsa/adapter/AdapterRecord.h"
#include "velkor/fsa/adapter/ContainerTaskLink.h"
#include "velkor/fsa/adapter/ContainerQueries.h"
#include "velkor/fsa/adapter/DeviceNode.h"
#include "velkor/fsa/adapter/EventDelivery.h"
#include "velkor/fsa/adapter/EventThread.h"
#include "velkor/fsa/adapter/GeneralInfoFill.h"
#include "velkor/fsa/adapter/RaidQueries.h"
#include "velkor/fsa/adapter/VelkIoConfig.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/devices/Channels.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/DebugFile.h"
#include "velkor/fsa/transport/FsaIoctls.h"
#include "velkor/fsa/transport/HandleTable.h"
#include "velkor/fsa/transport/LockFile.h"
#include "velkor/fsa/transport/OsServices.h"
#include "velkor/fsa/transport/Trace.h"
#include "velkor/fsa/transport/Transport.h"

uint8_t fsaDisableAifThread = 0;

namespace {

constexpr size_t kAdapterNameRoom = 132;
constexpr size_t kServerNameRoom = 259;
constexpr size_t kDomainRoom = 256;
constexpr size_t kMaxAdapterNameLength = 1035;

struct RevRow {
  int a, b;
  uint32_t minA, minB;
};
constexpr RevRow kRevCompareTable[16] = {
    {1, 4, 2120, 2120}, {2, 4, 2120, 2120}, {2, 5, 257, 257},   {2, 6, 257, 257},
    {2, 7, 257, 257},   {4, 5, 2120, 2120}, {4, 6, 2120, 2120}, {4, 7, 2120, 2120},
    {4, 3, 2120, 2120}, {5, 6, 100, 100},   {5, 7, 257, 257},   {6, 7, 257, 257},
    {6, 8, 100, 100},   {4, 3, 2120, 2120}, {4, 9, 2120, 2120}, {3, 9, 2120, 2120},
};

std::string narrowLower(const std::wstring& w, size_t max) {
  std::string s;
  for (wchar_t c : w) {
    if (s.size() >= max) break;
    s.push_back(static_cast<char>(std::towlower(static_cast<wint_t>(c)) & 0x7F));
  }
  return s;
}

std::wstring upper(std::wstring w) {
  for (wchar_t& c : w) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return w;
}

Fib querySend(FSAAPI_CONTEXT* context, uint16_t command, uint16_t sizeField, int raise,
              FSA_STATUS* status, size_t fibSize = kFibSmallSize) {
  Fib fib = Fib::request(command, sizeField, fibSize);
  *status = FsaInternalSendReceiveFib(context, fib, raise, static_cast<unsigned>(fibSize));
  return fib;
}

common::ByteView openReply(const Fib& fib) {
  return common::ByteView(fib.bytes() + kFibHeaderSize, fib.size() - kFibHeaderSize);
}

// Ends what the adapter layer runs for an open adapter, before its node
// closes: the event thread (joined), the blink workers (joined) and the
// poll channel.
void stopAdapterEvents(FSAAPI_CONTEXT* context) {
  if (!context->eventState) return;
  FsaEventState& state = fsaEventState(*context);
  if (state.threadActive != 0 && !state.notThreadOwner) AIF_StopThreadProcessing(context);
  state.blink.reset();
  if (state.pollChannel != nullptr) {
    AifSlot* poll = state.pollChannel;
    state.pollChannel = nullptr;
    try {
      faos_CloseAIFReceiveChannel(context, poll);
    } catch (const FsaRaised&) {
    }
  }
  context->eventState.reset();
}

// The adapter layer's undoing of a failed open.
void failOpen(FsaHandle handle) {
  if (FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle)) {
    stopAdapterEvents(context);
    try {
      faos_CloseChannelToAdapter(context);
    } catch (const FsaRaised&) {
    }
  }
  UtilDeleteHandle(handle);
}

// Steps of the open after the handle exists; raises on failure.
void commonContextInit(FSAAPI_CONTEXT* context, int clientBuild, const std::wstring& adapterName,
                       const std::wstring& serverName) {
  FsaApiEntryExit trace("FsaInternalCommonContextInit");
  FsaAdapterRecord& record = fsaAdapterRecord(*context);
  FSA_GENERAL_INFO2& info = record.info;
  std::memset(static_cast<void*>(&info), 0, sizeof info);
  info.apiRevision = FSA_REVISION::fromWords(kFsaApiRevision, kFsaApiBuild);
  info.osType = static_cast<uint32_t>(faos_GetOSType());
  info.accessMode = static_cast<uint32_t>(context->accessMode);
  info.maxTransfer = 0xA00000;
  info.fixedValue = 30;
  context->clientBuild = static_cast<uint32_t>(clientBuild);

  if (FsaIsAdapterPaused(context)) FsaRaise(kFsaOpenPaused);

  // CheckRevision.
  Fib rev = Fib::request(kFibCheckRevision, 12);
  rev.setDataU32(0, 4);
  rev.setDataU32(4, kFsaApiRevision);
  rev.setDataU32(8, kFsaApiBuild);
  FsaInternalSendReceiveFib(context, rev, 1);
  if (rev.dataU32(0) == 0) FsaRaise(88);
  const uint32_t firmwareBuild = rev.dataU32(8);
  if (firmwareBuild <= kFsaApiBuild && !RevCheckCompatibility(7, firmwareBuild)) FsaRaise(85);
  info.firmwareRevision = FSA_REVISION::fromWords(rev.dataU32(4), firmwareBuild);

  // Adapter information and its supplement.
  FSA_STATUS sent = 1;
  const Fib infoFib = querySend(context, kFibRequestAdapterInfo, 4, 1, &sent);
  const AdapterInfo adapterInfo = decodeAdapterInfo(openReply(infoFib).within(0, kAdapterInfoSize));
  std::optional<SupplementInfo> supplement;
  if (adapterInfo.u32(AdapterInfoField::options) & fsa_bits::kOptSupplement) {
    const Fib sup = querySend(context, kFibRequestSupplementAdapterInfo, 4, 1, &sent);
    supplement = decodeSupplementInfo(openReply(sup));
  }
  fillFromAdapterInfo(&info, adapterInfo);
  context->adapterInfoOptions = info.optionsWord;
  faos_OsAndDriverSupport64BitLBA(context);
  fillFibLimits(&info);
  context->setLargeFibs((info.optionsWord & fsa_bits::kOptLargeFibs) != 0);

  // The enumeration record's type and text, then the supplement by version.
  _tagFSA_ADAPTER_ENUM_INFO enumRecord{};
  PopulateOSIndependentPartAdapterEnum(&enumRecord, &adapterInfo, supplement ? &*supplement : nullptr);
  info.adapterType = enumRecord.adapterType;
  std::copy(enumRecord.adapterTypeText, enumRecord.adapterTypeText + 19, info.adapterTypeText);
  fillFromSupplement(&info, supplement ? &*supplement : nullptr);
  FsaInitSupportedOptions(&info, supplement ? &*supplement : nullptr);
  context->supplementFeatureBits = info.featureWord;
  context->supplementOptions2 = info.supportedOptions2;
  context->supplementOptions3 = info.supportedOptions3;

  if (info.featureWord & fsa_bits::kFeatOnBoardExpanders) {
    const Fib ext = querySend(context, kFibRequestSupplementAdapterInfoExt, 4, 1, &sent);
    const ExpanderWwns wwns = decodeExpanderWwns(openReply(ext));
    info.featureWord |= fsa_bits::kFeatOnBoardExpanders;
    info.expander0Wwn = wwns.wwn[0];
    info.expander1Wwn = wwns.wwn[1];
  }
  context->scsiMethod = CT_GetScsiMethod(context);

  // Supported RAID levels and limits.
  const RaidLimits limits = readRaidLimits(context);
  applyRaidLimits(&info, limits);

  if (info.optionsWord & fsa_bits::kOptEnvironment) {
    Fib env = Fib::request(kFibAdapterEnvironmentInfo, 4);
    env.setDataU32(0, 1);
    if (FsaInternalSendReceiveFib(context, env, 0) == 1) {
      const EnvironmentInfo e = decodeEnvironmentInfo(openReply(env));
      info.heatSinkTemperature = e.temperature;
      info.heatSinkLowThreshold = e.low;
      info.heatSinkHighThreshold = e.high;
    } else {
      info.optionsWord &= ~fsa_bits::kOptEnvironment;
    }
  }

  const FSA_STATUS driver = faos_CheckDriverCompatibility(context);
  if (driver != 1) FsaRaise(driver);

  uint32_t oem = 0;
  try {
    CT_GetOemId(context, &oem);
  } catch (const FsaRaised&) {
    oem = 0;
  }
  info.oemId = oem;
  info.alarmState = 2;
  if (info.optionsWord & fsa_bits::kOptAlarm) info.alarmState = (CT_AlarmGetState(context) >> 1) & 1u;

  EnhancedGetBusInfo_CSS bus{};
  const FSA_STATUS busStatus = SCSI_GetBusInfo(context, &bus);
  if (busStatus != 1) FsaRaise(busStatus);
  info.channelCount = bus.busCount();
  info.maxTargetId = bus.targetsPerBus();
  context->busCount = info.channelCount;
  context->highestTarget = info.maxTargetId;
  const uint32_t channels = std::min<uint32_t>(info.channelCount, 10);
  const bool secondScsi = (info.optionsWord & fsa_bits::kOptSecondChannelScsiA) && (info.optionsWord & fsa_bits::kOptSecondChannelScsiB);
  for (uint32_t c = 0; c < channels; ++c) context->channelKinds[c] = (c == 1 && secondScsi) ? 2 : 1;

  if (info.largestMemberCount > kMaxMemberCount) FsaRaise(88);

  info.miscStatus = miscStatusWord(context) != 0 ? 1 : 0;
  info.miscStatusValid = 1;

  // Serial numbers: the manufacturing serial when the adapter has one.
  info.serialNumberLow = adapterInfo.u32(AdapterInfoField::serial0);
  info.serialNumberHigh = adapterInfo.u32(AdapterInfoField::serial1);
  if (info.featureWord & fsa_bits::kFeatPcbaSerial) {
    Fib serialFib = Fib::request(kFibGetMfgPcbaSN, 4);
    const PcbaSerial s = FsaInternalSendReceiveFib(context, serialFib, 0) == 1
                             ? decodePcbaSerial(openReply(serialFib))
                             : PcbaSerial{};
    applyPcbaSerial(&info, s);
    if (info.serialNumberLow == 0) {
      info.featureWord &= ~fsa_bits::kFeatPcbaSerial;
      info.longSerialNumber = 0;
      info.serialNumberLow = adapterInfo.u32(AdapterInfoField::serial0);
      info.serialNumberHigh = adapterInfo.u32(AdapterInfoField::serial1);
    }
  }
  context->adapterSerial = info.serialNumberLow;

  readContainerCount(context, &info, true);

  short pciBus = -1, pciSlot = -1;
  FSA_PCI_ELEMENT ids;
  faos_GetPCIBusAndSlotInfo(context, &pciBus, &pciSlot, &ids);
  info.pciBus = pciBus;
  info.pciSlot = pciSlot;
  info.pciIds[0] = ids.vendorId;
  info.pciIds[1] = ids.deviceId;
  info.pciIds[2] = ids.subVendorId;
  info.pciIds[3] = ids.subDeviceId;
  info.onlineExpansion = static_cast<uint32_t>(faos_IsThereOCE(context));

  if (info.featureWord & fsa_bits::kFeatContainerOptions500) {
    FsaApiInternalGetRaid6Options(context, &record.raid6Options);
    std::memcpy(context->raid6Options.data(), &record.raid6Options, sizeof record.raid6Options);
  }

  if ((info.featureWord & fsa_bits::kFeatConnectorMap) && context->connectorMap.empty()) {
    Fib map = Fib::request(kFibRequestConnectorMap, 4, kFibLargeSize);
    if (FsaInternalSendReceiveFib(context, map, 0, kFibLargeSize) == 1 && map.dataU32(0) == 1) {
      const uint32_t devices = map.dataU8(4), connectors = map.dataU8(5);
      if (devices != 0 && connectors != 0) {
        const size_t length = std::min<size_t>(20 + 12 * connectors + 16 * devices, kFibLargeDataSize);
        context->connectorMap.assign(map.bytes() + kFibHeaderSize, map.bytes() + kFibHeaderSize + length);
      }
    }
  }

  if (info.supportedOptions3 & fsa_bits::kSo3Obsi) {
    const Fib obsi = querySend(context, 916, 480, 1, &sent);
    applyObsiSettings(&info, decodeObsiSettings(openReply(obsi)));
  }

  GetVelkIoConfig(context);  // its result does not decide the open
  FsaLendContainerTasks(*context);

  const FSA_ACCESS mode = context->accessMode;
  if ((mode == FSA_ACC_READ_ONLY || mode == FSA_ACC_READ_WRITE || mode == FSA_ACC_SNAPSHOT) &&
      fsaDisableAifThread == 0) {
    const FSA_STATUS started = AIF_StartThreadProcessing(context);
    if (started != 1) FsaRaise(started);
  }

  copyWide(info.adapterName, 16, adapterName);
  copyWide(info.hostName, 257, serverName);
}

}  // namespace

bool RevCheckCompatibility(int component, uint32_t build) {
  for (const RevRow& row : kRevCompareTable) {
    if (row.a == 4 && row.b == component) return build >= row.minA;
    if (row.b == 4 && row.a == component) return build >= row.minB;
  }
  return false;
}

FSA_STATUS FsaParseAdapterName(const wchar_t* name, wchar_t* adapter, wchar_t* server, wchar_t* domain) {
  const std::wstring full = name != nullptr ? name : L"";
  if (full.size() >= kMaxAdapterNameLength) return 233;
  std::wstring serverPart, adapterPart = full;
  const size_t slash = full.find_last_of(L"\\/");
  if (slash != std::wstring::npos) {
    adapterPart = full.substr(slash + 1);
    serverPart = full.substr(0, slash);
    serverPart.erase(0, serverPart.find_first_not_of(L"\\/") == std::wstring::npos
                            ? serverPart.size()
                            : serverPart.find_first_not_of(L"\\/"));
  }
  copyWide(adapter, kAdapterNameRoom, upper(adapterPart));
  copyWide(server, kServerNameRoom, upper(serverPart));
  copyWide(domain, kDomainRoom, L"");
  return 1;
}

int faos_OpenChannelToAdapter(FSAAPI_CONTEXT* context, const wchar_t* adapterName) {
  auto comm = std::make_unique<FAUX_COMM_CONTEXT>();
  comm->aifMutex = faos_CreateMutex("aif");
  const std::string name = narrowLower(adapterName, 16);
  if (!faux_IsAdapterNameValid(name)) {
    FsaUxDbgFilePrintf(kDbgDriver, 1, "-- faos_OpenChannelToAdapter, Adapter name: %s doesn't match OEM\n",
                       name.c_str());
    FsaRaise(FSA_STS_UX_INVALID_ADAPTER_TYPE);
  }
  const std::string path = kelDevicePath(name);
  if (const std::optional<int> host = faux_CheckDeviceNode(path)) comm->scsiHostNumber = *host;
  comm->adapterName = name;

  if (!clsALH.TakeAdapter(name.c_str(), context->accessMode)) {
    FsaUxDbgFilePrintf(kDbgDriver, 1, "-- faos_OpenChannelToAdapter, failed to lock adapter %s\n",
                       name.c_str());
    FsaRaise(FSA_STS_OPENED_READ_WRITE);
  }
  platform::Os& os = platform::os();
  const int fd = os.open(path.c_str(), O_RDWR);
  if (fd < 0) {
    const int error = errno;
    clsALH.ReleaseAdapter(name.c_str());
    if (error == EACCES) {
      FsaUxDbgFilePrintf(kDbgDriver, 1,
                         "-- faos_OpenChannelToAdapter, do not have rights to %s, [FD=%d], [ERR:%d:%s]\n",
                         path.c_str(), fd, error, std::strerror(error));
      FsaRaise(FSA_STS_UX_AUTH_REQUIRED);
    }
    FsaUxDbgFilePrintf(kDbgDriver, 1, "-- faos_OpenChannelToAdapter, failed to open file %s, [ERR:%d:%s]\n",
                       path.c_str(), error, std::strerror(error));
    return 0;
  }
  FsaUxDbgFilePrintf(kDbgDriver, 3, "-- faos_OpenChannelToAdapter, opened file %s, fd = %d\n", path.c_str(), fd);
  _tagFSA_ADAPTER_ENUM_INFO scratch{};
  int valid = 0;
  try {
    valid = faux_FillAdapterInfoStruct(fd, name.c_str(), &scratch);
  } catch (const FsaRaised&) {
    os.close(fd);
    clsALH.ReleaseAdapter(name.c_str());
    throw;
  }
  if (valid != 1) {
    FsaUxDbgFilePrintf(kDbgDriver, 1, "-- faos_OpenChannelToAdapter, %s is not an adapter, [FD=%d], [ERR:%d:%s]\n",
                       path.c_str(), fd, 0, "");
    os.close(fd);
    clsALH.ReleaseAdapter(name.c_str());
    return 0;
  }
  comm->fd = fd;
  context->comm = std::move(comm);
  FsaUxDbgFilePrintf(kDbgDriver, 3, "<- faos_OpenChannelToAdapter %s with [FD=%d] %spassed\n", path.c_str(),
                     fd, "");
  return 1;
}

void faos_CloseChannelToAdapter(FSAAPI_CONTEXT* context) {
  if (!context->comm) return;
  FAUX_COMM_CONTEXT& comm = *context->comm;
  FsaUxDbgFilePrintf(kDbgDriver, 3, "-> faos_CloseChannelToAdapter with [FD=%d]\n", comm.fd);
  clsALH.ReleaseAdapter(comm.adapterName.c_str());
  if (comm.fd >= 0) platform::os().close(comm.fd);
  FsaUxDbgFilePrintf(kDbgDriver, 3, "<- faos_CloseChannelToAdapter with [FD=%d]\n", comm.fd);
  context->comm.reset();
}

FSA_STATUS faos_CheckDriverCompatibility(FSAAPI_CONTEXT* context) {
  uint32_t request[3] = {4, kFsaApiRevision, kFsaApiBuild};
  if (platform::os().ioctl(context->comm->fd, FSACTL_MINIPORT_REV_CHECK, request) < 0) {
    FsaUxDbgFilePrintf(kDbgIoctl, 1,
                       "-- faos_CheckDriverCompatibility, Failed ioctl:FSACTL_MINIPORT_REV_CHECK, errno=%d:%s\n",
                       errno, std::strerror(errno));
    FsaRaise(FSA_STS_UX_IOCTL_FAILED);
  }
  if (request[0] == 0) {
    FsaUxDbgFilePrintf(kDbgIoctl, 1, "-- faos_CheckDriverCompatibility: FSA_STS_MINIPORT_DRV_TOO_NEW\n");
    return FSA_STS_MINIPORT_DRV_TOO_NEW;
  }
  FSA_GENERAL_INFO2& info = fsaAdapterRecord(*context).info;
  info.fileSystemDriverRevision = FSA_REVISION::fromWords(request[1], request[2]);
  info.miniportDriverRevision = info.fileSystemDriverRevision;
  return 1;
}

FSA_STATUS FsaOpenAdapter2W(const wchar_t* name, const wchar_t* domain, int clientBuild, int access,
                            FSA_CONNECTION_TYPE, FSA_PASSWORD_CALLBACK_W, void*, FsaHandle* handleOut,
                            uint64_t* secondOut) {
  FsaApiEntryExit trace("FsaOpenAdapter2W");
  if (access == 10) access = FSA_ACC_READ_ONLY;
  if (access == 11) access = FSA_ACC_READ_WRITE;
  if (secondOut != nullptr) *secondOut = 0;

  wchar_t adapter[kAdapterNameRoom] = {};
  wchar_t server[kServerNameRoom] = {};
  wchar_t parsedDomain[kDomainRoom] = {};
  const FSA_STATUS parsed = FsaParseAdapterName(name, adapter, server, parsedDomain);
  if (parsed != 1) return parsed;
  if (adapter[0] == L'\0') return 8;
  if (domain != nullptr && domain[0] != L'\0' && parsedDomain[0] != L'\0') return 234;

  std::wstring serverName = server;
  if (!serverName.empty()) {
    wchar_t host[257] = {};
    unsigned length = 256;
    faos_GetHostName(host, &length);
    if (upper(serverName) == upper(std::wstring(host, length))) serverName.clear();
    else return fsa_status::kGeneralFailure;
  }
  serverName = L".";

  auto context = std::make_unique<FSAAPI_CONTEXT>();
  context->accessMode = access;
  FSA_STATUS channel = 0;
  try {
    channel = faos_OpenChannelToAdapter(context.get(), adapter);
  } catch (const FsaRaised& raised) {
    return raised.status;
  }
  if (channel == 0) return fsa_status::kNoSuchController;
  context->noHostDriver = 0;
  const std::string mutexName = "KavoWrapperMutex" + narrowLower(adapter, 240);
  context->adapterMutex = faos_CreateMutex(mutexName.c_str());

  if (static_cast<uint32_t>(clientBuild) <= kFsaApiBuild &&
      !RevCheckCompatibility(1, static_cast<uint32_t>(clientBuild))) {
    faos_CloseChannelToAdapter(context.get());
    return 82;
  }
  FSAAPI_CONTEXT* raw = context.get();
  const int fd = raw->comm->fd;
  const std::string lockName = raw->comm->adapterName;
  const FsaHandle handle = UtilCreateHandle(std::move(context));
  if (handle == nullptr) {
    // The table could not take the context (and dropped it): the node and
    // the lock are given back here.
    platform::os().close(fd);
    clsALH.ReleaseAdapter(lockName.c_str());
    return 73;
  }
  const std::wstring adapterName = adapter;
  try {
    commonContextInit(raw, clientBuild, widen(narrowLower(adapterName, 16)), serverName);
  } catch (const FsaRaised& raised) {
    failOpen(handle);
    return raised.status;
  }
  raw->adapterList[0] = FsaAdapterListEntry{handle, fsaAdapterRecord(*raw).info.serialNumberLow,
                                            fsaAdapterRecord(*raw).info.serialNumberHigh};
  raw->adapterListCount = 1;
  if (handleOut != nullptr) *handleOut = handle;
  return 1;
}

FSA_STATUS FsaOpenAdapter2A(const char* name, const char* domain, int clientBuild, int access,
                            int connectionType, FSA_PASSWORD_CALLBACK_A, void*, FsaHandle* handleOut,
                            uint64_t* secondOut, int disableEventThread) {
  fsaDisableAifThread = disableEventThread != 0 ? 1 : 0;
  const std::wstring wideName = widen(name != nullptr ? name : "");
  const std::wstring wideDomain = widen(domain != nullptr ? domain : "");
  // The password callback is accepted and never called on this system.
  return FsaOpenAdapter2W(wideName.c_str(), domain != nullptr ? wideDomain.c_str() : nullptr, clientBuild,
                          access, connectionType, nullptr, nullptr, handleOut, secondOut);
}

FSA_STATUS FsaOpenAdapterA(const char* name, const char* domain, int clientBuild, int access,
                           FsaHandle* handleOut, uint64_t* secondOut) {
  return FsaOpenAdapter2A(name, domain, clientBuild, access, 1, nullptr, nullptr, handleOut, secondOut, 0);
}

FSA_STATUS FsaOpenAdapterW(const wchar_t* name, const wchar_t* domain, int clientBuild, int access,
                           FsaHandle* handleOut, uint64_t* secondOut) {
  return FsaOpenAdapter2W(name, domain, clientBuild, access, 1, nullptr, nullptr, handleOut, secondOut);
}

FSA_STATUS FsaCloseAdapter(FsaHandle handle) {
  FsaApiEntryExit trace("FsaCloseAdapter");
  FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
  if (context == nullptr) return fsa_status::kInvalidHandle;
  FSA_STATUS result = 1;
  fsaNotifyClose(context);
  stopAdapterEvents(context);
  try {
    faos_CloseChannelToAdapter(context);
  } catch (const FsaRaised& raised) {
    result = raised.status;
  }
  context->connectorMap.clear();
  UtilDeleteHandle(handle);
  return result;
}
