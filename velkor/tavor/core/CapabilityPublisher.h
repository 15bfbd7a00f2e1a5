// The mark of an operation that publishes capabilities: a base with nothing
// but a virtual destructor. Nothing in the library asks for it; the
// operations that carry it are the ones whose construction says so.
#pragma once

namespace Core {

class CapabilityPublisher {
 public:
  virtual ~CapabilityPublisher() = default;
};

}  // namespace Core
