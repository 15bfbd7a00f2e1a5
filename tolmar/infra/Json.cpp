#include "tolmar/infra/Json.h"

#include <cstdio>

namespace tolmar::json {

namespace {

const char kLegacyMessage[] = "Legacy Message";

template <typename X>
class ImpT : public UnknownElement::Imp {
 public:
  explicit ImpT(const X& value) : value_(value) {}
  std::unique_ptr<Imp> Clone() const override { return std::make_unique<ImpT<X>>(value_); }
  bool Compare(const Imp& other) const override {
    auto* same = dynamic_cast<const ImpT<X>*>(&other);
    return same != nullptr && same->value_ == value_;
  }
  void Accept(ConstVisitor& visitor) const override { visitor.Visit(value_); }
  void Accept(Visitor& visitor) override { visitor.Visit(value_); }
  X& value() { return value_; }
  const X& value() const { return value_; }

 private:
  X value_;
};

template <typename X>
struct HeldKind : ConstVisitor {
  const X* result = nullptr;
  void Visit(const Array& v) override { take(v); }
  void Visit(const Object& v) override { take(v); }
  void Visit(const Number& v) override { take(v); }
  void Visit(const Unsigned& v) override { take(v); }
  void Visit(const String& v) override { take(v); }
  void Visit(const Boolean& v) override { take(v); }
  void Visit(const Null& v) override { take(v); }
  template <typename Y>
  void take(const Y& v) {
    if constexpr (std::is_same_v<X, Y>) result = &v;
  }
};

}  // namespace

UnknownElement::UnknownElement() : imp_(std::make_unique<ImpT<Null>>(Null())) {}
UnknownElement::UnknownElement(const UnknownElement& other) : imp_(other.imp_->Clone()) {}
UnknownElement::UnknownElement(UnknownElement&& other) noexcept = default;
UnknownElement& UnknownElement::operator=(UnknownElement&& other) noexcept = default;
UnknownElement::UnknownElement(const Array& value) : imp_(std::make_unique<ImpT<Array>>(value)) {}
UnknownElement::UnknownElement(const Object& value) : imp_(std::make_unique<ImpT<Object>>(value)) {}
UnknownElement::UnknownElement(const Number& value) : imp_(std::make_unique<ImpT<Number>>(value)) {}
UnknownElement::UnknownElement(const Unsigned& value)
    : imp_(std::make_unique<ImpT<Unsigned>>(value)) {}
UnknownElement::UnknownElement(const String& value) : imp_(std::make_unique<ImpT<String>>(value)) {}
UnknownElement::UnknownElement(const Boolean& value)
    : imp_(std::make_unique<ImpT<Boolean>>(value)) {}
UnknownElement::UnknownElement(const Null& value) : imp_(std::make_unique<ImpT<Null>>(value)) {}
UnknownElement::UnknownElement(const char* text) : UnknownElement(String(text)) {}
UnknownElement::UnknownElement(const std::string& text) : UnknownElement(String(text)) {}
UnknownElement::UnknownElement(int value) : UnknownElement(Number(value)) {}
UnknownElement::UnknownElement(long value) : UnknownElement(Number(value)) {}
UnknownElement::UnknownElement(bool value) : UnknownElement(Boolean(value)) {}
UnknownElement::~UnknownElement() = default;

UnknownElement& UnknownElement::operator=(const UnknownElement& other) {
  if (this != &other) imp_ = other.imp_->Clone();
  return *this;
}

template <typename X>
X& UnknownElement::convertTo() {
  auto* held = dynamic_cast<ImpT<X>*>(imp_.get());
  if (held == nullptr) {
    imp_ = std::make_unique<ImpT<X>>(X());
    held = static_cast<ImpT<X>*>(imp_.get());
  }
  return held->value();
}

template <typename X>
const X* UnknownElement::get() const {
  HeldKind<X> probe;
  imp_->Accept(probe);
  return probe.result;
}

template const Array* UnknownElement::get<Array>() const;
template const Object* UnknownElement::get<Object>() const;
template const Number* UnknownElement::get<Number>() const;
template const Unsigned* UnknownElement::get<Unsigned>() const;
template const String* UnknownElement::get<String>() const;
template const Boolean* UnknownElement::get<Boolean>() const;
template const Null* UnknownElement::get<Null>() const;

UnknownElement::operator Array&() { return convertTo<Array>(); }
UnknownElement::operator Object&() { return convertTo<Object>(); }
UnknownElement::operator Number&() { return convertTo<Number>(); }
UnknownElement::operator Unsigned&() { return convertTo<Unsigned>(); }
UnknownElement::operator String&() { return convertTo<String>(); }
UnknownElement::operator Boolean&() { return convertTo<Boolean>(); }
UnknownElement::operator Null&() { return convertTo<Null>(); }

UnknownElement& UnknownElement::operator[](const std::string& name) {
  return convertTo<Object>()[name];
}

UnknownElement& UnknownElement::operator[](size_t index) { return convertTo<Array>()[index]; }

void UnknownElement::Accept(ConstVisitor& visitor) const {
  const Imp& imp = *imp_;
  imp.Accept(visitor);
}

void UnknownElement::Accept(Visitor& visitor) { imp_->Accept(visitor); }

bool UnknownElement::operator==(const UnknownElement& other) const {
  return imp_->Compare(*other.imp_);
}

bool UnknownElement::isArray() const { return get<Array>() != nullptr; }
bool UnknownElement::isObject() const { return get<Object>() != nullptr; }

Object& Object::operator=(const Object& other) {
  if (this == &other) return *this;
  Members copy = other.members_;
  for (const Member& member : copy) Insert(member);
  return *this;
}

Object::iterator Object::Find(const std::string& name) {
  for (auto it = members_.begin(); it != members_.end(); ++it) {
    if (it->name == name) return it;
  }
  return members_.end();
}

Object::const_iterator Object::Find(const std::string& name) const {
  for (auto it = members_.begin(); it != members_.end(); ++it) {
    if (it->name == name) return it;
  }
  return members_.end();
}

Object::iterator Object::Insert(const Member& member) { return Insert(member, members_.end()); }

Object::iterator Object::Insert(const Member& member, iterator position) {
  if (member.name != kLegacyMessage) {
    auto existing = Find(member.name);
    if (existing != members_.end()) {
      // A programming fault in a processor; kept off standard output, where
      // it would break a JSON document.
      std::fputs("\nObject member already exists\n", stderr);
      return existing;
    }
  }
  return members_.insert(position, member);
}

UnknownElement& Object::operator[](const std::string& name) {
  if (name != kLegacyMessage) {
    auto found = Find(name);
    if (found != members_.end()) return found->element;
  }
  members_.emplace_back(name, UnknownElement());
  return members_.back().element;
}

Array::iterator Array::Insert(const UnknownElement& element) {
  elements_.push_back(element);
  return elements_.end() - 1;
}

UnknownElement& Array::operator[](size_t index) {
  if (elements_.size() < index + 1) elements_.resize(index + 1);
  return elements_[index];
}

namespace {

struct TextVisitor : ConstVisitor {
  ElementText out;
  void Visit(const Array&) override { out = {"<Array>", 1}; }
  void Visit(const Object&) override { out = {"<Object>", 1}; }
  void Visit(const Number& v) override {
    char buf[32];
    if (v.DisplayFormat() == kSignedHex) {
      std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(v.Value() & 0xFFFFFFFFul));
    } else {
      std::snprintf(buf, sizeof buf, "%ld", v.Value());
    }
    out = {buf, 2};
  }
  void Visit(const Unsigned& v) override {
    char buf[64];
    if (v.DisplayFormat() == kUnsignedInteger) {
      std::snprintf(buf, sizeof buf, "%llu", v.Value());
    } else {
      std::snprintf(buf, sizeof buf, "%.2lf", static_cast<double>(v.Value()));
    }
    out = {buf, 2};
  }
  void Visit(const String& v) override { out = {v.Value(), 1}; }
  void Visit(const Boolean& v) override { out = {v.Value() ? "true" : "false", 1}; }
  void Visit(const Null&) override { out = {"<Null>", 1}; }
};

}  // namespace

ElementText toText(const UnknownElement& element) {
  TextVisitor visitor;
  element.Accept(visitor);
  return visitor.out;
}

}  // namespace tolmar::json
