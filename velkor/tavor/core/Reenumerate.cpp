// Re-enumeration: the tree below a device is brought up to date by its
// discover, read and association operations; stale children leave the tree
// and write operations are registered.
#include <cstdio>

#include "velkor/tavor/common/Timer.h"
#include "velkor/tavor/core/DebugXMLFile.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/DeviceEventPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/core/Module.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/core/OperationContext.h"
#include "velkor/tavor/core/OperationRegistry.h"
#include "velkor/tavor/core/Trace.h"
#include "velkor/tavor/core/TreeStatics.h"

namespace Core {

namespace Names = Interface::TAVORMod;
namespace Result = Interface::TAVORMod::OperationReturn;

namespace {

const OperationRegistry::Operations& noOperations() {
  static const OperationRegistry::Operations none;
  return none;
}

OperationRegistry::Operations registeredOf(Device& device) {
  auto* registry = dynamic_cast<OperationRegistry*>(&device);
  if (!registry) return noOperations();
  OperationRegistry::Operations copy;
  for (auto it = registry->beginRegisteredOperation(); it != registry->endRegisteredOperation(); ++it)
    copy.push_back(*it);
  return copy;
}

bool runsTopDown(const DeviceOperation& operation) { return (operation.typeModifier() & 3u) != 0; }
bool runsBottomUp(const DeviceOperation& operation) { return (operation.typeModifier() & 8u) != 0; }

std::string versionNumber(unsigned value) {
  char text[21] = {};
  std::snprintf(text, sizeof text, "%u", value & 0xFFu);
  return text;
}

DeviceList childrenOf(const Device& device) {
  DeviceList children;
  for (auto it = device.beginChild(); it != device.endChild(); ++it) children.push_back(*it);
  return children;
}

std::string seconds(double elapsed) {
  char text[153] = {};
  std::snprintf(text, sizeof text, "%f", elapsed);
  return text;
}

class RefreshPredicate : public Device::ReenumeratePredicate {
 public:
  bool canPerformDiscoverFor(Common::shared_ptr<Device>, const std::string&) const override {
    return false;
  }
  bool canReenumerateChildrenFor(Common::shared_ptr<Device>, bool) const override { return false; }
  bool canRemoveStaleChildrenFor(Common::shared_ptr<Device>) const override { return false; }
};

class ResetPredicate : public Device::ReenumeratePredicate {
 public:
  bool canPerformAssociateFor(Common::shared_ptr<Device>, const std::string&) const override {
    return false;
  }
  bool canPerformDiscoverFor(Common::shared_ptr<Device>, const std::string&) const override {
    return false;
  }
  bool canPerformReadFor(Common::shared_ptr<Device>, const std::string&) const override {
    return false;
  }
  bool canRegisterWriteOperationsFor(Common::shared_ptr<Device>,
                                     const std::string&) const override {
    return false;
  }
};

}  // namespace

ResultList Device::Refresh() { return Reenumerate(RefreshPredicate()); }

ResultList Device::Reset() { return Reenumerate(ResetPredicate()); }

void Device::OnBeforeReenumerate() { OnBeforeReenumerateEventPublisher->Notify(getDevicePtr()); }

bool Device::AddDeviceEventSubscriber(const std::string& eventType,
                                      Common::shared_ptr<DeviceEventSubscriber> subscriber) {
  if (eventType != Names::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE) return false;
  OnBeforeReenumerateEventPublisher->Attach(subscriber);
  return true;
}

ResultList Device::Reenumerate(const ReenumeratePredicate& predicate) {
  Common::Synchronization::ScopedMutexLock<PlainMutex> serialise(*reenumMutex);
  Lock hold(*this);
  OnBeforeReenumerate();
  return DoReenumerate(predicate);
}

ResultList Device::DoReenumerate(const ReenumeratePredicate& predicate) {
  Lock hold(*this);
  trace(TRACE_REENUMERATE, "Reenumerate Start: " + versionNumber(Names::VersionMajor()) + "." +
                               versionNumber(Names::VersionMinor()) + "." +
                               versionNumber(Names::VersionBuild()) + "." +
                               versionNumber(Names::VersionInternal()));
  Common::Synchronization::Timer timer;
  ResultList results;
  Common::shared_ptr<OperationContext> context(new OperationContext(1));
  context->addContextItem(OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID,
                          getValueFor(Names::Device::ATTR_NAME_UNIQUE_ID));
  Common::shared_ptr<Device> self = getDevicePtr();
  if (self) {
    DeleteAssociationsFor(self, predicate, results);
    trace(TRACE_REENUMERATE, "Top-Down Reenumerate");
    ReenumerateChildrenFor(self, predicate, context, results);
    trace(TRACE_REENUMERATE, "CreateAssociations");
    CreateAssociationsFor(self, predicate, results);
    trace(TRACE_REENUMERATE, "Bottom-Up Reenumerate");
    context->SetReenumerateContext(2);
    BottomUpReenumerateFor(self, predicate, context, results);
    trace(TRACE_REENUMERATE, "RegisterWriteOperations");
    RegisterWriteOperationsFor(self, predicate, results);
    if (Names::debugXMLFileEnabled()) writeDebugXMLFile(*this);
  }
  OperationReturn closing(Result::ATTR_VALUE_STATUS_SUCCESS);
  AttributePublisher::Publish(closing, Attribute(Result::ATTR_NAME_UNIQUE_ID, AttributeValue(toString())),
                              false);
  AttributePublisher::Publish(
      closing,
      Attribute(Result::ATTR_NAME_OPERATION_NAME,
                AttributeValue(Names::Device::OPERATION_DEVICE_INTERFACE)),
      false);
  if (Names::profilingEnabled()) {
    AttributePublisher::Publish(
        closing, Attribute(Result::ATTR_NAME_PERFORM_TIME, AttributeValue(seconds(timer.elapsedSeconds()))),
        false);
  }
  results.push_back(closing);
  trace(TRACE_REENUMERATE, "Reenumerate Complete");
  return results;
}

void Device::ReenumerateChildrenFor(Common::shared_ptr<Device> device,
                                    const ReenumeratePredicate& predicate,
                                    Common::shared_ptr<OperationContext> context,
                                    ResultList& results) {
  Lock hold(*this);
  Device& d = *device;
  trace(TRACE_REENUMERATE, "Processing device: " + d.toString());
  {
    Lock holdDevice(d);
    d.m_operations.clear();
    d.ClearUnavailableOperationReasons();
    if (predicate.canRemoveStaleChildrenFor(device))
      for (auto it = d.beginChild(); it != d.endChild(); ++it)
        if ((*it)->isDeletable()) (*it)->m_bDeleted = true;
  }
  for (const auto& operation : registeredOf(d)) {
    const int kind = operation->eType();
    if (kind != DeviceOperation::READ && kind != DeviceOperation::DISCOVER) continue;
    const std::string name = operation->name();
    FilterReturn verdict = operation->pFilter()->applyImpl(device);
    if (!verdict.isAvailable()) {
      d.addUnavailableReason(verdict, name);
      if (kind == DeviceOperation::DISCOVER) operation->keepChildrenWhenRefused(d);
      continue;
    }
    const bool allowed = kind == DeviceOperation::READ ? predicate.canPerformReadFor(device, name)
                                                       : predicate.canPerformDiscoverFor(device, name);
    if (runsTopDown(*operation) && allowed) {
      operation->SetOperationContext(context);
      results.push_back(d.perform(operation));
    }
    operation->SetOperationContext(DefaultOperationContext);
    d.m_operations.push_back(operation);
  }
  for (auto it = d.beginChild(); it != d.endChild();) {
    if (!(*it)->isValid()) {
      it = d.clear(*it);
    } else {
      ++it;
    }
  }
  if (predicate.canReenumerateChildrenFor(device, true)) {
    DeviceList children = childrenOf(d);
    for (const auto& child : children) ReenumerateChildrenFor(child, predicate, context, results);
  }
}

void Device::BottomUpReenumerateFor(Common::shared_ptr<Device> device,
                                    const ReenumeratePredicate& predicate,
                                    Common::shared_ptr<OperationContext> context,
                                    ResultList& results) {
  Lock hold(*this);
  Device& d = *device;
  if (predicate.canReenumerateChildrenFor(device, true)) {
    DeviceList children = childrenOf(d);
    for (const auto& child : children) BottomUpReenumerateFor(child, predicate, context, results);
  }
  for (const auto& operation : registeredOf(d)) {
    if (operation->eType() != DeviceOperation::READ) continue;
    FilterReturn verdict = operation->pFilter()->applyImpl(device);
    if (!verdict.isAvailable()) continue;
    if (runsBottomUp(*operation) && predicate.canPerformReadFor(device, operation->name())) {
      operation->SetOperationContext(context);
      results.push_back(d.perform(operation));
    }
    operation->SetOperationContext(DefaultOperationContext);
  }
}

void Device::RegisterWriteOperationsFor(Common::shared_ptr<Device> device,
                                        const ReenumeratePredicate& predicate,
                                        ResultList& results) {
  Lock hold(*this);
  Device& d = *device;
  {
    Lock holdDevice(d);
    d.m_bWriteOperationsPending = true;
  }
  if (!predicate.deferWriteOperationRegistration()) d.RegisterWriteOperations(results, predicate);
  if (predicate.canReenumerateChildrenFor(device, true)) {
    DeviceList children = childrenOf(d);
    for (const auto& child : children) RegisterWriteOperationsFor(child, predicate, results);
  }
}

}  // namespace Core
