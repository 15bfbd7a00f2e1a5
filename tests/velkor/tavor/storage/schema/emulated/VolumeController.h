// A second-line controller for the schema's command tests, behind the real
// OS access layer: logical-drive configurations (50h answers, 51h replaces),
// controller parameters (64h/63h), cache status (C1h/C0h), and a block store
// per logical drive reached by block I/O (READ/WRITE(16)) and by the first-
// block commands (20h/30h). Every command block is journalled.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/velkor/tavor/command/cache/ControllerMachine.h"

namespace testsupport {

struct Volume {
  uint32_t blockSize = 512;
  std::vector<uint8_t> config = std::vector<uint8_t>(1024, 0);
  std::map<uint64_t, std::vector<uint8_t>> blocks;
  bool deleted = false;

  std::vector<uint8_t>& block(uint64_t lba) {
    auto& b = blocks[lba];
    if (b.empty()) b.assign(blockSize, 0);
    return b;
  }
};

class VolumeController {
 public:
  explicit VolumeController(ControllerMachine& m) : machine_(m) {
    m.node().scsi = [this](const std::vector<uint8_t>& cdb, uint8_t* data, uint32_t length) {
      return answer(cdb, data, length);
    };
  }

  std::map<uint16_t, Volume> volumes;
  std::vector<uint8_t> parameters = std::vector<uint8_t>(512, 0);
  std::vector<uint8_t> cacheStatus = std::vector<uint8_t>(512, 0);
  std::set<uint8_t> failing;  // BMIC opcodes answered with CHECK CONDITION
  std::vector<std::string> journal;  // "51 LD2", "63", "8A 1"...

  // A handle of logical drive n on the controller's node.
  static std::string volumeHandle(uint16_t n) {
    char address[32];
    std::snprintf(address, sizeof address, "CISS:%02X%02X000000004000", n & 0xFF, n >> 8);
    return ControllerMachine::controllerHandle(address);
  }

 private:
  static uint64_t big(const std::vector<uint8_t>& b, std::size_t at, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b[at + i];
    return v;
  }

  uint8_t answer(const std::vector<uint8_t>& cdb, uint8_t* data, uint32_t length) {
    char entry[32];
    if (cdb[0] == 0x26 || cdb[0] == 0x27) {
      const uint8_t op = cdb[6];
      const uint16_t ld = static_cast<uint16_t>(cdb[1] | cdb[9] << 8);
      std::snprintf(entry, sizeof entry, "%02X LD%u", op, ld);
      journal.push_back(entry);
      if (failing.count(op) != 0) return 2;
      switch (op) {
        case 0x50: {
          auto it = volumes.find(ld);
          if (it == volumes.end() || it->second.deleted) return 2;
          std::memcpy(data, it->second.config.data(), std::min<uint32_t>(length, 1024));
          return 0;
        }
        case 0x51: {
          auto& v = volumes[ld];
          std::memcpy(v.config.data(), data, std::min<uint32_t>(length, 1024));
          v.deleted = v.config[10] == 0 && v.config[11] == 0;
          return 0;
        }
        case 0x64: std::memcpy(data, parameters.data(), std::min<uint32_t>(length, 512)); return 0;
        case 0x63: std::memcpy(parameters.data(), data, std::min<uint32_t>(length, 512)); return 0;
        case 0xC1: std::memcpy(data, cacheStatus.data(), std::min<uint32_t>(length, 512)); return 0;
        case 0xC0: std::memcpy(cacheStatus.data(), data, std::min<uint32_t>(length, 512)); return 0;
        case 0x20: std::memcpy(data, volumes[ld].block(0).data(), std::min<uint32_t>(length, volumes[ld].blockSize)); return 0;
        case 0x30: std::memcpy(volumes[ld].block(0).data(), data, std::min<uint32_t>(length, volumes[ld].blockSize)); return 0;
        default: return 2;  // nothing else is known to this controller
      }
    }
    if (cdb[0] == 0x88 || cdb[0] == 0x8A) {
      // the logical drive is named by the CISS LUN the transport put in the block
      const uint64_t lba = big(cdb, 2, 8);
      std::snprintf(entry, sizeof entry, "%02X %llu", cdb[0], static_cast<unsigned long long>(lba));
      journal.push_back(entry);
      Volume& v = volumes[current_];
      if (length != v.blockSize) return 2;
      if (cdb[0] == 0x88) std::memcpy(data, v.block(lba).data(), length);
      else std::memcpy(v.block(lba).data(), data, length);
      return 0;
    }
    return 2;
  }

 public:
  uint16_t current_ = 0;  // the logical drive block I/O goes to

 private:
  ControllerMachine& machine_;
};

}  // namespace testsupport
