// Gives a class hierarchy a copy made through its most derived class:
// cloneImpl() copy-constructs a new Derived from this object and hands it over
// in a new Ptr (with its own count).
#pragma once

namespace Common {

template <class Base, class Ptr, class Derived>
class CloneableInherit : public Base {
 public:
  using Base::Base;

  virtual Ptr cloneImpl() const { return Ptr(new Derived(static_cast<const Derived&>(*this))); }
};

}  // namespace Common
