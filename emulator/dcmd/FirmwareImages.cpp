// The firmware's image component lists, read with 0x010F0500: mailbox byte 0
// selects the running image (0, the controller's "imageComponents"), the
// image pending in flash (1, "pendingComponents") or the backup image (2,
// "backupComponents"). The answer is an 8-byte header (the list's size in
// bytes and its entry count, 32 bits each) and 72-byte entries (name,
// version); a list the description does not give has no entries. A
// "records" entry for the opcode (or "<opcode>/<selector>") answers in its
// place.
#include <nlohmann/json.hpp>

#include "common/ByteView.h"
#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/dcmd/InfoRecord.h"
#include "emulator/dcmd/Records.h"
#include "emulator/dcmd/State.h"

namespace emulator::zorvath {

namespace {

constexpr uint32_t kImageList = 0x010F0500;

void hImageList(Command& c, DcmdReply& r) {
  if (storedRecord(c, kImageList, c.mbox[0], &r.data)) return;
  std::shared_ptr<const Controller> ctrl = c.controller();
  const std::optional<std::vector<ImageComponent>>* list = nullptr;
  switch (c.mbox[0]) {
    case 0:
      list = &ctrl->imageComponents;
      break;
    case 1:
      list = &ctrl->pendingComponents;
      break;
    case 2:
      list = &ctrl->backupComponents;
      break;
    default:
      r.status = kStatusInvalidArguments;
      return;
  }
  const std::vector<ImageComponent>& items = itemsOf(*list);
  r.data.assign(8, 0);
  common::ByteWriter head(r.data.data(), r.data.size());
  head.u32le(0, static_cast<uint32_t>(8 + items.size() * kComponentEntrySize));
  head.u32le(4, static_cast<uint32_t>(items.size()));
  for (const ImageComponent& item : items) {
    std::vector<uint8_t> entry = componentEntry(item.name, item.version);
    r.data.insert(r.data.end(), entry.begin(), entry.end());
  }
}

}  // namespace

Rows imageRows() {
  const auto direct = [](uint32_t opcode) { return core::Key{kFrameDirect, opcode}; };
  return {
      {direct(kImageList), "read an image component list", core::Effect::reads(), hImageList},
  };
}

}  // namespace emulator::zorvath
