// The back end's SES enclosure. On a first-family controller it sends the
// enclosure's diagnostic pages through the controller's enclosure-management
// call; the enclosure firmware download's own pages are not offered by the
// back end, so the download ends at its first status read (-1).
#pragma once

#include <cstdint>

#include "velkor/model/SES2EnclosureDevice.h"

class VelkSES2EnclosureDevice : public SES2EnclosureDevice {
 public:
  using SES2EnclosureDevice::SES2EnclosureDevice;
  // An enclosure of a first-family controller: its device id on the channel
  // and the controller's index of its enclosure processor.
  VelkSES2EnclosureDevice(Adapter* adapter, Channel* channel, unsigned long id, unsigned long enclosureIndex);

  bool isInstanceOf(const char* className) const override;

  // -1 when the enclosure's page 00h did not list the page code, -12 without
  // the controller's record of the enclosure (VelkPhysicalDeviceAttach), -6
  // without a write handle, -5 with the controller's status when the
  // controller refuses the page, 0 when it took it.
  Ret sendDiagnosticPage(EnumSESPageCodes code, const uint8_t* bytes, uint32_t length) override;
  // Not offered: -1.
  Ret sendDownloadMicrocodeControlPage(uint8_t subenclosure, uint8_t mode, uint8_t bufferId,
                                       uint32_t offset, uint32_t totalLength,
                                       Buffer& data) override;
  Ret getDownloadMicrocodeStatusPage(Buffer& page) override;

  uint64_t getFsaEnclosureIndex() const { return fsaEnclosureIndex_; }

 private:
  uint64_t fsaEnclosureIndex_ = 0x7FFFFFFF;
};
