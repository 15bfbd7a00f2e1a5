#include "velkor/fsa/adapter/AdapterEnum.h"

#include <fcntl.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/Os.h"
#include "velkor/fsa/adapter/BrundCheck.h"
#include "velkor/fsa/adapter/FsaGeneralInfo.h"
#include "velkor/fsa/adapter/GeneralInfoFill.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/DebugFile.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/LockFile.h"
#include "velkor/fsa/transport/OsServices.h"
#include "velkor/fsa/transport/Trace.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

constexpr uint32_t kNoManufacturingWord = 0xFFFFFFFF;
constexpr FSA_ADAPTER_TYPE kSupplementAdapterType = 22;

// Sends one query FIB (Size 4, data zero) over a bare node.
bool query(FSAAPI_CONTEXT& scratch, uint16_t command, uint32_t xferState, Fib* reply) {
  *reply = Fib::request(command, 4);
  reply->setXferState(xferState);
  return FsaInternalSendReceiveFib(&scratch, *reply, 0, kFibSmallSize) == 1;
}

common::ByteView enumReply(const Fib& fib) {
  return common::ByteView(fib.bytes() + kFibHeaderSize, kFibSmallDataSize);
}

void copyNarrow(wchar_t* to, size_t capacity, const std::string& text) {
  copyWide(to, capacity, widen(text));
}

// Empties the adapter part of a record (everything but the adapter name).
void emptyAdapterPart(_tagFSA_ADAPTER_ENUM_INFO* record) {
  PopulateOSIndependentPartAdapterEnum(record, nullptr, nullptr);
}

}  // namespace

const char* FsaUxGetDeviceNamePrefix() { return "kel"; }

bool faux_IsAdapterNameValid(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool match = lower.rfind(FsaUxGetDeviceNamePrefix(), 0) == 0;
  FsaUxDbgFilePrintf(kDbgDriver, 3, "-> faux_IsAdapterNameValid: (NAME=%s), (OEM=%s), (Match=%s)\n",
                     name.c_str(), "FSA_OEM_GENERIC", match ? "YES" : "NO");
  return match;
}

AdapterIdentity readAdapterIdentity(int fd) {
  FSAAPI_CONTEXT scratch;
  scratch.comm = std::make_unique<FAUX_COMM_CONTEXT>();
  scratch.comm->fd = fd;
  AdapterIdentity id;
  Fib fib;
  if (!query(scratch, kFibRequestAdapterInfo, 1, &fib)) {
    FsaUxDbgFilePrintf(kDbgDriver, 1,
                       "-- faux_FillAdapterInfoStruct, Failed ioctl:FSACTL_SENDFIB, errno=%d:%s\n",
                       errno, std::strerror(errno));
    scratch.comm->fd = -1;
    FsaRaise(FSA_STS_UX_IOCTL_FAILED);
  }
  id.info = decodeAdapterInfo(enumReply(fib).within(0, kAdapterInfoSize));
  if (id.info.u32(AdapterInfoField::options) & fsa_bits::kOptSupplement) {
    Fib supplement;
    if (query(scratch, kFibRequestSupplementAdapterInfo, 1, &supplement)) {
      id.supplement = decodeSupplementInfo(enumReply(supplement));
      id.brund = id.supplement->fields[SupplementField::virtualDeviceAddress] != 0;
      if (!id.brund && (id.supplement->fields.u32(SupplementField::featureBits) & fsa_bits::kFeatPcbaSerial)) {
        Fib serial;
        if (query(scratch, kFibGetMfgPcbaSN, kFibCallerXferState, &serial)) {
          const PcbaSerial s = decodePcbaSerial(enumReply(serial));
          if (s.status == 1) id.pcbaSerial = s;
        }
      }
    }
  }
  scratch.comm->fd = -1;  // the node belongs to the caller
  return id;
}

void PopulateOSIndependentPartAdapterEnum(_tagFSA_ADAPTER_ENUM_INFO* record, const AdapterInfo* info,
                                          const SupplementInfo* supplement) {
  if (record == nullptr) return;
  std::memset(record->adapterTypeText, 0, sizeof record->adapterTypeText);
  record->reservedWord = 0;
  record->manufacturingWord = kNoManufacturingWord;
  if (info == nullptr) {
    record->adapterType = 0;
    record->serialNumber[0] = record->serialNumber[1] = 0;
    record->firmwareMajor = record->firmwareMinor = 0;
    record->oemId = 0;
    record->maxPorts = 0;
    return;
  }
  using AI = AdapterInfoField;
  const uint32_t oem = info->u32(AI::oem);
  const bool useSupplement = (info->u32(AI::options) & fsa_bits::kOptSupplement) && supplement != nullptr;
  FSA_ADAPTER_TYPE type = TranslatePLATtoAT(info->u32(AI::platform), oem);
  if (useSupplement && type == 0) type = kSupplementAdapterType;
  record->adapterType = type;
  if (useSupplement && !supplement->typeText.empty()) {
    copyNarrow(record->adapterTypeText, 21, supplement->typeText);
  } else {
    TranslateAdapterTypeToText(type, oem, record->adapterTypeText);
  }
  record->serialNumber[0] = info->u32(AI::serial0);
  record->serialNumber[1] = info->u32(AI::serial1);
  const uint32_t kernel = info->u32(AI::kernelRevision);
  record->firmwareMajor = kernel >> 24;
  record->firmwareMinor = (kernel >> 16) & 0xFF;
  record->oemId = oem;
  record->maxPorts = useSupplement ? supplement->fields.u32(SupplementField::maxPorts) : 0;
}

