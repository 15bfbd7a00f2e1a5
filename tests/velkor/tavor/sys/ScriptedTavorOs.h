// A test double for the second line's controllers: an emulated machine
// (sysfs from the description's "files" and "symlinks", virtual clock) whose
// scripted device nodes answer the driver ioctls the OS access layer sends.
// Every request is logged with the bytes that reached the "driver"; every
// sleep is recorded.
#pragma once

#include <linux/bsg.h>
#include <scsi/sg.h>

#include <cerrno>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "emulator/Families.h"
#include "emulator/machine/EmulatedOs.h"

namespace testsupport {

// What a scripted node received for one ioctl.
struct ReceivedRequest {
  std::string node;
  unsigned long request = 0;
  std::vector<uint8_t> block;  // the argument block as it arrived (pointers cut off)
  std::vector<uint8_t> cdb;    // the SCSI command block (SG_IO and CISS forms)
  uint32_t dataLength = 0;
  uint32_t timeout = 0;        // as the header carries it
  int sgDirection = 0;         // v3 dxfer_direction
  uint32_t dinLength = 0, doutLength = 0;  // v4
};

struct ScriptedNode {
  std::deque<int> errnos;  // the next ioctls fail with these, in order
  uint32_t driverVersion = 0;
  uint8_t pciInfo[8] = {};
  // Answers a command block: fills data (its In part) and returns the SCSI status.
  std::function<uint8_t(const std::vector<uint8_t>& cdb, uint8_t* data, uint32_t length)> scsi;
  uint16_t cissCommandStatus = 0;
  // Any other request: fills the block and returns 0, or an errno.
  std::function<int(unsigned long request, uint8_t* block)> other;
};

class ScriptedTavorOs : public emulator::EmulatedOs {
 public:
  explicit ScriptedTavorOs(const std::string& directory)
      : EmulatedOs(directory, emulator::builtInFamilies()) {}

  std::map<std::string, ScriptedNode> nodes;
  std::vector<ReceivedRequest> received;
  std::vector<unsigned> sleeps;
  int opens = 0;

  int open(const char* path, int flags, mode_t mode) override {
    auto it = nodes.find(path);
    if (it == nodes.end()) return EmulatedOs::open(path, flags, mode);
    ++opens;
    const int fd = nextFd_++;
    fds_[fd] = path;
    return fd;
  }

  int close(int fd) override {
    if (fds_.erase(fd) == 1) return 0;
    return EmulatedOs::close(fd);
  }

  unsigned int sleep(unsigned int seconds) override {
    sleeps.push_back(seconds);
    return EmulatedOs::sleep(seconds);
  }

  int ioctl(int fd, unsigned long request, void* arg) override {
    auto it = fds_.find(fd);
    if (it == fds_.end()) return EmulatedOs::ioctl(fd, request, arg);
    ScriptedNode& node = nodes[it->second];
    ReceivedRequest r;
    r.node = it->second;
    r.request = request;
    if (!node.errnos.empty()) {
      errno = node.errnos.front();
      node.errnos.pop_front();
      received.push_back(r);
      return -1;
    }
    auto* bytes = static_cast<uint8_t*>(arg);
    switch (request) {
      case 0x80044209:
        std::memcpy(arg, &node.driverVersion, 4);
        break;
      case 0x80084201:
        std::memcpy(arg, node.pciInfo, 8);
        break;
      case 0x2285:
        if (bytes[0] == 'S') sgV3(node, static_cast<sg_io_hdr_t*>(arg), r);
        else sgV4(node, static_cast<sg_io_v4*>(arg), r);
        break;
      case 0xC058420B:
      case 0xC0604212:
        ciss(node, bytes, request == 0xC0604212, r);
        break;
      case 0x42170:
        r.block.assign(bytes, bytes + 1);
        break;
      case 0x420E:
        break;
      default: {
        const int error = node.other ? node.other(request, bytes) : ENOTTY;
        if (node.other && (request >> 16) == 0xCC77) {  // the CSMI buffer as sent, as long as its header says
          uint32_t length = 0;
          std::memcpy(&length, bytes + 4, 4);
          r.block.assign(bytes, bytes + std::min<uint32_t>(std::max<uint32_t>(length, 20), 4096));
        }
        received.push_back(r);
        if (error == 0) return 0;
        errno = error;
        return -1;
      }
    }
    received.push_back(r);
    return 0;
  }

 private:
  void answer(ScriptedNode& node, ReceivedRequest& r, uint8_t* data, uint32_t length,
              uint8_t& status) {
    status = node.scsi ? node.scsi(r.cdb, data, length) : 0;
  }

  void sgV3(ScriptedNode& node, sg_io_hdr_t* h, ReceivedRequest& r) {
    r.cdb.assign(h->cmdp, h->cmdp + h->cmd_len);
    r.dataLength = h->dxfer_len;
    r.timeout = h->timeout;
    r.sgDirection = h->dxfer_direction;
    answer(node, r, static_cast<uint8_t*>(h->dxferp), h->dxfer_len, h->status);
  }

  void sgV4(ScriptedNode& node, sg_io_v4* h, ReceivedRequest& r) {
    const auto* cdb = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(h->request));
    r.cdb.assign(cdb, cdb + h->request_len);
    r.timeout = h->timeout;
    r.dinLength = h->din_xfer_len;
    r.doutLength = h->dout_xfer_len;
    uint8_t status = 0;
    auto* data = reinterpret_cast<uint8_t*>(
        static_cast<uintptr_t>(h->din_xfer_len != 0 ? h->din_xferp : h->dout_xferp));
    const uint32_t length = h->din_xfer_len != 0 ? h->din_xfer_len : h->dout_xfer_len;
    answer(node, r, data, length, status);
    h->device_status = status;
  }

  void ciss(ScriptedNode& node, uint8_t* block, bool big, ReceivedRequest& r) {
    const std::size_t pointerAt = big ? 88 : 80;
    r.block.assign(block, block + pointerAt);
    r.cdb.assign(block + 12, block + 12 + block[8]);
    uint64_t pointer = 0;
    std::memcpy(&pointer, block + pointerAt, 8);
    const uint32_t length = big ? static_cast<uint32_t>(block[80] | block[81] << 8 |
                                                        block[82] << 16 | block[83] << 24)
                                : static_cast<uint32_t>(block[76] | block[77] << 8);
    r.dataLength = length;
    uint8_t status = 0;
    answer(node, r, reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(pointer)), length, status);
    block[28] = status;
    block[30] = static_cast<uint8_t>(node.cissCommandStatus);
    block[31] = static_cast<uint8_t>(node.cissCommandStatus >> 8);
  }

  std::map<int, std::string> fds_;
  int nextFd_ = 1 << 21;
};

}  // namespace testsupport
