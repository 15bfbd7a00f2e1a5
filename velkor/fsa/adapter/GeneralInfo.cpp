#include "velkor/fsa/adapter/GeneralInfo.h"

#include <cstring>

#include "velkor/fsa/adapter/AdapterEnum.h"
#include "velkor/fsa/adapter/AdapterRecord.h"
#include "velkor/fsa/adapter/ContainerQueries.h"
#include "velkor/fsa/adapter/GeneralInfoFill.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/HandleTable.h"
#include "velkor/fsa/transport/OsServices.h"
#include "velkor/fsa/transport/Trace.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

constexpr uint32_t kVmGetDynAdapProps = 25;

common::ByteView infoReply(const Fib& fib) {
  return common::ByteView(fib.bytes() + kFibHeaderSize, fib.size() - kFibHeaderSize);
}

// The record of an unknown handle.
void noInformation(FSA_GENERAL_INFO2* out) {
  std::memset(static_cast<void*>(out), 0, sizeof *out);
  out->apiRevision = FSA_REVISION::fromWords(kFsaApiRevision, kFsaApiBuild);
  copyWide(out->adapterTypeText, 20, L"No Information");
  out->oemClass = oemClassOf(1);  // the OEM type without a context: generic
  out->osType = static_cast<uint32_t>(faos_GetOSType());
}

void refresh(FSAAPI_CONTEXT& context, int skip) {
  FsaAdapterRecord& record = fsaAdapterRecord(context);
  FSA_GENERAL_INFO2& info = record.info;
  if (skip == 0) {
    if (info.optionsWord & fsa_bits::kOptSupplement) {
      Fib sup = Fib::request(kFibRequestSupplementAdapterInfo, 4);
      FsaInternalSendReceiveFib(&context, sup, 1);
      const SupplementInfo s = decodeSupplementInfo(infoReply(sup));
      FsaInitSupportedOptions(&info, &s);
      if (info.optionsWord & fsa_bits::kOptEnvironment) {
        Fib env = Fib::request(kFibAdapterEnvironmentInfo, 4);
        env.setDataU32(0, 1);
        if (FsaInternalSendReceiveFib(&context, env, 0) == 1) {
          const EnvironmentInfo e = decodeEnvironmentInfo(infoReply(env));
          info.heatSinkTemperature = e.temperature;
          info.heatSinkLowThreshold = e.low;
          info.heatSinkHighThreshold = e.high;
        } else {
          info.optionsWord &= ~fsa_bits::kOptEnvironment;
        }
      }
    }
    if (info.featureWord & fsa_bits::kFeatPcbaSerial) {
      Fib serial = Fib::request(kFibGetMfgPcbaSN, 4);
      const bool sent = FsaInternalSendReceiveFib(&context, serial, 0) == 1;
      applyPcbaSerial(&info, sent ? decodePcbaSerial(infoReply(serial)) : PcbaSerial{});
    }
    if (info.serialNumberLow == 0) {
      Fib adapter = Fib::request(kFibRequestAdapterInfo, 4);
      FsaInternalSendReceiveFib(&context, adapter, 1);
      const AdapterInfo a = decodeAdapterInfo(infoReply(adapter).within(0, kAdapterInfoSize));
      info.serialNumberLow = a.u32(AdapterInfoField::serial0);
      info.serialNumberHigh = a.u32(AdapterInfoField::serial1);
      info.featureWord &= ~fsa_bits::kFeatPcbaSerial;
      info.longSerialNumber = 0;
    }
    info.cachePolicy = 0;
    if (info.featureWord & fsa_bits::kFeatCachePolicyCommand) {
      try {
        int a = 0, b = 0;
        CT_GetControllerDeviceCachePolicy(&context, &a, &b);
        info.cachePolicy = (a ? 2u : 0u) | (b ? 1u : 0u);
      } catch (const FsaRaised& raised) {
        FsaApiEntryExit trace("FsaGetGeneralInformation2");
        trace.logToFileV("[throw] CT_GetControllerDeviceCachePolicy :%d", raised.status);
      }
    }
  }
  if (info.featureWord & fsa_bits::kFeatDynamicProperties) {
    uint8_t fresh[kDynamicPropertiesSize] = {};
    if (SendGetDynamicAdapterPropertiesFib(&context, fresh) == 1) {
      std::memcpy(context.dynamicAdapterProperties.data(), fresh, sizeof fresh);
      record.dynamicPropertiesRead = true;
    }
  }
  applyDynamicProperties(&info,
                         common::ByteView(context.dynamicAdapterProperties.data(), kDynamicPropertiesSize),
                         context.jbodSupported != 0);
  if (info.supportedOptions3 & fsa_bits::kSo3Obsi) {
    Fib obsi = Fib::request(916, 480);
    FsaInternalSendReceiveFib(&context, obsi, 1);
    applyObsiSettings(&info, decodeObsiSettings(infoReply(obsi)));
  }
}

}  // namespace

FSA_STATUS SendGetDynamicAdapterPropertiesFib(FSAAPI_CONTEXT* context, uint8_t* out) {
  FSA_GENERAL_INFO2& info = fsaAdapterRecord(*context).info;
  if ((info.featureWord & fsa_bits::kFeatDynamicProperties) == 0) return fsa_status::kNotSupported;
  Fib request = Fib::request(kFibContainerCommand, 480);
  request.setDataU32(0, kVmGetDynAdapProps);
  Fib fib = request;
  FSA_STATUS sent = FsaInternalSendReceiveFib(context, fib, 0);
  if (sent != 1) {
    fib = request;
    sent = FsaInternalSendReceiveFib(context, fib, 0);
    if (sent != 1) return sent;
  }
  if (fib.dataU32(0) != 0) return fsa_status::kDeviceCommandFailed;
  fib.copyOut(kFibHeaderSize, out, kDynamicPropertiesSize);
  common::ByteWriter(out, kDynamicPropertiesSize)
      .u32le(44, rewriteTaskPriority(common::ByteView(out, kDynamicPropertiesSize).u32le(44).value_or(0)));
  return 1;
}


void FsaGetGeneralInformation2(FsaHandle handle, FSA_GENERAL_INFO2* out, int skip) {
  FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
  if (context == nullptr) {
    noInformation(out);
    return;
  }
  // A raise inside the refresh ends the call without a copy.
  try {
    refresh(*context, skip);
  } catch (const FsaRaised&) {
    throw;
  }
  std::memcpy(static_cast<void*>(out), &fsaAdapterRecord(*context).info, sizeof *out);
}

FSA_STATUS FsaGetGeneralInformation2Ex(FsaHandle handle, unsigned adapterIndex, FSA_GENERAL_INFO2* out,
                                       int skip) {
  return FsaRunPublic("FsaGetGeneralInformation2Ex", handle, FsaAccessRule{0x7Fu, 123},
                      [&](FSAAPI_CONTEXT&) {
                        FsaHandle target = nullptr;
                        const FSA_STATUS found = FsaGetHandleFromIndex(handle, adapterIndex, &target);
                        if (found != 1) return found;
                        FsaGetGeneralInformation2(target, out, skip);
                        return 1;
                      });
}

void FsaGetGeneralInformation(FsaHandle handle, FSA_GENERAL_INFO* out) {
  auto full = std::make_unique<FSA_GENERAL_INFO2>();
  try {
    FsaGetGeneralInformation2(handle, full.get(), 0);
  } catch (const FsaRaised&) {
    return;
  }
  std::memcpy(out->bytes, full.get(), sizeof out->bytes);
}
