#include "velkor/backend/VelkSES2EnclosureDevice.h"

#include <cstring>

#include "velkor/backend/FsaWriteHandleGrabber.h"
#include "velkor/backend/VelkPhysicalDeviceAttach.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr uint32_t kFsaStatusSuccess = 1;
// What the enclosure-management call answers while the first-family
// controller interface is not part of this build: no status, never success.
constexpr uint32_t kFsaStatusNone = 0;

uint32_t sendEnclosurePage(void* /*handle*/, uint64_t /*enclosureId*/, EnumSESPageCodes /*code*/,
                           const uint8_t* /*bytes*/, uint32_t /*length*/) {
  return kFsaStatusNone;
}

}  // namespace

VelkSES2EnclosureDevice::VelkSES2EnclosureDevice(Adapter* adapter, Channel* channel, unsigned long id,
                                                 unsigned long enclosureIndex)
    : SES2EnclosureDevice(adapter, channel, id, "", "", "", "", PHYSICAL_DEVICE_READY, ""),
      fsaEnclosureIndex_(enclosureIndex) {}

bool VelkSES2EnclosureDevice::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkSES2EnclosureDevice") == 0) return true;
  return SES2EnclosureDevice::isInstanceOf(className);
}

Ret VelkSES2EnclosureDevice::sendDiagnosticPage(EnumSESPageCodes code, const uint8_t* bytes,
                                                uint32_t length) {
  VelkTracePrintf("VelkSES2EnclosureDevice::sendDiagnosticPage  pageCode: %d ",
                  static_cast<int>(code));
  if (!supportsDiagnosticPage(static_cast<uint8_t>(code))) return Ret(Ret::kNotSupported);
  Serializable* attachment = getAttachment();
  if (!attachment || !attachment->isInstanceOf("VelkPhysicalDeviceAttach"))
    return Ret(Ret::kObjectNotFound);
  const auto& record = static_cast<const VelkPhysicalDeviceAttach&>(*attachment);
  Ret ret(Ret::kSuccess);
  FsaWriteHandleGrabber grabber(this, &ret);
  if (!grabber.handle()) {
    VelkErrorPrintf(__FILE__, __LINE__,
                    "*** Busy: Failed to obtain FSA API adapter write handle ***");
    return Ret(Ret::kBusy);
  }
  const uint32_t status =
      sendEnclosurePage(grabber.handle(), record.fsaEnclosureId, code, bytes, length);
  if (status != kFsaStatusSuccess) {
    Ret failed(Ret::kApiFailure);
    failed.apiReturnCode = static_cast<int32_t>(status);
    VelkErrorPrintf(__FILE__, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                    "FsaEnclosureMgt()", failed.apiReturnCode);
    return failed;
  }
  return Ret(Ret::kSuccess);
}

Ret VelkSES2EnclosureDevice::sendDownloadMicrocodeControlPage(uint8_t, uint8_t, uint8_t, uint32_t,
                                                              uint32_t, Buffer&) {
  return Ret(Ret::kNotSupported);
}

Ret VelkSES2EnclosureDevice::getDownloadMicrocodeStatusPage(Buffer&) {
  return Ret(Ret::kNotSupported);
}
