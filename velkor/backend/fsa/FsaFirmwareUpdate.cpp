// The first family's controller firmware update: the image file is read
// into a buffer of its own and checked, written through a write handle and
// read back, and the controller's properties are taken from the adapter
// again.
#include <memory>
#include <new>
#include <vector>

#include "velkor/backend/FsaWriteHandleGrabber.h"
#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/fsa/adapter/GeneralInfo.h"
#include "velkor/fsa/devices/FlashImageFile.h"
#include "velkor/fsa/devices/FlashUpdate.h"
#include "velkor/support/StorDebug.h"

namespace {

Ret apiFailure(const char* call, FSA_STATUS status) {
  Ret ret(Ret::kApiFailure);
  ret.apiReturnCode = status;
  VelkErrorPrintf(__FILE__, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", call, status);
  return ret;
}

constexpr int kWriteAndVerify = 1;

}  // namespace

Ret FsaAdapterLine::upgradeFirmware(VelkAdapter& adapter, const char* image, bool oneShot) {
  Ret ret(Ret::kSuccess);
  try {
    std::vector<uint8_t> buffer;
    try {
      buffer.resize(kKfiImageBufferSize);
    } catch (const std::bad_alloc&) {
      VelkErrorPrintf(__FILE__, __LINE__, "*** Resource Error: %s ***",
                      "pFWImageBuffer = new FA_UINT8[((10 * 1024 * 1024) + (1024 * 256)) * 2]");
      return Ret(Ret::kResourceFailure);
    }
    FsaWriteHandleGrabber grabber(&adapter, &ret);
    if (grabber.handle() == nullptr) {
      ret.returnCode = Ret::kBusy;
      VelkErrorPrintf(__FILE__, __LINE__, "*** Busy: Failed to obtain FSA API adapter write handle ***");
      return ret;
    }
    const auto handle = static_cast<FsaHandle>(grabber.handle());
    FSA_STATUS status = FsaCreateKFIfromFile(handle, image, buffer.data(), buffer.size());
    if (status != 1) return apiFailure("FsaCreateKFIfromFile()", status);
    status = FsaUpdateFlashImages(buffer.data(), kWriteAndVerify, handle, oneShot ? 1 : 0);
    if (status != 1) return apiFailure("FsaUpdateFlashImages()", status);
    auto info = std::make_unique<FSA_GENERAL_INFO2>();
    status = FsaGetGeneralInformation2Ex(handle, 0, info.get(), 0);
    // The firmware is written either way; a failed read leaves the old properties.
    if (status != 1) return apiFailure("FsaGetGeneralInformation2Ex()", status);
    setFsaGeneralInfo(adapter, *info);
    return ret;
  } catch (...) {
    VelkErrorPrintf(__FILE__, __LINE__, "*** Exception Caught ***");
    ret.returnCode = Ret::kException;
    return ret;
  }
}
