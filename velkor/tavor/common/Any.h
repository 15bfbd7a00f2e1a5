// The library's variant: it owns one value of any of the library's value
// types. Copying an Any clones the value; two values are equal when they have
// the same type and equal values; every value has a text form, which is what
// the rest of the library reads. An empty Any shows as the empty text and
// equals nothing, not even another empty Any.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "velkor/tavor/common/AnyText.h"

namespace Common {

class Any {
 public:
  class ValueInterface {
   public:
    virtual ~ValueInterface() = default;
    virtual const std::type_info& type() const = 0;
    virtual std::unique_ptr<ValueInterface> clone() const = 0;
    virtual std::string toString() const = 0;
    virtual bool operator==(const ValueInterface& other) const = 0;
  };

  template <class T>
  class Value : public ValueInterface {
   public:
    explicit Value(const T& value) : held(value) {}
    const std::type_info& type() const override { return typeid(T); }
    std::unique_ptr<ValueInterface> clone() const override {
      return std::make_unique<Value<T>>(held);
    }
    std::string toString() const override { return anyText(held); }
    // False unless the other is a value of the same type that compares equal.
    bool operator==(const ValueInterface& other) const override {
      const Value<T>* same = dynamic_cast<const Value<T>*>(&other);
      return same != nullptr && anyEqual(held, same->held);
    }

    T held;
  };

  Any() = default;
  // Holds a copy of the value (a text literal is held as its pointer).
  template <class T, class Held = std::decay_t<const T>,
            class = std::enable_if_t<!std::is_same_v<Held, Any>>>
  Any(const T& value) : content_(std::make_unique<Value<Held>>(value)) {}
  Any(const Any& other) : content_(other.content_ ? other.content_->clone() : nullptr) {}
  Any& operator=(const Any& other) {
    if (this != &other) content_ = other.content_ ? other.content_->clone() : nullptr;
    return *this;
  }
  template <class T, class Held = std::decay_t<const T>,
            class = std::enable_if_t<!std::is_same_v<Held, Any>>>
  Any& operator=(const T& value) {
    content_ = std::make_unique<Value<Held>>(value);
    return *this;
  }
  ~Any() = default;

  bool empty() const { return content_ == nullptr; }
  // The held type; that of void when empty.
  const std::type_info& type() const { return content_ ? content_->type() : typeid(void); }
  std::string toString() const { return content_ ? content_->toString() : std::string(); }

  // Both hold values of the same type (told by the identity of the type's
  // name) that compare equal.
  bool operator==(const Any& other) const {
    if (!content_ || !other.content_) return false;
    if (content_->type().name() != other.content_->type().name()) return false;
    return *content_ == *other.content_;
  }
  bool operator!=(const Any& other) const { return !(*this == other); }

  // A copy of the held value when it has type T; T's default value otherwise.
  template <class T>
  T value() const {
    if (!content_ || content_->type() != typeid(T)) return T();
    return static_cast<const Value<T>&>(*content_).held;
  }

 private:
  std::unique_ptr<ValueInterface> content_;
};

}  // namespace Common
