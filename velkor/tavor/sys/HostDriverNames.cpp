#include "velkor/tavor/sys/HostDriverNames.h"

#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/sys/FMItem.h"

namespace Core {
namespace SysMod {

namespace {
thread_local HostDriverNames* active = nullptr;
}

HostDriverNames::HostDriverNames() : outer_(active) { active = this; }

HostDriverNames::~HostDriverNames() { active = outer_; }

std::string hostDriverName(const std::string& hostPath) {
  const std::string path = hostPath + "/proc_name";
  if (active != nullptr) {
    auto known = active->names_.find(path);
    if (known != active->names_.end()) return known->second;
  }
  FMRegularFile file(path);
  const std::string name = file.isRegularFile() ? Common::Trim(file.ReadLine()) : std::string();
  if (active != nullptr) active->names_[path] = name;
  return name;
}

}  // namespace SysMod
}  // namespace Core
