// /dev/nvme<N>: the NVMe admin ioctl. IDENTIFY of the controller (CNS 1)
// answers from the description; another command gets status "invalid
// opcode" (1), a planned status its own value.
#include "emulator/bmic/Nvme.h"

#include <cerrno>
#include <cstring>

#include "emulator/bmic/Bytes.h"
#include "emulator/machine/Machine.h"

namespace emulator::bmic {

namespace {

constexpr std::uint32_t kAdminCommand = 0xC0484E41;
constexpr std::size_t kIdentifySize = 4096;



// A text field of the identify data: space padded, not terminated.

void identifyController(Command& c, core::Reply& r) {
  const Nvme& n = *c.controller.nvme;
  r.data.assign(kIdentifySize, 0);
  r.data[0] = static_cast<std::uint8_t>(c.controller.vendor);
  r.data[1] = static_cast<std::uint8_t>(c.controller.vendor >> 8);
  r.data[2] = static_cast<std::uint8_t>(c.controller.subsystemVendor);
  r.data[3] = static_cast<std::uint8_t>(c.controller.subsystemVendor >> 8);
  padText(r.data, 4, 20, n.serial);
  padText(r.data, 24, 40, n.model);
  padText(r.data, 64, 8, n.firmware);
  r.data[260] = n.firmwareUpdates;
}

// Namespace 1, the only one: its size (bytes 0-7), the formatted LBA size
// (26) and the LBA format descriptors from 128, LBADS in byte 2 of each.
void identifyNamespace(Command& c, core::Reply& r) {
  const Nvme& n = *c.controller.nvme;
  if (le32({c.cdb, 64}, 4) != 1) {
    r.status = 0x0B;  // invalid namespace
    return;
  }
  r.data.assign(kIdentifySize, 0);
  for (unsigned i = 0; i < 8; ++i) {
    r.data[i] = static_cast<std::uint8_t>(n.blocks >> (8 * i));
    r.data[8 + i] = r.data[i];
    r.data[16 + i] = r.data[i];
  }
  r.data[25] = 15;  // sixteen formats
  r.data[26] = n.format;
  r.data[130 + 4 * (n.format & 0x0F)] = n.lbads;
  for (unsigned i = 0; i < 8; ++i) r.data[120 + i] = n.eui64[i];
}

}  // namespace

Rows nvmeRows() {
  return {{{kNvme, 0x06, 0x01}, "nvme identify controller", core::Effect::reads(), identifyController},
          {{kNvme, 0x06, 0x00}, "nvme identify namespace", core::Effect::reads(), identifyNamespace}};
}

// The admin command block: opcode 0, nsid 4, data address 24, data length
// 36, cdw10 40.
int NvmeNode::ioctl(Machine& m, unsigned long rawRequest, void* arg) {
  if (static_cast<std::uint32_t>(rawRequest) != kAdminCommand) return fail(ENOTTY);
  if (arg == nullptr) return fail(EFAULT);
  auto* b = static_cast<std::uint8_t*>(arg);
  for (const auto& [index, c] : controllersOf(m.description())) {
    if (!c.nvme || c.nvme->index != index_) continue;
    ReceivedFrame record;
    record.node = "/dev/nvme" + std::to_string(index_);
    record.request = kAdminCommand;
    record.header.assign(b, b + 72);
    std::uint64_t address = 0;
    std::memcpy(&address, b + 24, sizeof address);
    const std::uint32_t length = le32({b, 72}, 36);
    if (length > (16u << 20) || (length != 0 && address == 0)) return fail(EFAULT);
    auto* data = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(address));
    const std::uint8_t opcode = b[0];
    const core::Key key = opcode == 0x06 ? core::Key{kNvme, opcode, b[40]} : core::Key{kNvme, opcode};
    const std::vector<std::uint8_t> none;
    Command command{m, index, c, nullptr, nullptr, nullptr, b, 64, none, length};
    std::vector<std::uint8_t> answer(length, 0);
    const core::Outcome done = runner_.run(m, index, key, command, {answer, {}}, std::move(record));
    if (done.error != 0) return fail(done.error);
    if (done.status == kInvalidOpcode) return 1;
    if (done.status != 0) return static_cast<int>(done.status & 0x7FF);
    if (done.dataCopied != 0) std::memcpy(data, answer.data(), done.dataCopied);
    return 0;
  }
  return fail(ENODEV);
}

}  // namespace emulator::bmic
