// Writes a device and its whole subtree as an XML-like debug text: each
// device with its attributes, operations and their capability trees,
// unavailable-operation reasons, associations and children. Nothing is
// escaped or indented.
#pragma once

#include <string>

#include "velkor/tavor/common/OutputStream.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/VisitorDevice.h"

namespace Core {
class Capability;
}

class VisitorDebugXML : public Core::VisitorDevice {
 public:
  // The stream is shared with the caller.
  explicit VisitorDebugXML(Common::shared_ptr<Common::OutputStream> output) : out_(output) {}
  Core::OperationReturn visit(Core::Device& device) override;
  void visit(const Common::shared_ptr<Core::Capability>& capability);

 private:
  void write(const std::string& text) { *out_ << text; }

  Common::shared_ptr<Common::OutputStream> out_;
};
