#include <algorithm>
#include <cerrno>
#include <cstring>

#include "emulator/bmic/Csmi.h"
#include "emulator/bmic/Execute.h"
#include "emulator/bmic/Bytes.h"
#include "emulator/machine/Machine.h"

namespace emulator::bmic {

namespace {



// The length a request's header must carry (0: checked by the request).
std::size_t lengthOf(std::uint32_t code) {
  switch (code) {
    case csmi::kGetDriverInfo: return 196;
    case csmi::kGetConfig: return 200;
    case csmi::kGetStatus: return 56;
    case csmi::kGetPhyInfo: return csmi::kPhyInfoSize;
    case csmi::kSmp: return csmi::kSmpSize;
    case csmi::kPause:
    case csmi::kResume: return csmi::kPauseSize;
    default: return 0;
  }
}

constexpr std::size_t kMaxSsp = csmi::kSspOverhead + (16u << 20);

}  // namespace

int CsmiNode::ioctl(Machine& m, unsigned long rawRequest, void* arg) {
  const std::uint32_t code = static_cast<std::uint32_t>(rawRequest);
  const bool known = lengthOf(code) != 0 || code == csmi::kSsp;
  if (!known) return fail(ENOTTY);
  if (arg == nullptr) return fail(EFAULT);
  auto* b = static_cast<std::uint8_t*>(arg);
  const std::uint32_t number = le32({b, 8}, 0);
  const std::uint32_t length = le32({b, 8}, 4);
  if (code == csmi::kSsp ? (length < csmi::kSspOverhead || length > kMaxSsp) : length != lengthOf(code))
    return fail(EINVAL);
  ReceivedFrame record;
  record.node = "/dev/hbx2ctl";
  record.request = code;
  record.header.assign(b, b + length);
  const auto adapters = csmiControllersOf(m.description());
  if (number >= adapters.size()) {
    putLe32({b, length}, 8, csmi::kInvalidParameter);
    return 0;
  }
  const auto& [index, c] = adapters[number];
  if (code == csmi::kSsp) return ssp(m, index, c, b, length, std::move(record));
  if (code == csmi::kSmp) return smp(m, index, c, b, std::move(record));
  const std::vector<std::uint8_t> none;
  Command command{m, index, c, nullptr, nullptr, nullptr, nullptr, 0, none, 0};
  std::vector<std::uint8_t> answer(length - csmi::kHeader, 0);
  const core::Outcome done = runner_.run(m, index, {kCsmi, code}, command, {answer, {}}, std::move(record));
  if (done.error != 0) return fail(done.error);
  putLe32({b, length}, 8, done.status == 0 ? 0 : 1);
  if (done.status == 0) std::memcpy(b + csmi::kHeader, answer.data(), answer.size());
  return 0;
}

// SSP pass-through: phy 20, port 21, destination 24, LUN 32, CDB length 40,
// CDB 44, flags 60 (1 In, 2 Out, 4 none), data length 88; the status from
// 92 and the data from 360.
int CsmiNode::ssp(Machine& m, std::size_t index, const Controller& c, std::uint8_t* b,
                  std::size_t size, ReceivedFrame record) {
  const std::size_t room = size - csmi::kSspOverhead;
  const std::size_t length = std::min<std::size_t>(le32({b, size}, 88), room);
  const std::size_t cdbLength = std::min<std::size_t>(b[40], 16);
  const std::uint32_t flags = le32({b, size}, 60);
  SasAddress destination{};
  std::copy(b + 24, b + 32, destination.begin());
  const Drive* target = nullptr;
  for (const Drive& d : c.csmi->targets)
    if (d.lun == destination) target = &d;
  std::memset(b + 92, 0, csmi::kSspOverhead - 92);
  if (target == nullptr || cdbLength == 0) {
    b[92] = 0x04;  // connection status: no destination
    putLe32({b, size}, 8, 1);
    return 0;
  }
  record.lun = destination;
  std::vector<std::uint8_t> out;
  if (flags == 2) out.assign(b + csmi::kSspOverhead, b + csmi::kSspOverhead + length);
  std::vector<std::uint8_t> in(flags == 1 ? length : 0, 0);
  std::uint8_t cdb[16];
  std::memcpy(cdb, b + 44, 16);
  Command command{m, index, c, target, nullptr, nullptr, cdb, cdbLength, out, in.size()};
  const Answer a = runCommand(runner_, command, kDrive, in, std::move(record));
  if (a.error != 0) return fail(a.error);
  putLe32({b, size}, 8, 0);
  b[97] = a.scsiStatus;
  if (!a.sense.empty()) {
    b[96] = 2;
    b[98] = 0;
    b[99] = static_cast<std::uint8_t>(a.sense.size());
    std::memcpy(b + 100, a.sense.data(), std::min<std::size_t>(a.sense.size(), 256));
  }
  putLe32({b, size}, 356, static_cast<std::uint32_t>(a.dataIn));
  if (a.dataIn != 0) std::memcpy(b + csmi::kSspOverhead, in.data(), a.dataIn);
  return 0;
}

// SMP pass-through: destination 24, request length 32, request frame from
// 36; the connection status at 1056, the response's length at 1060 and
// the response frame from 1064.
int CsmiNode::smp(Machine& m, std::size_t index, const Controller& c, std::uint8_t* b,
                  ReceivedFrame record) {
  SasAddress destination{};
  std::copy(b + 24, b + 32, destination.begin());
  const Expander* expander = nullptr;
  for (const Expander& x : c.csmi->expanders)
    if (x.sas == destination) expander = &x;
  const std::size_t requestLength = std::min<std::size_t>(le32({b, csmi::kSmpSize}, 32), 1020);
  record.lun = destination;
  std::memset(b + 1056, 0, csmi::kSmpSize - 1056);
  if (expander == nullptr) {
    b[1056] = 0x04;  // no destination
    putLe32({b, csmi::kSmpSize}, 8, 1);
    return 0;
  }
  std::vector<std::uint8_t> frame(b + 36, b + 36 + requestLength);
  record.cdb = frame;
  const std::vector<std::uint8_t> none;
  Command command{m, index, c, nullptr, nullptr, expander, frame.data(), frame.size(), none, 0};
  std::vector<std::uint8_t> response(1020, 0);
  const std::uint32_t function = frame.size() >= 2 ? frame[1] : 0x100;
  const core::Outcome done =
      runner_.run(m, index, {kExpander, function}, command, {response, {}}, std::move(record));
  if (done.error != 0) return fail(done.error);
  putLe32({b, csmi::kSmpSize}, 8, 0);
  if (done.status != 0) {
    // The expander knows no such function.
    b[1064] = 0x41;
    b[1065] = static_cast<std::uint8_t>(function);
    b[1066] = 0x01;
    putLe32({b, csmi::kSmpSize}, 1060, 4);
    return 0;
  }
  std::memcpy(b + 1064, response.data(), std::min<std::size_t>(done.dataCopied, 1020));
  putLe32({b, csmi::kSmpSize}, 1060, static_cast<std::uint32_t>(done.dataCopied));
  return 0;
}

}  // namespace emulator::bmic
