// The table rows of the direct reads of a device's medium (Medium.h).
#include "emulator/bmic/Command.h"
#include "emulator/bmic/Medium.h"

namespace emulator::bmic {

void answerDriveMedium(Command& c, core::Reply& r) {
  if (!c.drive->medium) {
    r.status = kInvalidOpcode;
    return;
  }
  MediumAnswer a = answerMedium(*c.drive->medium, !c.drive->serial.empty(), c.cdb, c.cdbLength, c.dataInLength);
  if (!a.handled) {
    r.status = kInvalidField;
    return;
  }
  r.status = a.status;
  r.data = std::move(a.data);
  if (!a.sense.empty()) r.response = std::move(a.sense);
}

Rows mediumRows() {
  const core::Effect reads = core::Effect::reads();
  return Rows({
      {{kDrive, 0x12, 0x00}, "device vital product pages", reads, answerDriveMedium},
      {{kDrive, 0x12, 0xB1}, "device block characteristics", reads, answerDriveMedium},
      {{kDrive, 0x5A}, "device mode sense", reads, answerDriveMedium},
      {{kDrive, 0x25}, "device read capacity", reads, answerDriveMedium},
      {{kDrive, 0x9E}, "device read capacity (16)", reads, answerDriveMedium},
  });
}

}  // namespace emulator::bmic