int faux_FillAdapterInfoStruct(int fd, const char* adapterName, _tagFSA_ADAPTER_ENUM_INFO* record) {
  FsaUxDbgFilePrintf(kDbgDriver, 3, "-> faux_FillAdapterInfoStruct\n");
  std::memset(static_cast<void*>(record), 0, sizeof *record);
  copyNarrow(record->adapterName, 17, adapterName);
  AdapterIdentity id;
  try {
    id = readAdapterIdentity(fd);
  } catch (const FsaRaised&) {
    emptyAdapterPart(record);
    throw;
  }
  if (id.brund) {
    emptyAdapterPart(record);
    return 0;
  }
  PopulateOSIndependentPartAdapterEnum(record, &id.info, id.supplement ? &*id.supplement : nullptr);
  if (id.pcbaSerial) {
    // The manufacturing serial stands in for the adapter information's.
    record->serialNumber[0] = id.pcbaSerial->serial[0];
    record->serialNumber[1] = id.pcbaSerial->serial[1];
    record->manufacturingWord = id.pcbaSerial->manufacturingWord;
  }
  record->availability = clsALH.QuerryAdapter(adapterName);
  unsigned length = 255;
  faos_GetHostName(record->hostName, &length);
  return 1;
}

int faux_CheckAndFillAdapterInfo(const char* adapterName, _tagFSA_ADAPTER_ENUM_INFO* record,
                                 const KelHostScan* scan) {
  FsaUxDbgFilePrintf(kDbgDriver, 3, "-> faux_CheckAndFillAdapterInfo: mbAdapterName=%s\n", adapterName);
  const std::string path = kelDevicePath(adapterName);
  faux_CheckDeviceNode(path, scan);
  std::memset(static_cast<void*>(record), 0, sizeof *record);
  platform::Os& os = platform::os();
  const int fd = os.open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) return 0;
    FsaUxDbgFilePrintf(kDbgDriver, 1, "-- failed to open adapter %s, open [ERR:%d:%s]\n", path.c_str(),
                       errno, errno == 0 ? "unknown" : std::strerror(errno));
    return 2;
  }
  int result = 0;
  try {
    result = faux_FillAdapterInfoStruct(fd, adapterName, record);
  } catch (const FsaRaised&) {
    result = 0;
  }
  if (result != 1) {
    FsaUxDbgFilePrintf(kDbgDriver, 1, "-- failed to fill adapter info- FAUX_RET_ADAPTER_FAULTY\n");
    result = 0;
  }
  os.close(fd);
  return result;
}

int faos_GetAdapterInfo(unsigned index, _tagFSA_ADAPTER_ENUM_INFO* record, const KelHostScan* scan) {
  FsaUxDbgFilePrintf(kDbgDriver, 3, "-> faos_GetAdapterInfo: devIndex=%d\n", index);
  int found = -1;
  while (index <= kFsaMaxAdapterIndex) {
    const std::string name = FsaUxGetDeviceNamePrefix() + std::to_string(index);
    const int r = faux_CheckAndFillAdapterInfo(name.c_str(), record, scan);
    if (r == 1) {
      found = static_cast<int>(index);
      break;
    }
    if (r == 0) break;
    ++index;
  }
  FsaUxDbgFilePrintf(kDbgDriver, 2, "<- faos_GetAdapterInfo\n");
  return found;
}

FSA_STATUS LocalEnumAdapters(int, void* callbackData, FSA_ENUM_ADAPTERS_CALLBACK callback) {
  bool brund = CheckForBrundDriver("/proc/scsi/scsi", kBrundModelText, kBrundVendorText);
  // One look at the driver's hosts serves every index of this enumeration.
  const KelHostScan scan = scanKelHosts();
  auto record = std::make_unique<_tagFSA_ADAPTER_ENUM_INFO>();
  unsigned index = 0;
  bool found = false;
  auto finish = [&](FSA_STATUS status) { return brund ? kFsaBrundController : status; };
  for (;;) {
    const int r = faos_GetAdapterInfo(index, record.get(), &scan);
    const std::wstring name(record->adapterName, wcsnlen(record->adapterName, 17));
    if (name.find(L"kel") != std::wstring::npos) {
      brund = isBrundModelText(std::wstring(record->adapterTypeText, wcsnlen(record->adapterTypeText, 21)));
    }
    if (r >= 0) {
      index = static_cast<unsigned>(r) + 1;
      if (callback(1, record.get(), callbackData) != 1) return finish(1);
      found = true;
    } else if (index <= kFsaMaxAdapterIndex) {
      ++index;
    } else {
      callback(kFsaAllAdaptersIterated, nullptr, callbackData);
      return finish(found ? 1 : fsa_status::kNoSuchController);
    }
  }
}

FSA_STATUS FsaEnumAdaptersW(const wchar_t*, const wchar_t*, void* callbackData,
                            FSA_ENUM_ADAPTERS_CALLBACK callback) {
  FsaApiEntryExit trace("FsaEnumAdaptersW");
  return FsaCatch([&] { return LocalEnumAdapters(0, callbackData, callback); });
}

FSA_STATUS FsaEnumAdaptersA(const char* name1, const char* name2, void* callbackData,
                            FSA_ENUM_ADAPTERS_CALLBACK callback) {
  FsaApiEntryExit trace("FsaEnumAdaptersA");
  // The names are converted and passed on; enumeration does not use them.
  const std::wstring wide1 = name1 != nullptr ? widen(name1) : std::wstring();
  const std::wstring wide2 = name2 != nullptr ? widen(name2) : std::wstring();
  return FsaEnumAdaptersW(name1 != nullptr ? wide1.c_str() : nullptr,
                          name2 != nullptr ? wide2.c_str() : nullptr, callbackData, callback);
}
