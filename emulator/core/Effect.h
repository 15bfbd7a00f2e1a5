// What a firmware command may change in a controller's state: nothing (it
// only reads) or some of the named parts. Each row of a command table
// declares its effect; the tables' tests check the handlers against it, and
// callers can tell a read from a change without knowing the command.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace emulator::core {

// The parts of a controller's state a command can change.
enum class Part : std::uint16_t {
  Configuration = 1 << 0,  // arrays, logical drives, spares, foreign configurations
  Drives = 1 << 1,         // the drives' own state (membership, power, flags)
  Settings = 1 << 2,       // properties, kept records, wiring, pages, modes
  Tasks = 1 << 3,          // background tasks (patrol read and the like)
  Security = 1 << 4,       // keys and key identifiers
  Log = 1 << 5,            // the event log and the list of commands taken
  Session = 1 << 6,        // the state of a library session (started or not)
};

inline constexpr Part kAllParts[] = {Part::Configuration, Part::Drives, Part::Settings,
                                     Part::Tasks,         Part::Security, Part::Log,
                                     Part::Session};

class Effect {
 public:
  // Changes nothing.
  static constexpr Effect reads() { return Effect(0); }
  static constexpr Effect changes(std::initializer_list<Part> parts) {
    std::uint16_t bits = 0;
    for (Part p : parts) bits = static_cast<std::uint16_t>(bits | static_cast<std::uint16_t>(p));
    return Effect(bits);
  }

  constexpr bool readsOnly() const { return bits_ == 0; }
  constexpr bool mayChange(Part p) const { return (bits_ & static_cast<std::uint16_t>(p)) != 0; }
  // True when every part `other` changes is one this effect may change.
  constexpr bool covers(Effect other) const { return (other.bits_ & ~bits_) == 0; }
  constexpr Effect operator|(Effect other) const {
    return Effect(static_cast<std::uint16_t>(bits_ | other.bits_));
  }
  constexpr bool operator==(const Effect&) const = default;

  // "reads", or "changes configuration, drives".
  std::string text() const;

 private:
  constexpr explicit Effect(std::uint16_t bits) : bits_(bits) {}
  std::uint16_t bits_;
};

// "configuration", "drives"...
const char* partName(Part p);

}  // namespace emulator::core
