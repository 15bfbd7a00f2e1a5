#include "emulator/fsa/DeviceAnswer.h"

#include <algorithm>

#include "emulator/fsa/Wire.h"

namespace emulator::fsa {

void deviceAnswer(Command& c, core::Reply& r, std::uint32_t status, const std::vector<std::uint8_t>& data) {
  const std::size_t room = c.answerRoom > kDeviceRequestHeader ? c.answerRoom - kDeviceRequestHeader : 0;
  r.data.assign(kDeviceRequestHeader, 0);
  std::copy_n(c.data, std::min<std::size_t>(kDeviceRequestHeader, c.dataSize), r.data.begin());
  put32(r.data, 0, status);
  r.data.insert(r.data.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), room)));
}

}  // namespace emulator::fsa
