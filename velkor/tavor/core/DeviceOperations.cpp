// The operation list of a device, write-operation registration through the
// operations' filters, and performing an operation.
#include <cstdio>

#include "velkor/tavor/common/Timer.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/core/Module.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/core/OperationRegistry.h"
#include "velkor/tavor/core/SecretNames.h"
#include "velkor/tavor/core/Trace.h"
#include "velkor/tavor/core/TreeStatics.h"

namespace Core {

namespace Result = Interface::TAVORMod::OperationReturn;
namespace DeviceNames = Interface::TAVORMod::Device;

namespace {

const OperationRegistry::Operations& noOperations() {
  static const OperationRegistry::Operations none;
  return none;
}

// The registered operations of the device's class.
struct Registered {
  explicit Registered(Device& device) : registry(dynamic_cast<OperationRegistry*>(&device)) {}
  OperationRegistry::iterator begin() const {
    return registry ? registry->beginRegisteredOperation() : noOperations().begin();
  }
  OperationRegistry::iterator end() const {
    return registry ? registry->endRegisteredOperation() : noOperations().end();
  }
  OperationRegistry* registry;
};

std::string seconds(double elapsed) {
  char text[153] = {};
  std::snprintf(text, sizeof text, "%f", elapsed);
  return text;
}

}  // namespace

void Device::addUnavailableReason(AttributeSource& verdict, const std::string& operation) {
  AttributePublisher::Publish(verdict, Attribute(Result::ATTR_NAME_OPERATION_NAME, AttributeValue(operation)),
                              false);
  m_unavailableOperationReasons.push_back(
      Common::shared_ptr<AttributeSource>(new AttributeSource(verdict)));
}

void Device::RegisterWriteOperations(ResultList&, const ReenumeratePredicate& predicate) {
  Lock hold(*this);
  if (!m_bWriteOperationsPending) return;
  Common::shared_ptr<Device> self = getDevicePtr();
  // A device without a place in the tree offers no write operation: its
  // filters could not be given the device.
  if (!self) return;
  const std::string id = getValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID);
  for (const auto& operation : Registered(*this)) {
    if (operation->eType() != DeviceOperation::WRITE) continue;
    const std::string name = operation->name();
    if (!predicate.canRegisterWriteOperationsFor(self, name)) continue;
    trace(TRACE_OPERATION_FILTER, "Applying operation filter " + name + " for device " + id);
    FilterReturn verdict = operation->pFilter()->applyImpl(self);
    if (verdict.isAvailable()) {
      trace(TRACE_OPERATION_FILTER, "Operation " + name + " allowed for device " + id);
      operation->ClearArgumentList();
      operation->SetOperationContext(DefaultOperationContext);
      m_operations.push_back(operation);
    } else {
      trace(TRACE_OPERATION_FILTER, "Operation " + name + " NOT allowed for device " + id);
      addUnavailableReason(verdict, name);
    }
  }
  m_bWriteOperationsPending = false;
}

void Device::RefreshWriteOperations() {
  ResultList scratch;
  RegisterWriteOperations(scratch, ReenumeratePredicate());
}

void Device::RefreshOperations() {
  Lock hold(*this);
  if (!m_bWriteOperationsPending) {
    OperationList operations;
    ReasonList reasons;
    for (const auto& operation : Registered(*this)) {
      const int kind = operation->eType();
      if (kind != DeviceOperation::READ && kind != DeviceOperation::DISCOVER) continue;
      const std::string name = operation->name();
      if (hasOperation(name)) {
        operations.push_back(operation);
      } else if (hasUnavailableOperationReason(name)) {
        reasons.push_back(getUnavailableOperationReason(name));
      }
    }
    m_operations = operations;
    m_unavailableOperationReasons = reasons;
    m_bWriteOperationsPending = true;
  }
  RefreshWriteOperations();
}

OperationIterator Device::beginOperation() {
  Lock hold(*this);
  if (m_bWriteOperationsPending) RefreshWriteOperations();
  return m_operations.begin();
}

OperationIterator Device::endOperation() {
  Lock hold(*this);
  return m_operations.end();
}

bool Device::hasOperation(const std::string& name) {
  return static_cast<bool>(getOperation(name));
}

Common::shared_ptr<DeviceOperation> Device::getOperation(const std::string& name) {
  Lock hold(*this);
  if (m_bWriteOperationsPending) RefreshWriteOperations();
  for (const auto& operation : m_operations)
    if (operation->name() == name) return operation;
  return Common::shared_ptr<DeviceOperation>();
}

ReasonIterator Device::beginUnavailableOperationReason() {
  Lock hold(*this);
  if (m_bWriteOperationsPending) RefreshWriteOperations();
  return m_unavailableOperationReasons.begin();
}

ReasonIterator Device::endUnavailableOperationReason() {
  Lock hold(*this);
  return m_unavailableOperationReasons.end();
}

bool Device::hasUnavailableOperationReason(const std::string& name) {
  return static_cast<bool>(getUnavailableOperationReason(name));
}

Common::shared_ptr<AttributeSource> Device::getUnavailableOperationReason(const std::string& name) {
  Lock hold(*this);
  if (m_bWriteOperationsPending) RefreshWriteOperations();
  for (const auto& reason : m_unavailableOperationReasons)
    if (reason->getValueFor(Result::ATTR_NAME_OPERATION_NAME) == name) return reason;
  return Common::shared_ptr<AttributeSource>();
}

void Device::ClearUnavailableOperationReasons() { m_unavailableOperationReasons.clear(); }

OperationReturn Device::perform(Common::shared_ptr<DeviceOperation> operation) {
  Lock hold(*this);
  Common::Synchronization::Timer timer;
  OperationReturn result(Result::ATTR_VALUE_STATUS_DEVICE_DELETED);
  if (!operation) {
    // Nothing to perform: a failure, never a success.
    result = OperationReturn(Result::ATTR_VALUE_STATUS_FAILURE);
  } else if (!m_bDeleted && getDevicePtr()) {
    // A device marked stale, or taken out of its tree, acts on nothing.
    trace(TRACE_COMMAND_LINE, std::string("Performing Operation: ") + " " + operation->name());
    result = operation->visit(*this);
  }
  if (operation) operation->ClearArgumentList();
  AttributePublisher::Publish(result, Attribute(Result::ATTR_NAME_UNIQUE_ID, AttributeValue(toString())),
                              false);
  if (operation)
    AttributePublisher::Publish(
        result, Attribute(Result::ATTR_NAME_OPERATION_NAME, AttributeValue(operation->name())), false);
  const bool profiling = Interface::TAVORMod::profilingEnabled();
  if (profiling) {
    AttributePublisher::Publish(
        result, Attribute(Result::ATTR_NAME_PERFORM_TIME, AttributeValue(seconds(timer.elapsedSeconds()))),
        false);
  }
  if (!result || profiling) {
    for (auto a = result.beginAttribute(); a != result.endAttribute(); ++a)
      trace(TRACE_COMMAND_LINE, a->first + " = " + shownValue(a->first, a->second));
    trace(TRACE_COMMAND_LINE, std::string());
  }
  return result;
}

}  // namespace Core
