// Enclosure operations that only the controller back end can carry out.
#include "velkor/model/SES2EnclosureDevice.h"

Ret SES2EnclosureDevice::upgradeSES2EnclosureFirmware(const char*, EnumSES2EnclosureUpgradeType,
                                                      unsigned long, unsigned char) {
  return Ret(Ret::kNotSupported);
}

Ret SES2EnclosureDevice::setConfigurationMode(unsigned int) { return Ret(Ret::kNotSupported); }
