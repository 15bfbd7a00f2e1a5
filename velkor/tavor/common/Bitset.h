// A fixed set of N bits, all clear when made: bit n is the bit of value
// 1 << (n mod 8) in byte n / 8.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Common {

template <std::size_t N>
class bitset {
  static_assert(N % 8 == 0, "a bitset holds whole bytes");

 public:
  // Bits beyond the set are ignored.
  void set(std::size_t n, bool value = true) {
    if (n >= N) return;
    if (value)
      bytes_[n / 8] = static_cast<uint8_t>(bytes_[n / 8] | (1u << (n % 8)));
    else
      bytes_[n / 8] = static_cast<uint8_t>(bytes_[n / 8] & ~(1u << (n % 8)));
  }
  void reset(std::size_t n) { set(n, false); }
  bool test(std::size_t n) const { return n < N && (bytes_[n / 8] >> (n % 8)) & 1u; }
  static constexpr std::size_t size() { return N; }
  const uint8_t* data() const { return bytes_; }

 private:
  uint8_t bytes_[N / 8] = {};
};

}  // namespace Common
