// The node of the device tree. A device carries attributes, the operations
// that may be performed on it, the reasons why others may not, its
// associations with other devices and a link to its parent. Devices are
// owned through shared pointers; only the parent link is a plain pointer.
// One recursive mutex, shared with the tree's root, guards a whole tree.
#pragma once

#include <string>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Attributes.h"
#include "velkor/tavor/core/Lists.h"
#include "velkor/tavor/core/OperationReturn.h"
#include "velkor/tavor/core/Sync.h"

namespace Core {

class Device;
class DeviceAssociation;
class DeviceOperation;
class DeviceEventSubscriber;
class OperationContext;
class VisitorDevice;

using DeviceList = List<Common::shared_ptr<Device>>;
using DeviceIterator = DeviceList::iterator;
using OperationList = List<Common::shared_ptr<DeviceOperation>>;
using OperationIterator = OperationList::iterator;
using AssociationList = List<Common::shared_ptr<DeviceAssociation>>;
using AssociationIterator = AssociationList::iterator;
using ReasonList = List<Common::shared_ptr<AttributeSource>>;
using ReasonIterator = ReasonList::iterator;
using ResultList = List<OperationReturn>;

// Takes devices: a parent its children, an association its members.
class DeviceSubscriber {
 public:
  virtual ~DeviceSubscriber() = default;
  virtual bool receive(Common::shared_ptr<Device> device) = 0;
  virtual DeviceIterator clear(Common::shared_ptr<Device> device) = 0;
};

class DeviceAssociationSubscriber {
 public:
  virtual ~DeviceAssociationSubscriber() = default;
  virtual bool receive(Common::shared_ptr<DeviceAssociation> association) = 0;
  virtual AssociationIterator clear(Common::shared_ptr<DeviceAssociation> association) = 0;
};

class OperationSource {
 public:
  virtual OperationIterator beginOperation() = 0;
  virtual OperationIterator endOperation() = 0;
  virtual bool hasOperation(const std::string& name) = 0;
  virtual Common::shared_ptr<DeviceOperation> getOperation(const std::string& name) = 0;
  virtual ~OperationSource() = default;
  // The device class's dispatch to the visitor's visit for that class.
  virtual OperationReturn performImpl(VisitorDevice& visitor) = 0;
};

class Device : public AttributePublisher,
               public AttributeSource,
               public DeviceSubscriber,
               public DeviceAssociationSubscriber,
               public OperationSource {
 public:
  // The hooks by which a caller steers a re-enumeration and the
  // registration of write operations. This class allows every step.
  class ReenumeratePredicate {
   public:
    virtual ~ReenumeratePredicate() = default;
    virtual bool canPerformAssociateFor(Common::shared_ptr<Device> device,
                                        const std::string& operation) const;
    virtual bool canPerformDiscoverFor(Common::shared_ptr<Device> device,
                                       const std::string& operation) const;
    virtual bool canPerformReadFor(Common::shared_ptr<Device> device,
                                   const std::string& operation) const;
    virtual bool canReenumerateChildrenFor(Common::shared_ptr<Device> device, bool flag) const;
    virtual bool deferWriteOperationRegistration() const;
    virtual bool canRegisterWriteOperationsFor(Common::shared_ptr<Device> device,
                                               const std::string& operation) const;
    virtual bool canRemoveStaleChildrenFor(Common::shared_ptr<Device> device) const;
  };

  // Serialises re-enumerations; always taken before a tree's mutex.
  static Common::shared_ptr<PlainMutex> reenumMutex;

  Device();
  // Copies the attributes and the mutex-sharing flag only.
  Device(const Device& other);
  Device& operator=(const Device&) = delete;
  ~Device() override = 0;

  // A copy of the whole subtree, without parent and associations.
  Common::shared_ptr<Device> clone() const;

  // State queries.
  virtual bool isValid() const;
  virtual bool hasParent() const;
  virtual Common::shared_ptr<Device> pParent() const;
  virtual DeviceIterator beginChild() const;
  virtual DeviceIterator endChild() const;

  // Visits every child's subtree, then this device (post-order).
  virtual void Accept(VisitorDevice& visitor);
  // Whether a child equal to the device is present (equality, not identity).
  virtual bool hasChild(Common::shared_ptr<Device> device) const;
  virtual std::string toString() const;
  virtual bool operator==(const Device& other) const;
  // The shared pointer through which the tree holds this device; empty
  // for a device without a parent.
  virtual Common::shared_ptr<Device> getDevicePtr() const;

  // Records of operations that their filters refused.
  virtual ReasonIterator beginUnavailableOperationReason();
  virtual ReasonIterator endUnavailableOperationReason();
  virtual bool hasUnavailableOperationReason(const std::string& name);
  virtual Common::shared_ptr<AttributeSource> getUnavailableOperationReason(const std::string& name);
  void ClearUnavailableOperationReasons();

  // The operations that may be performed on the device.
  OperationIterator beginOperation() override;
  OperationIterator endOperation() override;
  bool hasOperation(const std::string& name) override;
  Common::shared_ptr<DeviceOperation> getOperation(const std::string& name) override;

  // Associations.
  virtual AssociationIterator beginAssociation() const;
  virtual AssociationIterator endAssociation() const;
  virtual bool hasAssociation(const std::string& name) const;
  Common::shared_ptr<DeviceAssociation> getAssociation(const std::string& name) const;
  void removeAssociation(const std::string& name);
  void DeleteAssociations(ResultList& results, bool recursive);

  // Performs the operation on this device under the tree's lock; the
  // operation's arguments are cleared afterwards. A device that is marked
  // deleted or has no place in a tree answers "ATTR_VALUE_STATUS_DEVICE_DELETED"
  // without visiting.
  virtual OperationReturn perform(Common::shared_ptr<DeviceOperation> operation);
  virtual ResultList Refresh();
  virtual void RefreshOperations();
  virtual ResultList Reset();
  virtual ResultList Reenumerate(const ReenumeratePredicate& predicate);
  // Takes over, from a newly discovered copy of this device, what its
  // attributes do not carry.
  virtual void UpdateWith(Common::shared_ptr<Device> discovered);
  virtual ResultList DoReenumerate(const ReenumeratePredicate& predicate);

  // A device found by discovery: added as a new child, or merged into the
  // equal child already present (which keeps its identity).
  bool receive(Common::shared_ptr<Device> device) override;
  // Takes the child and its whole subtree out of this device.
  DeviceIterator clear(Common::shared_ptr<Device> device) override;
  // Replaces the association of the same name; one without members is
  // not kept.
  bool receive(Common::shared_ptr<DeviceAssociation> association) override;
  AssociationIterator clear(Common::shared_ptr<DeviceAssociation> association) override;

  virtual bool isDeletable() const;
  // The mutex that guards this device (shared by a whole tree).
  const RecursiveMutex* mutex() const { return m_pMutex.get(); }

  static DeviceIterator findDevice(DeviceIterator begin, DeviceIterator end,
                                   Common::shared_ptr<Device> device);
  void ClearChildrenFor(Common::shared_ptr<Device> device);

  // Write operations.
  void RegisterWriteOperations(ResultList& results, const ReenumeratePredicate& predicate);
  void RefreshWriteOperations();

  // Re-enumeration walks.
  void ReenumerateChildrenFor(Common::shared_ptr<Device> device,
                              const ReenumeratePredicate& predicate,
                              Common::shared_ptr<OperationContext> context, ResultList& results);
  void BottomUpReenumerateFor(Common::shared_ptr<Device> device,
                              const ReenumeratePredicate& predicate,
                              Common::shared_ptr<OperationContext> context, ResultList& results);
  void RegisterWriteOperationsFor(Common::shared_ptr<Device> device,
                                  const ReenumeratePredicate& predicate, ResultList& results);
  void DeleteAssociationsFor(Common::shared_ptr<Device> device,
                             const ReenumeratePredicate& predicate, ResultList& results);
  void CreateAssociations(ResultList& results, const ReenumeratePredicate& predicate);
  void CreateAssociationsFor(Common::shared_ptr<Device> device,
                             const ReenumeratePredicate& predicate, ResultList& results);
  void OnBeforeReenumerate();
  // Activates a deferred registration: appends the one shared instance of
  // the operation to the type's list, unless the pair was never registered,
  // the type is unknown or the list holds that operation already.
  static void RegisterOperation(const std::string& type, const std::string& operation);
  static bool AddDeviceEventSubscriber(const std::string& eventType,
                                       Common::shared_ptr<DeviceEventSubscriber> subscriber);

 protected:
  virtual std::string toStringImpl() const = 0;
  virtual Common::shared_ptr<Device> cloneImpl() const = 0;
  virtual bool addChildImpl(Common::shared_ptr<Device> child);
  virtual DeviceIterator removeChildImpl(Common::shared_ptr<Device> child);

  // The scoped lock of the device's mutex.
  class Lock {
   public:
    explicit Lock(const Device& device) : mutex_(device.m_pMutex.get()) { mutex_->Lock(); }
    ~Lock() { mutex_->Unlock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    RecursiveMutex* mutex_;
  };

 private:
  // Appends a reason record: the verdict's attributes with the operation's
  // name added.
  void addUnavailableReason(AttributeSource& verdict, const std::string& operation);

  Common::shared_ptr<RecursiveMutex> m_pMutex;
  bool m_bShareParentMutex = true;
  Device* m_pParent = nullptr;
  mutable OperationList m_operations;
  bool m_bWriteOperationsPending = false;
  mutable AssociationList m_associations;
  mutable ReasonList m_unavailableOperationReasons;
  bool m_bDeleted = false;
};

}  // namespace Core
