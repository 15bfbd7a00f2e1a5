#include "velkor/tavor/core/DeviceComposite.h"

namespace Core {

DeviceComposite::~DeviceComposite() {
  ResultList scratch;
  DeleteAssociations(scratch, true);
  while (!m_children.empty()) m_children.pop_front();
}

bool DeviceComposite::addChildImpl(Common::shared_ptr<Device> child) {
  m_children.push_back(child);
  return true;
}

DeviceIterator DeviceComposite::removeChildImpl(Common::shared_ptr<Device> child) {
  for (auto it = m_children.begin(); it != m_children.end(); ++it)
    if (it->get() == child.get()) return m_children.erase(it);
  return m_children.end();
}

}  // namespace Core
