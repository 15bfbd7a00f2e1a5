// Secret bytes (passwords, keys, recovery answers) held in one place.
//
// A Secret wipes its bytes whenever they go: when it is destroyed, cleared,
// assigned over or moved from (a move hands the bytes over without copying
// them). It prints only as a fixed mask that does not reveal the length, has
// no conversion to text, and compares in constant time. The one place that
// sends the bytes asks for them by name with reveal().
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace common {

// Overwrites the bytes with zeros in a way the optimiser may not drop.
void secureWipe(void* data, size_t size) noexcept;

// Where a Secret keeps its bytes. release() receives the bytes already wiped.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  virtual uint8_t* allocate(size_t size) = 0;
  virtual void release(uint8_t* data, size_t size) noexcept = 0;
};
// The heap, through operator new and delete.
SecretStore& heapSecretStore();

class Secret {
 public:
  // What a Secret prints as, whatever its bytes.
  static constexpr std::string_view kMask = "********";

  Secret() noexcept : store_(&heapSecretStore()) {}
  explicit Secret(std::string_view bytes, SecretStore& store = heapSecretStore());
  explicit Secret(std::span<const uint8_t> bytes, SecretStore& store = heapSecretStore());
  // Copies the text into a Secret and wipes the string it came from.
  static Secret takeFrom(std::string& text, SecretStore& store = heapSecretStore());

  Secret(const Secret& other);
  Secret(Secret&& other) noexcept;
  Secret& operator=(const Secret& other);
  Secret& operator=(Secret&& other) noexcept;
  ~Secret() { clear(); }

  // Wipes and releases the bytes; the Secret is empty afterwards.
  void clear() noexcept;
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }

  // The bytes themselves, for the one place that sends them.
  std::span<const uint8_t> reveal() const { return {data_, size_}; }
  std::string_view revealText() const {
    return {reinterpret_cast<const char*>(data_), size_};
  }

  std::string masked() const { return std::string(kMask); }

  // Constant time in the longer of the two lengths: no early exit on the
  // first differing byte or on different lengths.
  bool equals(const Secret& other) const noexcept { return equals(other.revealText()); }
  bool equals(std::string_view bytes) const noexcept;
  friend bool operator==(const Secret& a, const Secret& b) noexcept { return a.equals(b); }

 private:
  void assign(const uint8_t* bytes, size_t size);

  SecretStore* store_;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// Writes the mask, never the bytes.
std::ostream& operator<<(std::ostream& out, const Secret& secret);

}  // namespace common
