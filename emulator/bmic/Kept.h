// What an array controller keeps that its own BMIC writes change, and the
// block store of each logical drive: typed, read strictly from the
// controller's entry of the description, and written back by the commands
// that change it (so the next run finds it as this one left it).
//
//   controller: "parameters"  (0x64 answers it, 0x63 replaces it)
//               "cacheStatus" (0xC1 answers it, 0xC0 replaces it)
//               "deferredUpdate": {"status" (0x27 answers it), "request"
//               (the last 0x36 request), "set" (the last 0x37 bytes)}
//   logical drive: "configuration" (0x50 answers it, 0x51 replaces it; bytes
//               10-11 both zero: the drive is deleted; 0x54 changes it and
//               keeps the one before as "originalConfiguration", which 0x55
//               answers), "status" (0x12),
//               "blockSize", "blockCount", "blocks" ({"LBA": hex}, absent
//               blocks read as zeros; 0x20/0x30 and READ/WRITE(16) reach them)
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace emulator {
class StrictObject;
namespace core {
struct Reply;
}
}  // namespace emulator

namespace emulator::bmic {

using Bytes = std::vector<std::uint8_t>;

struct KeptVolume {
  std::optional<Bytes> configuration;
  std::optional<Bytes> originalConfiguration;
  std::optional<Bytes> status;
  std::uint32_t blockSize = 512;
  std::uint64_t blockCount = 0;  // 0: no end is checked
  std::map<std::uint64_t, Bytes> blocks;

  // A configuration whose bytes 10-11 are both zero: the controller has no
  // such drive any more.
  bool deleted() const;
  // The block at `lba`, zeros where none is kept.
  Bytes block(std::uint64_t lba) const;
};

struct KeptController {
  std::optional<Bytes> parameters;
  std::optional<Bytes> cacheStatus;
  std::optional<Bytes> deferredStatus;
  Bytes deferredRequest, deferredSet;
};

// Reads the kept fields of a controller's or a logical drive's object.
KeptController keptControllerFromJson(StrictObject& o);
KeptVolume keptVolumeFromJson(StrictObject& o);

struct Command;

// The answers of reads that the kept state overrides; false when nothing is
// kept for them (the caller answers as before).
bool keptControllerParameters(Command& c, core::Reply& r);
bool keptLogicalConfiguration(Command& c, core::Reply& r);
bool keptOriginalConfiguration(Command& c, core::Reply& r);
bool keptLogicalStatus(Command& c, core::Reply& r);
// A deleted logical drive is no longer reported.
bool reportedLogicalDrive(const Command& c, std::size_t index);

// READ(16) and WRITE(16) of a logical drive, on its block store.
void keptLogicalRead(Command& c, core::Reply& r);
void keptLogicalWrite(Command& c, core::Reply& r);

}  // namespace emulator::bmic
