// Binary data of a machine kept beside its description instead of as hex
// inside it: <machine>/blobs/<name>, where <name> is a plain file name
// (letters, digits, '.', '_', '-'; at most 128 characters, not starting
// with '.'). A family names the file in its description and reads or writes
// its bytes through the machine:
//
//   - writes are staged in memory and land when the transaction that made
//     them commits, each file atomically (a temporary file, flushed and
//     renamed), before the description is saved, so a saved description
//     never names bytes that are not there; a failed change drops them; a
//     change that touches only side files leaves machine.json as it is;
//   - a transfer that comes in chunks over several calls (an image
//     download) is staged in the machine's run state, chunk by chunk, and
//     committed once, as one side-file write, when its last chunk arrives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace emulator {

class SideFiles {
 public:
  explicit SideFiles(std::string machineDirectory);

  // Whether `name` may name a side file.
  static bool validName(const std::string& name);

  // The bytes of `name`: what this transaction staged, else the file. Throws
  // std::runtime_error naming the file when the name is not valid or the
  // file cannot be read.
  std::vector<std::uint8_t> read(const std::string& name) const;
  // Stages `bytes` as the content of `name` (std::invalid_argument for a
  // name that is not valid).
  void stage(const std::string& name, std::vector<std::uint8_t> bytes);
  bool hasStaged() const { return !staged_.empty(); }
  // Writes what is staged, each file atomically; false with errno set when
  // one cannot be written (those written stay written). Staged files are
  // gone either way.
  bool commit();
  void drop() { staged_.clear(); }

  // Chunked transfers, by the family's key ("fsa/0/flash"). A chunk must
  // start where the staged bytes end, and the whole stays within `cap`;
  // false otherwise (the transfer is left as it was).
  bool appendChunk(const std::string& key, std::size_t offset,
                   const std::vector<std::uint8_t>& chunk, std::size_t cap);
  // The bytes staged so far for `key` (none: an empty transfer).
  std::size_t transferSize(const std::string& key) const;
  // Stages the whole transfer as side file `name` (written when the
  // transaction commits) and forgets it; false when nothing was staged.
  bool commitTransfer(const std::string& key, const std::string& name);
  void dropTransfer(const std::string& key) { transfers_.erase(key); }

 private:
  std::string path(const std::string& name) const;

  std::string directory_;  // <machine>/blobs
  std::map<std::string, std::vector<std::uint8_t>> staged_;
  std::map<std::string, std::vector<std::uint8_t>> transfers_;  // run state
};

}  // namespace emulator
