// Counts of the firmware commands an emulated machine answered, per family
// and per opcode, written as JSON at the end of the run for benchmarks.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace emulator {

class CommandCounters {
 public:
  void count(const std::string& family, const std::string& opcode);
  std::uint64_t total(const std::string& family) const;
  std::uint64_t opcodeCount(const std::string& family, const std::string& opcode) const;
  // {"families": {"<family>": {"total": N, "opcodes": {"<opcode>": N}}}}
  std::string toJson() const;
  // Writes toJson() to a host file atomically (a temporary file, then
  // rename). False with errno set on failure.
  bool writeTo(const std::string& path) const;

 private:
  struct PerFamily {
    std::uint64_t total = 0;
    std::map<std::string, std::uint64_t> opcodes;
  };
  mutable std::mutex mutex_;
  std::map<std::string, PerFamily> families_;
};

}  // namespace emulator
