// Helpers of the discovery tests: the command layer's predicate as far as
// discovery needs it, and handles written field by field.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "velkor/tavor/sys/Discovery.h"

namespace testsupport {

// The allow-list's kind for an allow-listed driver, refusal otherwise.
class AllowListPredicate : public Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate {
 public:
  bool CanDiscoverStorageAdapter(
      const Core::SysMod::HandleFields& fields,
      Interface::SysMod::Discovery::EnStorageAdapterType& type) const override {
    using Interface::SysMod::Discovery::StorageAdapterDriverWhiteList;
    auto it = StorageAdapterDriverWhiteList.find(fields[11]);
    if (it == StorageAdapterDriverWhiteList.end()) return false;
    type = it->second;
    return true;
  }
};

// A handle whose listed fields have the given texts, every other field empty.
inline std::string handle(const std::vector<std::pair<unsigned, std::string>>& set) {
  Core::SysMod::HandleFields fields;
  for (const auto& [index, value] : set) fields[index] = value;
  return Core::SysMod::toDeviceInfo(fields);
}

}  // namespace testsupport
