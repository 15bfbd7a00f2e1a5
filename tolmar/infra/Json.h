// The element model every result is built in before a writer prints it:
// objects with named members (in insertion order), arrays, signed and
// unsigned numbers, strings, booleans and null. Elements own their content;
// copying copies the whole subtree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tolmar::json {

class Array;
class Object;
class Null;
template <typename T>
class TrivialType_T;
using Number = TrivialType_T<long>;
using Unsigned = TrivialType_T<unsigned long long>;
using String = TrivialType_T<std::string>;
using Boolean = TrivialType_T<bool>;

// Display formats.
inline constexpr int32_t kSignedHex = 1;        // signed numbers shown as 0x%X
inline constexpr int32_t kUnsignedInteger = 2;  // unsigned numbers shown as integers
inline constexpr int32_t kStringWrapped = 1;    // strings wrapped at 48 characters

class ConstVisitor {
 public:
  virtual ~ConstVisitor() = default;
  virtual void Visit(const Array& value) = 0;
  virtual void Visit(const Object& value) = 0;
  virtual void Visit(const Number& value) = 0;
  virtual void Visit(const Unsigned& value) = 0;
  virtual void Visit(const String& value) = 0;
  virtual void Visit(const Boolean& value) = 0;
  virtual void Visit(const Null& value) = 0;
};

class Visitor {
 public:
  virtual ~Visitor() = default;
  virtual void Visit(Array& value) = 0;
  virtual void Visit(Object& value) = 0;
  virtual void Visit(Number& value) = 0;
  virtual void Visit(Unsigned& value) = 0;
  virtual void Visit(String& value) = 0;
  virtual void Visit(Boolean& value) = 0;
  virtual void Visit(Null& value) = 0;
};

class Null {
 public:
  bool operator==(const Null&) const { return true; }
};

template <typename T>
class TrivialType_T {
 public:
  TrivialType_T(const T& value = T(), int32_t displayFormat = 0)
      : value_(value), displayFormat_(displayFormat) {}
  const T& Value() const { return value_; }
  T& Value() { return value_; }
  int32_t DisplayFormat() const { return displayFormat_; }
  // Display formats are presentation only: equal values are equal.
  bool operator==(const TrivialType_T& other) const { return value_ == other.value_; }

 private:
  T value_;
  int32_t displayFormat_;
};

class UnknownElement {
 public:
  UnknownElement();
  UnknownElement(const UnknownElement& other);
  // Moves (a temporary, or the containers growing) take the value without
  // copying it; what was moved from is only destroyed or assigned again.
  UnknownElement(UnknownElement&& other) noexcept;
  UnknownElement(const Array& value);
  UnknownElement(const Object& value);
  UnknownElement(const Number& value);
  UnknownElement(const Unsigned& value);
  UnknownElement(const String& value);
  UnknownElement(const Boolean& value);
  UnknownElement(const Null& value);
  // Conveniences for plain values (display format 0).
  UnknownElement(const char* text);
  UnknownElement(const std::string& text);
  UnknownElement(int value);
  UnknownElement(long value);
  UnknownElement(bool value);
  ~UnknownElement();

  UnknownElement& operator=(const UnknownElement& other);
  UnknownElement& operator=(UnknownElement&& other) noexcept;

  // Non-const conversions: an element of another kind first becomes the
  // default value of the requested kind.
  operator Array&();
  operator Object&();
  operator Number&();
  operator Unsigned&();
  operator String&();
  operator Boolean&();
  operator Null&();
  Array& asArray() { return *this; }
  Object& asObject() { return *this; }

  UnknownElement& operator[](const std::string& name);
  UnknownElement& operator[](size_t index);

  void Accept(ConstVisitor& visitor) const;
  void Accept(Visitor& visitor);

  bool operator==(const UnknownElement& other) const;
  bool operator!=(const UnknownElement& other) const { return !(*this == other); }

  bool isArray() const;
  bool isObject() const;
  // Typed read access; null when the element holds another kind.
  template <typename X>
  const X* get() const;

  class Imp;

 private:
  template <typename X>
  X& convertTo();

  std::unique_ptr<Imp> imp_;
};

class Object {
 public:
  struct Member {
    Member(const std::string& name = std::string(), const UnknownElement& element = {})
        : name(name), element(element) {}
    bool operator==(const Member& other) const {
      return name == other.name && element == other.element;
    }
    bool operator!=(const Member& other) const { return !(*this == other); }
    std::string name;
    UnknownElement element;
  };
  using Members = std::vector<Member>;
  using iterator = Members::iterator;
  using const_iterator = Members::const_iterator;

  Object() = default;
  Object(const Object& other) = default;
  // Inserts a copy of each of the other's members at the end; names already
  // present are refused.
  Object& operator=(const Object& other);

  iterator Begin() { return members_.begin(); }
  iterator End() { return members_.end(); }
  const_iterator Begin() const { return members_.begin(); }
  const_iterator End() const { return members_.end(); }
  bool Empty() const { return members_.empty(); }
  size_t Size() const { return members_.size(); }

  iterator Find(const std::string& name);
  const_iterator Find(const std::string& name) const;
  // Adds the member at the position (the end by default) and returns it; a
  // member whose name is present already is refused and the existing one is
  // returned. "Legacy Message" members may repeat.
  iterator Insert(const Member& member);
  iterator Insert(const Member& member, iterator position);
  // The member's element, appended as null when absent. "Legacy Message"
  // always appends a new member.
  UnknownElement& operator[](const std::string& name);
  void Clear() { members_.clear(); }
  bool operator==(const Object& other) const { return members_ == other.members_; }

 private:
  Members members_;
};

class Array {
 public:
  using Elements = std::vector<UnknownElement>;
  using iterator = Elements::iterator;
  using const_iterator = Elements::const_iterator;

  iterator Begin() { return elements_.begin(); }
  iterator End() { return elements_.end(); }
  const_iterator Begin() const { return elements_.begin(); }
  const_iterator End() const { return elements_.end(); }
  uint32_t Size() const { return static_cast<uint32_t>(elements_.size()); }
  bool Empty() const { return elements_.empty(); }
  iterator Insert(const UnknownElement& element);
  // The element at the index; the array first grows with null elements.
  UnknownElement& operator[](size_t index);
  void Clear() { elements_.clear(); }
  bool operator==(const Array& other) const { return elements_ == other.elements_; }

 private:
  Elements elements_;
};

// Text of an element for the text writer and tables, and its alignment
// kind (1 left, 2 right for numbers).
struct ElementText {
  std::string text;
  int32_t kind = 0;
};
ElementText toText(const UnknownElement& element);

class UnknownElement::Imp {
 public:
  virtual ~Imp() = default;
  virtual std::unique_ptr<Imp> Clone() const = 0;
  virtual bool Compare(const Imp& other) const = 0;
  virtual void Accept(ConstVisitor& visitor) const = 0;
  virtual void Accept(Visitor& visitor) = 0;
};

}  // namespace tolmar::json
