#include "velkor/tavor/core/Device.h"

#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/core/DeviceEventPublisher.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/core/OperationContext.h"
#include "velkor/tavor/core/TreeStatics.h"
#include "velkor/tavor/core/VisitorDevice.h"

namespace Core {

namespace DeviceNames = Interface::TAVORMod::Device;

// Class-wide objects, in the order of their creation.
Common::shared_ptr<OperationContext> DefaultOperationContext(new OperationContext(1));
Common::shared_ptr<DeviceEventPublisher> OnBeforeReenumerateEventPublisher(
    new DeviceEventPublisher);
Common::shared_ptr<PlainMutex> Device::reenumMutex(new PlainMutex);

bool Device::ReenumeratePredicate::canPerformAssociateFor(Common::shared_ptr<Device>,
                                                          const std::string&) const {
  return true;
}
bool Device::ReenumeratePredicate::canPerformDiscoverFor(Common::shared_ptr<Device>,
                                                         const std::string&) const {
  return true;
}
bool Device::ReenumeratePredicate::canPerformReadFor(Common::shared_ptr<Device>,
                                                     const std::string&) const {
  return true;
}
bool Device::ReenumeratePredicate::canReenumerateChildrenFor(Common::shared_ptr<Device>,
                                                             bool) const {
  return true;
}
bool Device::ReenumeratePredicate::deferWriteOperationRegistration() const { return false; }
bool Device::ReenumeratePredicate::canRegisterWriteOperationsFor(Common::shared_ptr<Device>,
                                                                 const std::string&) const {
  return true;
}
bool Device::ReenumeratePredicate::canRemoveStaleChildrenFor(Common::shared_ptr<Device>) const {
  return true;
}

Device::Device() : m_pMutex(new RecursiveMutex) {}

Device::Device(const Device& other)
    : AttributePublisher(other),
      AttributeSource(other),
      DeviceSubscriber(other),
      DeviceAssociationSubscriber(other),
      OperationSource(other),
      m_pMutex(new RecursiveMutex),
      m_bShareParentMutex(other.m_bShareParentMutex) {}

Device::~Device() {
  ResultList scratch;
  DeleteAssociations(scratch, false);
  ClearUnavailableOperationReasons();
}

bool Device::isValid() const {
  Lock hold(*this);
  return !m_bDeleted;
}

bool Device::hasParent() const {
  Lock hold(*this);
  return m_pParent != nullptr;
}

Common::shared_ptr<Device> Device::pParent() const {
  Lock hold(*this);
  if (!m_pParent) return Common::shared_ptr<Device>();
  return m_pParent->getDevicePtr();
}

DeviceIterator Device::beginChild() const { return DeviceIterator(); }
DeviceIterator Device::endChild() const { return DeviceIterator(); }

void Device::Accept(VisitorDevice& visitor) {
  Lock hold(*this);
  for (auto it = beginChild(); it != endChild(); ++it) (*it)->Accept(visitor);
  visitor.visit(*this);
}

bool Device::hasChild(Common::shared_ptr<Device> device) const {
  Lock hold(*this);
  return findDevice(beginChild(), endChild(), device) != endChild();
}

std::string Device::toString() const {
  Lock hold(*this);
  return toStringImpl();
}

bool Device::operator==(const Device&) const {
  Lock hold(*this);
  return true;
}

Common::shared_ptr<Device> Device::getDevicePtr() const {
  Lock hold(*this);
  if (!m_pParent) return Common::shared_ptr<Device>();
  for (auto it = m_pParent->beginChild(); it != m_pParent->endChild(); ++it)
    if (it->get() == this) return *it;
  return Common::shared_ptr<Device>();
}

bool Device::isDeletable() const { return true; }

void Device::UpdateWith(Common::shared_ptr<Device>) {}

bool Device::addChildImpl(Common::shared_ptr<Device>) { return false; }

DeviceIterator Device::removeChildImpl(Common::shared_ptr<Device>) { return DeviceIterator(); }

DeviceIterator Device::findDevice(DeviceIterator begin, DeviceIterator end,
                                  Common::shared_ptr<Device> device) {
  for (auto it = begin; it != end; ++it)
    if (*device == **it) return it;
  return end;
}

bool Device::receive(Common::shared_ptr<Device> device) {
  Lock hold(*this);
  auto existing = findDevice(beginChild(), endChild(), device);
  if (existing == endChild()) {
    if (device->m_bShareParentMutex && device->m_pMutex.get() != m_pMutex.get())
      device->m_pMutex = m_pMutex;
    device->m_bDeleted = false;
    const bool added = addChildImpl(device);
    device->m_pParent = this;
    device->Receive(Attribute(DeviceNames::ATTR_NAME_UNIQUE_ID, AttributeValue(device->toString())));
    return added;
  }
  Common::shared_ptr<Device> known = *existing;
  Lock holdKnown(*known);
  known->m_bDeleted = false;
  known->UpdateWith(device);
  known->AttributeSource::Receive(static_cast<const AttributeSource&>(*device));
  known->Receive(Attribute(DeviceNames::ATTR_NAME_UNIQUE_ID, AttributeValue(known->toString())));
  return false;
}

DeviceIterator Device::clear(Common::shared_ptr<Device> device) {
  Lock hold(*this);
  Lock holdChild(*device);
  ClearChildrenFor(device);
  device->m_pParent = nullptr;
  return removeChildImpl(device);
}

void Device::ClearChildrenFor(Common::shared_ptr<Device> device) {
  Lock hold(*device);
  for (auto it = device->beginChild(); it != device->endChild();) {
    Common::shared_ptr<Device> child = *it;
    child->m_bDeleted = true;
    it = device->clear(child);
  }
}

Common::shared_ptr<Device> Device::clone() const {
  Lock hold(*this);
  Common::shared_ptr<Device> copy = cloneImpl();
  if (!copy) return copy;
  copy->m_pParent = nullptr;
  copy->m_associations.clear();
  for (auto it = copy->beginChild(); it != copy->endChild();) it = copy->removeChildImpl(*it);
  for (auto it = beginChild(); it != endChild(); ++it) {
    Common::shared_ptr<Device> child = (*it)->clone();
    if (child) {
      child->m_pParent = copy.get();
      if (child->m_bShareParentMutex) child->m_pMutex = copy->m_pMutex;
    }
    copy->addChildImpl(child);
  }
  return copy;
}

// Associations.

AssociationIterator Device::beginAssociation() const {
  Lock hold(*this);
  return m_associations.begin();
}

AssociationIterator Device::endAssociation() const {
  Lock hold(*this);
  return m_associations.end();
}

bool Device::hasAssociation(const std::string& name) const {
  Lock hold(*this);
  for (const auto& a : m_associations)
    if (a->name() == name) return true;
  return false;
}

Common::shared_ptr<DeviceAssociation> Device::getAssociation(const std::string& name) const {
  Lock hold(*this);
  for (const auto& a : m_associations)
    if (a->name() == name) return a;
  return Common::shared_ptr<DeviceAssociation>();
}

void Device::removeAssociation(const std::string& name) {
  Lock hold(*this);
  if (hasAssociation(name)) clear(getAssociation(name));
}

bool Device::receive(Common::shared_ptr<DeviceAssociation> association) {
  Lock hold(*this);
  if (hasAssociation(association->name())) clear(getAssociation(association->name()));
  if (association->beginDevice() == association->endDevice()) return false;
  m_associations.push_back(association);
  return true;
}

AssociationIterator Device::clear(Common::shared_ptr<DeviceAssociation> association) {
  Lock hold(*this);
  for (auto it = m_associations.begin(); it != m_associations.end(); ++it)
    if (it->get() == association.get()) return m_associations.erase(it);
  return m_associations.end();
}

void Device::DeleteAssociations(ResultList& results, bool recursive) {
  Lock hold(*this);
  for (auto it = beginAssociation(); it != endAssociation();) it = clear(*it);
  if (recursive)
    for (auto it = beginChild(); it != endChild(); ++it) (*it)->DeleteAssociations(results, true);
}

}  // namespace Core
