#include "common/Secret.h"

#include <cstring>
#include <new>
#include <ostream>

namespace common {

void secureWipe(void* data, size_t size) noexcept {
  if (data == nullptr || size == 0) return;
  // Each store goes through a volatile pointer, and the barrier tells the
  // compiler the memory is read afterwards, so the stores cannot be dropped
  // as dead even just before the memory is freed.
  volatile auto* p = static_cast<volatile uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) p[i] = 0;
  asm volatile("" : : "r"(data) : "memory");
}

namespace {

class HeapStore final : public SecretStore {
 public:
  uint8_t* allocate(size_t size) override { return static_cast<uint8_t*>(::operator new(size)); }
  void release(uint8_t* data, size_t) noexcept override { ::operator delete(data); }
};

}  // namespace

SecretStore& heapSecretStore() {
  static HeapStore store;
  return store;
}

Secret::Secret(std::string_view bytes, SecretStore& store) : store_(&store) {
  assign(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

Secret::Secret(std::span<const uint8_t> bytes, SecretStore& store) : store_(&store) {
  assign(bytes.data(), bytes.size());
}

Secret Secret::takeFrom(std::string& text, SecretStore& store) {
  Secret secret(std::string_view(text), store);
  secureWipe(text.data(), text.size());
  text.clear();
  return secret;
}

Secret::Secret(const Secret& other) : store_(other.store_) { assign(other.data_, other.size_); }

Secret::Secret(Secret&& other) noexcept
    : store_(other.store_), data_(other.data_), size_(other.size_) {
  other.data_ = nullptr;
  other.size_ = 0;
}

Secret& Secret::operator=(const Secret& other) {
  if (this != &other) {
    clear();
    store_ = other.store_;
    assign(other.data_, other.size_);
  }
  return *this;
}

Secret& Secret::operator=(Secret&& other) noexcept {
  if (this != &other) {
    clear();
    store_ = other.store_;
    data_ = other.data_;
    size_ = other.size_;
    other.data_ = nullptr;
    other.size_ = 0;
  }
  return *this;
}

void Secret::clear() noexcept {
  if (data_ == nullptr) return;
  secureWipe(data_, size_);
  store_->release(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

void Secret::assign(const uint8_t* bytes, size_t size) {
  if (size == 0) return;
  data_ = store_->allocate(size);
  std::memcpy(data_, bytes, size);
  size_ = size;
}

bool Secret::equals(std::string_view bytes) const noexcept {
  const auto* other = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t longer = size_ > bytes.size() ? size_ : bytes.size();
  volatile uint8_t difference = size_ == bytes.size() ? 0 : 1;
  for (size_t i = 0; i < longer; ++i) {
    const uint8_t a = i < size_ ? data_[i] : 0;
    const uint8_t b = i < bytes.size() ? other[i] : 0;
    difference = difference | static_cast<uint8_t>(a ^ b);
  }
  return difference == 0;
}

std::ostream& operator<<(std::ostream& out, const Secret&) { return out << Secret::kMask; }

}  // namespace common
