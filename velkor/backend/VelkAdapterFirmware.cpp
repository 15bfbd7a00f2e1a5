// The controller firmware update: the checks and traces every controller
// takes, then the controller line's own flash.
#include "velkor/backend/VelkAdapter.h"
#include "velkor/support/StorDebug.h"

Ret VelkAdapter::upgradeControllerFirmware(const char* image, bool skip, bool oneShot, bool flashTwice,
                                           bool toggleActiveRomImage, EnumOFACommand ofa, int delay) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkAdapter::upgradeControllerFirmware()");
  if (getFeature(featOFASupport) != 1 && !getOFAEnabled()) {
    if (image == nullptr) {
      VelkExtraErrorPrintf("pBaseFilename is NULL");
      return Ret(7);
    }
    VelkTracePrintf("pBaseFilename = %s", image);
  }
  VelkTracePrintf("skip = %d, oneShot=%d, flashTwice=%d, toggleActiveRomImage=%d, ofaCMDIN=%d, delay=%d",
                  skip ? 1 : 0, oneShot ? 1 : 0, flashTwice ? 1 : 0, toggleActiveRomImage ? 1 : 0,
                  static_cast<int>(ofa), delay);
  if (getFeature(featVantleArrayController) == 1 || line_ == nullptr) {
    // The second line's flash and activation are not built yet.
    return Adapter::upgradeControllerFirmware(image, skip, oneShot, flashTwice, toggleActiveRomImage, ofa,
                                              delay);
  }
  return line_->upgradeFirmware(*this, image, oneShot);
}
