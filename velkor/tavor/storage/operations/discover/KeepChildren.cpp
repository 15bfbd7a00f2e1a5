#include "velkor/tavor/storage/operations/discover/KeepChildren.h"

#include <vector>

namespace Operations {

void keepChildrenOfType(Core::Device& parent, const char* type) {
  std::vector<Common::shared_ptr<Core::Device>> kept;
  for (auto it = parent.beginChild(); it != parent.endChild(); ++it)
    if ((*it)->getValueFor("ATTR_NAME_TYPE") == type) kept.push_back(*it);
  // A copy carries every attribute of the child; receiving it matches the
  // child, which keeps its subtree and takes the same attributes back.
  for (const auto& child : kept) parent.receive(child->clone());
}

}  // namespace Operations
