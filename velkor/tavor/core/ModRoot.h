// The root of the device tree: one per process, handed out by
// Core::DeviceFactory::pRoot. Operations that act on the whole system are
// registered on its type, ATTR_VALUE_TYPE_MOD_ROOT.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/common/Cloneable.h"
#include "velkor/tavor/core/DeviceComposite.h"
#include "velkor/tavor/core/OperationRegistry.h"

namespace Schema {

class ModRoot;

// Implemented by every operation that runs on the root.
class VisitorModRoot {
 public:
  virtual ~VisitorModRoot() = default;
  virtual Core::OperationReturn visit(ModRoot& root) = 0;
};

class ModRoot
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, ModRoot>,
      public Core::DeviceOperationRegistry<ModRoot> {
 public:
  // Named "MR:" and the number of roots built before it; publishes its
  // type, unique id and the module version.
  ModRoot();
  // The same name and device content; publishes nothing.
  ModRoot(const ModRoot& other);
  ModRoot& operator=(const ModRoot&) = delete;
  ~ModRoot() override;

  // Same class and same name.
  bool operator==(const Core::Device& other) const override;
  // A handle sharing the root's own count: the root has no parent to hold
  // it, and is destroyed with the last handle.
  Common::shared_ptr<Core::Device> getDevicePtr() const override;
  Common::shared_ptr<Core::Device> cloneImpl() const override;
  Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;

  // Re-enumerates the whole tree and returns its readable text: servers,
  // controllers and host bus adapters with their attributes, operations and
  // associations. The text is shared by all calls; each call replaces it.
  const std::string& DumpOperations();
  // The pieces of the dump: a block per server, per controller, a device
  // with its descendants, and a device's operations.
  std::string DumpServer(const Core::DeviceList& servers, const std::string& text);
  std::string DumpListItems(const Core::DeviceList& controllers, const std::string& text);
  std::string PrintAttributes(Common::shared_ptr<Core::Device> device, const std::string& name,
                              const std::string& slot, std::string kind);
  std::string DumpOperationsAvailAndNot(Common::shared_ptr<Core::Device> device,
                                        const std::string& heading);

 protected:
  std::string toStringImpl() const override { return name_; }

 private:
  std::string name_;
  ModRoot* self_;
  uint64_t* counter_;
  mutable bool handedOut_ = false;
};

// The readable forms of the dump. readableText: "_" becomes a blank, the
// first character upper case, a character after a blank kept, every other
// lower case, cut at the first character that is not printable.
std::string readableText(const std::string& text);
// The value escaped for markup; an enumerated value of the attribute
// ("ATTR_VALUE_<stem>_...") in readable words, any other value as stored.
void TranslateAttribute(const std::string& name, const std::string& value, std::string& readableName,
                        std::string& readableValue);
void TranslateOperation(const std::string& name, std::string& readable);
void TranslateAssociation(const std::string& name, std::string& readable);
// Replaces every non-overlapping occurrence, left to right; replaced text
// is not searched again. An empty search text changes nothing.
void NSPReplace(std::string& text, const std::string& search, const std::string& replacement);

}  // namespace Schema

namespace Core {

class DeviceFactory {
 public:
  virtual ~DeviceFactory() = default;
  // The process-wide root, built and refreshed on the first call. The first
  // call must not race with another.
  virtual Common::shared_ptr<Device> pRoot() const;
};

}  // namespace Core
