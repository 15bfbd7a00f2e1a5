// Filters decide whether an operation is available on a device; a refusing
// verdict carries its reasons as attributes.
#pragma once

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Attributes.h"

namespace Core {

class Device;

class FilterReturn : public AttributePublisher, public AttributeSource {
 public:
  explicit FilterReturn(bool available = true) : available_(available) {}
  bool isAvailable() const { return available_; }
  void setAvailable(bool available) { available_ = available; }
  // Refuses with this reason: the verdict becomes unavailable first, then
  // ATTR_NAME_UNAVAILABLE_REASON holds the text (empty for a null one),
  // replacing an earlier reason; other attributes stay.
  FilterReturn& operator=(const char* reason);
  FilterReturn& operator=(const FilterReturn&) = default;
  FilterReturn(const FilterReturn&) = default;

 private:
  bool available_;
};

class Filter {
 public:
  virtual ~Filter() = default;
  virtual FilterReturn applyImpl(Common::shared_ptr<Device> device) const = 0;
};

// Allows every operation on every device.
class NullFilter : public Filter {
 public:
  FilterReturn applyImpl(Common::shared_ptr<Device>) const override { return FilterReturn(true); }
};

}  // namespace Core
