#include "velkor/tavor/core/OperationRegistration.h"

#include <vector>

#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/DeviceOperation.h"

namespace {

struct SchemaType {
  std::string name;
  Core::OperationRegistry::Operations* operations;
};

struct Pair {
  std::string type;
  std::string operation;
};

// A creator with the name of the operations it makes, read once: creating
// an operation has no other effect, so the name stands for the creator.
struct Creator {
  std::string name;
  Common::shared_ptr<DeviceOperationCreatorBase> creator;
};

// The tables grow as needed: the system registers a few dozen types and a
// few hundred pairs, and no count or name length is capped.
std::vector<SchemaType>& typeRegistry() {
  static std::vector<SchemaType> types;
  return types;
}

std::vector<Pair>& operationDependencies() {
  static std::vector<Pair> pairs;
  return pairs;
}

std::vector<Creator>& creatorBaseList() {
  static std::vector<Creator> creators;
  return creators;
}

bool isRecorded(const std::string& type, const std::string& operation) {
  for (const Pair& p : operationDependencies())
    if (p.type == type && p.operation == operation) return true;
  return false;
}

const Creator* creatorNamed(const std::string& operation) {
  for (const Creator& c : creatorBaseList())
    if (c.name == operation) return &c;
  return nullptr;
}

bool listHolds(const Core::OperationRegistry::Operations& operations, const std::string& name) {
  for (const auto& op : operations)
    if (op && op->name() == name) return true;
  return false;
}

}  // namespace

int FindSchemaTypeInRegistry(const char* type) {
  if (!type) return -1;
  const std::vector<SchemaType>& types = typeRegistry();
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i].name == type) return static_cast<int>(i);
  return -1;
}

void RegisterSchema(const std::string& type, Core::OperationRegistry::Operations* operations) {
  if (FindSchemaTypeInRegistry(type.c_str()) >= 0) return;
  typeRegistry().push_back(SchemaType{type, operations});
}

void RegisterOperation(const std::string& type,
                       Common::shared_ptr<DeviceOperationCreatorBase> creator, bool atOnce) {
  if (!creator) return;
  const Common::shared_ptr<Core::DeviceOperation> probe = creator->createOperationPtr();
  if (!probe) return;
  const std::string name = probe->name();
  if (isRecorded(type, name)) return;
  operationDependencies().push_back(Pair{type, name});
  if (!creatorNamed(name)) creatorBaseList().push_back(Creator{name, creator});
  if (!atOnce) return;
  const int index = FindSchemaTypeInRegistry(type.c_str());
  if (index < 0) return;
  Core::OperationRegistry::Operations* operations = typeRegistry()[static_cast<size_t>(index)].operations;
  if (operations) operations->push_back(creator->createOperationPtr());
}

namespace Core {

void Device::RegisterOperation(const std::string& type, const std::string& operation) {
  if (!isRecorded(type, operation)) return;
  const int index = FindSchemaTypeInRegistry(type.c_str());
  if (index < 0) return;
  OperationRegistry::Operations* operations = typeRegistry()[static_cast<size_t>(index)].operations;
  if (!operations || listHolds(*operations, operation)) return;
  const Creator* creator = creatorNamed(operation);
  if (!creator) return;
  Common::shared_ptr<DeviceOperation> instance = creator->creator->createOperationPtr();
  if (instance) operations->push_back(instance);
}

}  // namespace Core
