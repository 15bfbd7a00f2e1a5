#include "velkor/tavor/core/ModRoot.h"

#include <cstdio>

#include "velkor/tavor/core/Module.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/core/VisitorDevice.h"

namespace Names = Interface::TAVORMod;

// The one maker of handles that share a root's own count.
namespace Schema::detail {
struct RootHandleTag {};
}  // namespace Schema::detail

template <>
class Common::shared_ptr<Schema::detail::RootHandleTag> {
 public:
  static Common::shared_ptr<Core::Device> share(Core::Device* device, uint64_t* count) {
    return Common::shared_ptr<Core::Device>(device, count);
  }
};

namespace Schema {

namespace {

unsigned nextInstance() {
  static unsigned instance = 0;
  return instance++;
}

std::string decimal(unsigned value) {
  char text[16] = {};
  std::snprintf(text, sizeof text, "%u", value);
  return text;
}

std::string versionText() {
  return decimal(Names::VersionMajor() & 0xFFu) + "." + decimal(Names::VersionMinor() & 0xFFu) + "." +
         decimal(Names::VersionBuild() & 0xFFu) + "." + decimal(Names::VersionInternal() & 0xFFu) + " " +
         Names::BuildDate();
}

void publish(Core::Device& device, const char* name, const std::string& value) {
  device.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

}  // namespace

ModRoot::ModRoot() : name_("MR:" + decimal(nextInstance())), self_(this), counter_(new uint64_t(0)) {
  try {
    publish(*this, Names::Device::ATTR_NAME_TYPE, Names::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
    publish(*this, Names::Device::ATTR_NAME_UNIQUE_ID, name_);
    publish(*this, Names::ModRoot::ATTR_NAME_TAVORMOD_VERSION, versionText());
  } catch (...) {
    // The destructor does not run for a root that was not built.
    delete counter_;
    throw;
  }
}

ModRoot::ModRoot(const ModRoot& other)
    : CloneableInherit(other),
      Core::DeviceOperationRegistry<ModRoot>(other),
      name_(other.name_),
      self_(this),
      counter_(new uint64_t(0)) {}

ModRoot::~ModRoot() {
  // The last handle frees the count after this destructor; a root that was
  // never handed out frees it here.
  if (!handedOut_) delete counter_;
}

bool ModRoot::operator==(const Core::Device& other) const {
  const auto* root = dynamic_cast<const ModRoot*>(&other);
  return root != nullptr && root->name_ == name_;
}

Common::shared_ptr<Core::Device> ModRoot::getDevicePtr() const {
  handedOut_ = true;
  return Common::shared_ptr<detail::RootHandleTag>::share(self_, counter_);
}

Common::shared_ptr<Core::Device> ModRoot::cloneImpl() const {
  ModRoot* copy = new ModRoot(*this);
  return copy->getDevicePtr();
}

Core::OperationReturn ModRoot::performImpl(Core::VisitorDevice& visitor) {
  if (auto* typed = dynamic_cast<VisitorModRoot*>(&visitor)) return typed->visit(*this);
  return Core::OperationReturn(Names::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
}

}  // namespace Schema

namespace Core {

Common::shared_ptr<Device> DeviceFactory::pRoot() const {
  static Common::shared_ptr<Device> s_pRoot;
  if (!s_pRoot) {
    Common::shared_ptr<Device> root = (new Schema::ModRoot)->getDevicePtr();
    s_pRoot = root;
    s_pRoot->Refresh();
  }
  return s_pRoot;
}

}  // namespace Core
