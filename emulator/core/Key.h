// The key of a firmware command: up to three levels, outermost first (the
// frame kind, then the command code within it, then a sub-code). A table row
// may end its key with kAny: it then answers every value at that level that
// no row names exactly.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace emulator::core {

inline constexpr std::uint32_t kAny = 0xFFFFFFFFu;

struct Key {
  static constexpr std::size_t kMaxLevels = 3;

  constexpr Key() = default;
  constexpr Key(std::initializer_list<std::uint32_t> values) {
    for (std::uint32_t v : values) {
      if (depth == kMaxLevels) break;
      levels[depth++] = v;
    }
  }

  std::array<std::uint32_t, kMaxLevels> levels{};
  std::size_t depth = 0;

  constexpr auto operator<=>(const Key&) const = default;
  // "5/0x01010000": each level in hex, "*" for kAny.
  std::string text() const;
};

}  // namespace emulator::core
