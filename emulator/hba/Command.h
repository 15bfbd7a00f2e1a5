// One request to the emulated HBA controller library as the table's handlers
// see it, and the library's command table: each row a command type and
// command (and, for the version request, the variant), its name, its effect
// and its handler. Handlers write into the request's data buffer, bounded by
// its size; the runner counts, applies the fault plan and logs the request.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "emulator/core/CommandTable.h"
#include "emulator/core/Runner.h"

namespace emulator {
class Machine;
}

namespace emulator::hba {

// Which library variants a program started, for the machine's run.
struct Session {
  bool itStarted = false;
  bool ir3Started = false;
};

// The variants, as the key's last level names them.
enum Variant : std::uint32_t { kIt = 0, kIr3 = 1 };

struct Command {
  Machine& m;
  Session& session;
  Variant variant;
  std::uint8_t cmd;               // the command (the version request's answer follows it)
  std::uint32_t ctrlId;           // the request's controller id
  const nlohmann::json* ctrl;     // the controller it names (null: none of the variant's)
  std::uint8_t* data;             // the request's data buffer (may be null when size is 0)
  std::uint32_t size;

  const char* variantName() const { return variant == kIt ? "it" : "ir3"; }
  bool& started() const { return variant == kIt ? session.itStarted : session.ir3Started; }
  // Copies at most the request's data size.
  void reply(const void* src, std::size_t n) const;
};

// A request as the frame log keeps it.
struct Request {
  std::string variant;
  std::uint8_t type = 0, cmd = 0;
  std::uint32_t ctrlId = 0;
  std::uint32_t status = 0;
};

using Row = core::Row<Command>;
using Table = core::CommandTable<Command>;
using LibraryRunner = core::Runner<Command, Request>;

const Table& commandTable();
core::FamilySpec familySpec();
// The key of a request: command type, command, variant.
core::Key keyOf(std::uint8_t type, std::uint8_t cmd, Variant variant);

// Library statuses.
inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kNotInitialized = 0x8001;
inline constexpr std::uint32_t kBadRequest = 0x8003;
inline constexpr std::uint32_t kInvalidController = 0x800a;
inline constexpr std::uint32_t kBadCommandType = 0x800E;

}  // namespace emulator::hba
