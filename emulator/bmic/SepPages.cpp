#include "emulator/bmic/SepPages.h"

#include <algorithm>

#include "emulator/bmic/Bytes.h"
#include "emulator/bmic/Storage.h"

namespace emulator::bmic {

namespace {

// The storage entry of the addressed device: its drive number is the LUN's
// bytes 6-7 (the high byte's low six bits) less 256.
const StorageDrive* storageEntry(const Command& c) {
  if (c.drive == nullptr || !c.controller.storage) return nullptr;
  const int number = ((c.drive->lun[7] & 0x3F) << 8 | c.drive->lun[6]) - 256;
  return number < 0 ? nullptr : storageDriveOf(*c.controller.storage, static_cast<std::uint16_t>(number));
}

void cutTo(core::Reply& r, std::size_t limit) {
  if (r.data.size() > limit) r.data.resize(limit);
}

// READ BUFFER, mode 01h, buffer D0h: a 4-byte header, then one 8-byte
// descriptor per part (10h, 0, type, 0, revision).
void readBuffer(Command& c, core::Reply& r) {
  const StorageDrive* d = storageEntry(c);
  if (d == nullptr || !d->partVersions) {
    r.status = kInvalidOpcode;
    return;
  }
  if (c.cdbLength < 10 || c.cdb[1] != 0x01 || c.cdb[2] != 0xD0) {
    r.status = kInvalidField;
    return;
  }
  r.data.assign(164, 0);
  for (std::size_t k = 0; k < d->partVersions->size(); ++k) {
    std::uint8_t* e = r.data.data() + 4 + 8 * k;
    e[0] = 0x10;
    e[2] = (*d->partVersions)[k].type;
    for (std::size_t i = 0; i < 4 && i < (*d->partVersions)[k].revision.size(); ++i)
      e[4 + i] = static_cast<std::uint8_t>((*d->partVersions)[k].revision[i]);
  }
  r.data[3] = static_cast<std::uint8_t>(8 * d->partVersions->size());
  cutTo(r, std::size_t{c.cdb[6]} << 16 | std::size_t{c.cdb[7]} << 8 | c.cdb[8]);
}

// RECEIVE DIAGNOSTIC RESULTS with PCV: the configuration page (01h) with
// one enclosure descriptor whose product revision is at bytes 44-47; the
// element descriptor page is not kept.
void receiveDiagnostic(Command& c, core::Reply& r) {
  const StorageDrive* d = storageEntry(c);
  if (d == nullptr || !d->sesRevision) {
    r.status = kInvalidOpcode;
    return;
  }
  if (c.cdbLength < 6 || (c.cdb[1] & 1) == 0 || c.cdb[2] != 0x01) {
    r.status = kInvalidField;
    return;
  }
  r.data.assign(48, 0);
  r.data[0] = 0x01;
  r.data[3] = 44;  // page length, big-endian
  r.data[8 + 3] = 36;  // the enclosure descriptor's length
  padText(r.data, 44, 4, *d->sesRevision);
  cutTo(r, std::size_t{c.cdb[3]} << 8 | c.cdb[4]);
}

}  // namespace

Rows sepRows() {
  const core::Effect reads = core::Effect::reads();
  return Rows({
      {{kDrive, 0x3C}, "device read buffer", reads, readBuffer},
      {{kDrive, 0x1C}, "device receive diagnostic results", reads, receiveDiagnostic},
  });
}

}  // namespace emulator::bmic
