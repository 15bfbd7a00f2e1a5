// The library's variant: it owns one value of any type that can be shown as
// text and compared. Copying an Any clones its value; an empty Any shows as
// the empty text.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "velkor/tavor/common/Convertible.h"

namespace Common {

class Any {
 public:
  // What every held value answers.
  class ValueInterface {
   public:
    virtual ~ValueInterface() = default;
    virtual const std::type_info& type() const = 0;
    virtual std::unique_ptr<ValueInterface> clone() const = 0;
    virtual std::string toString() const = 0;
    // True only for a value of the same type that compares equal.
    virtual bool equals(const ValueInterface& other) const = 0;
  };

  template <class T>
  class Value : public ValueInterface {
   public:
    explicit Value(T value) : value_(std::move(value)) {}
    const std::type_info& type() const override { return typeid(T); }
    std::unique_ptr<ValueInterface> clone() const override {
      return std::make_unique<Value<T>>(value_);
    }
    std::string toString() const override {
      if constexpr (std::is_same_v<T, std::string>) {
        return value_;
      } else if constexpr (std::is_same_v<T, bool>) {
        return value_ ? "true" : "false";
      } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(value_);
      } else {
        static_assert(std::is_base_of_v<Convertible, T>, "a held value must have a text form");
        return value_.toString();
      }
    }
    bool equals(const ValueInterface& other) const override {
      if (other.type() != typeid(T)) return false;
      return static_cast<const Value<T>&>(other).value_ == value_;
    }
    const T& get() const { return value_; }

   private:
    T value_;
  };

  Any() = default;
  template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, Any>>>
  explicit Any(T&& value)
      : value_(std::make_unique<Value<std::decay_t<T>>>(std::forward<T>(value))) {}
  // A text literal is held as a string.
  explicit Any(const char* text) : value_(std::make_unique<Value<std::string>>(text)) {}
  Any(const Any& other) : value_(other.value_ ? other.value_->clone() : nullptr) {}
  Any(Any&&) noexcept = default;
  Any& operator=(const Any& other) {
    if (this != &other) value_ = other.value_ ? other.value_->clone() : nullptr;
    return *this;
  }
  Any& operator=(Any&&) noexcept = default;
  ~Any() = default;

  bool empty() const { return value_ == nullptr; }
  // The held value's type; that of void when empty.
  const std::type_info& type() const { return value_ ? value_->type() : typeid(void); }
  std::string toString() const { return value_ ? value_->toString() : std::string(); }
  // Two empty variants are equal; otherwise both hold equal values of one type.
  bool operator==(const Any& other) const {
    if (!value_ || !other.value_) return !value_ && !other.value_;
    return value_->equals(*other.value_);
  }
  bool operator!=(const Any& other) const { return !(*this == other); }
  // The held value when it has type T, else none.
  template <class T>
  const T* get() const {
    if (!value_ || value_->type() != typeid(T)) return nullptr;
    return &static_cast<const Value<T>*>(value_.get())->get();
  }

 private:
  std::unique_ptr<ValueInterface> value_;
};

}  // namespace Common
