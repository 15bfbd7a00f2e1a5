// Registration of operations per device type. A module names, for every
// (type, operation) pair, the type's operation list and a creator of the
// operation class. A pair registered at once puts one shared instance into
// the type's list; a deferred pair does so when an application activates it
// (Core::Device::RegisterOperation). Either way a type's list holds at most
// one instance per operation name. Registration runs on the main thread at
// start-up, before any device exists; nothing is ever unregistered.
#pragma once

#include <string>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/OperationRegistry.h"

namespace Core {
class DeviceOperation;
}

// Makes instances of one operation class.
class DeviceOperationCreatorBase {
 public:
  virtual ~DeviceOperationCreatorBase() = default;
  virtual Common::shared_ptr<Core::DeviceOperation> createOperationPtr() = 0;
};

template <class OperationClass>
class DeviceOperationCreator : public DeviceOperationCreatorBase {
 public:
  Common::shared_ptr<Core::DeviceOperation> createOperationPtr() override {
    return Common::shared_ptr<Core::DeviceOperation>(new OperationClass);
  }
};

// The index of the type of exactly that name, or -1.
int FindSchemaTypeInRegistry(const char* type);
// Records the type with its operation list; a type registered before keeps
// its first list.
void RegisterSchema(const std::string& type, Core::OperationRegistry::Operations* operations);
// Records the pair (type, the creator's operation name) once, keeps one
// creator per operation name (the first), and with atOnce appends an
// instance to the list of a registered type.
void RegisterOperation(const std::string& type,
                       Common::shared_ptr<DeviceOperationCreatorBase> creator, bool atOnce);
