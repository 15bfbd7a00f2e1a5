#include "emulator/bmic/ControllerReadings.h"

#include <optional>

#include "emulator/bmic/Storage.h"

namespace emulator::bmic {

namespace {

// The storage's answer cut to the block's transfer length (bytes 7-8); the
// kept record when the controller has no storage description.
template <class Build>
void answer(Command& c, core::Reply& r, Build build) {
  if (c.cdbLength < 10) {
    r.status = kInvalidField;
    return;
  }
  std::optional<std::vector<std::uint8_t>> data;
  if (c.controller.storage) {
    data = build(*c.controller.storage);
  } else if (auto it = c.controller.records.find(c.cdb[6]); it != c.controller.records.end()) {
    data = it->second;
  }
  if (!data) {
    r.status = kInvalidOpcode;
    return;
  }
  r.data = std::move(*data);
  const std::size_t limit = std::size_t{c.cdb[7]} << 8 | c.cdb[8];
  if (r.data.size() > limit) r.data.resize(limit);
}

void sensorInfo(Command& c, core::Reply& r) {
  answer(c, r, [](const Storage& s) { return std::optional(sensorInfoReply(s)); });
}

void surfaceStatus(Command& c, core::Reply& r) {
  answer(c, r, [](const Storage& s) { return surfaceStatusReply(s); });
}

}  // namespace

Rows controllerReadingRows() {
  const core::Effect reads = core::Effect::reads();
  return Rows({
      {{kController, 0x26, 0x78}, "sense sensor info", reads, sensorInfo},
      {{kController, 0x26, 0x70}, "sense surface status", reads, surfaceStatus},
  });
}

}  // namespace emulator::bmic
