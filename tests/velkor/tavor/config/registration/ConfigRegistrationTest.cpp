#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "velkor/tavor/command/undo/CmdManager.h"
#include "velkor/tavor/config/registration/ConfigModule.h"
#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/core/OperationRegistration.h"
#include "velkor/tavor/storage/operations/registration/StorageModule.h"
#include "velkor/tavor/storage/schema/Visitors.h"

namespace {

using Operations = Core::OperationRegistry::Operations;

template <class X>
Operations& listOf() {
  return Core::DeviceOperationRegistry<X>::sm_operations();
}

// The device classes of the types the two modules register.
const std::map<std::string, Operations& (*)()>& typeLists() {
  static const std::map<std::string, Operations& (*)()> lists = {
      {"ATTR_VALUE_TYPE_MOD_ROOT", &listOf<Schema::ModRoot>},
      {"ATTR_VALUE_TYPE_ARRAY", &listOf<Schema::Array>},
      {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", &listOf<Schema::ArrayController>},
      {"ATTR_VALUE_TYPE_DRIVE_CAGE", &listOf<Schema::DriveCage>},
      {"ATTR_VALUE_TYPE_EXPANDER", &listOf<Schema::Expander>},
      {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", &listOf<Schema::LogicalDrive>},
      {"ATTR_VALUE_TYPE_MIRROR_GROUP", &listOf<Schema::MirrorGroup>},
      {"ATTR_VALUE_TYPE_PARITY_GROUP", &listOf<Schema::ParityGroup>},
      {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", &listOf<Schema::PhysicalDrive>},
      {"ATTR_VALUE_TYPE_TAPE_DRIVE", &listOf<Schema::TapeDrive>},
      {"ATTR_VALUE_TYPE_NON_VANTLEARRAY_PHYSICAL_DRIVE", &listOf<Schema::NonVantleArrayPhysicalDrive>},
      {"ATTR_VALUE_TYPE_PORT", &listOf<Schema::Port>},
      {"ATTR_VALUE_TYPE_SEP", &listOf<Schema::SEP>},
      {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", &listOf<Schema::StorageEnclosure>},
      {"ATTR_VALUE_TYPE_HBA", &listOf<Schema::HostBusAdapter>},
      {"ATTR_VALUE_TYPE_STORAGE_VOLUME", &listOf<Schema::StorageVolume>},
      {"ATTR_VALUE_TYPE_REMOTE_VOLUME", &listOf<Schema::RemoteVolume>},
      {"ATTR_VALUE_TYPE_SERVER", &listOf<Schema::Server>},
      {"ATTR_VALUE_TYPE_TASK", &listOf<Schema::Tasks>},
  };
  return lists;
}

std::vector<std::vector<std::string>> readWords(const std::string& path) {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/" + path);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    rows.push_back(row);
  }
  return rows;
}

struct Pair {
  std::string type, operation;
};

// Storage pairs (type, operation, at once) in their order per type.
std::vector<std::pair<Pair, bool>> storageTable() {
  std::vector<std::pair<Pair, bool>> out;
  for (const auto& w : readWords("../../storage/operations/registration/data/storage_registrations.txt"))
    out.push_back({{w[0], w[1]}, w[2] == "yes"});
  return out;
}

// Configuration pairs in registration order (their row numbers).
std::vector<Pair> configTable() {
  std::vector<std::pair<int, Pair>> numbered;
  for (const auto& w : readWords("data/config_registrations.txt"))
    numbered.push_back({std::stoi(w[0]), {w[1], w[2]}});
  std::sort(numbered.begin(), numbered.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Pair> out;
  for (const auto& n : numbered) out.push_back(n.second);
  return out;
}

std::map<std::string, std::vector<std::string>> listsNow() {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& [type, list] : typeLists()) {
    auto& names = out[type];
    for (const auto& op : list()) names.push_back(op->name());
  }
  return out;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Registration is process-wide: the steps run in one test, in order.
TEST(ConfigRegistration, BothModulesThenEveryDeferredPairAtTheEnd) {
  const auto storage = storageTable();
  const auto config = configTable();
  ASSERT_EQ(storage.size(), 90u);
  ASSERT_EQ(config.size(), 137u);

  const auto start = std::chrono::steady_clock::now();
  Interface::StorageMod::InitializeModule();
  Interface::ConfigMod::InitializeModule();
  const double first = millisecondsSince(start);
  std::map<std::string, std::vector<std::string>> expected;
  for (const auto& [type, list] : typeLists()) expected[type];
  for (const auto& [pair, atOnce] : storage)
    if (atOnce) expected[pair.type].push_back(pair.operation);
  EXPECT_EQ(listsNow(), expected);
  // The task type is the configuration module's own.
  EXPECT_GE(FindSchemaTypeInRegistry("ATTR_VALUE_TYPE_TASK"), 0);

  const auto again = std::chrono::steady_clock::now();
  Interface::StorageMod::InitializeModule();
  Interface::ConfigMod::InitializeModule();
  const double second = millisecondsSince(again);
  EXPECT_EQ(listsNow(), expected);
  RecordProperty("first_initialisation_ms", std::to_string(first));
  RecordProperty("second_initialisation_ms", std::to_string(second));
  std::printf("both InitializeModule calls: %.2f ms, again: %.4f ms\n", first, second);

  // A pair that neither module registered stays out.
  Core::Device::RegisterOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_CREATE_LOGICAL_DRIVE");
  EXPECT_EQ(listsNow(), expected);

  // Every deferred pair, storage first, then configuration: each joins the
  // end of its type's list, once.
  for (const auto& [pair, atOnce] : storage)
    if (!atOnce) {
      Core::Device::RegisterOperation(pair.type, pair.operation);
      expected[pair.type].push_back(pair.operation);
    }
  for (const Pair& pair : config) {
    Core::Device::RegisterOperation(pair.type, pair.operation);
    Core::Device::RegisterOperation(pair.type, pair.operation);
    expected[pair.type].push_back(pair.operation);
  }
  EXPECT_EQ(listsNow(), expected);
  EXPECT_EQ(expected["ATTR_VALUE_TYPE_ARRAY_CONTROLLER"].size(), 25u + 62u);
  Interface::ConfigMod::InitializeModule();
  EXPECT_EQ(listsNow(), expected);

  // One instance class per operation name across the types.
  std::map<std::string, const Core::DeviceOperation*> seen;
  for (const auto& [type, list] : typeLists())
    for (const auto& op : list()) {
      const auto it = seen.emplace(op->name(), op.get()).first;
      EXPECT_EQ(typeid(*it->second), typeid(*op)) << op->name();
    }
  EXPECT_EQ(seen.size(), 56u + 112u);
}

// Each configuration operation's kind, type modifier and the device
// classes it serves; performing one answers that it is not built yet.
TEST(ConfigRegistration, OperationShapes) {
  Interface::StorageMod::InitializeModule();
  Interface::ConfigMod::InitializeModule();
  for (const Pair& pair : configTable()) Core::Device::RegisterOperation(pair.type, pair.operation);
  std::map<std::string, Common::shared_ptr<Core::DeviceOperation>> byName;
  for (const auto& [type, list] : typeLists())
    for (const auto& op : list()) byName.emplace(op->name(), op);

  using Cast = std::function<bool(Core::DeviceOperation&)>;
  const std::map<std::string, Cast> serves = {
#define SERVES(X) {#X, [](Core::DeviceOperation& o) { return dynamic_cast<Schema::Visitor##X*>(&o) != nullptr; }}
      SERVES(Array), SERVES(ArrayController), SERVES(DiskExtent), SERVES(DriveCage), SERVES(Expander),
      SERVES(ExternalArrayController), SERVES(FailedArrayController), SERVES(HostBusAdapter),
      SERVES(LogicalDrive), SERVES(MirrorGroup), SERVES(ModRoot), SERVES(NonVantleArrayPhysicalDrive),
      SERVES(ParityGroup), SERVES(Phy), SERVES(PhysicalDrive), SERVES(Port), SERVES(RemoteVolume),
      SERVES(SEP), SERVES(Sensor), SERVES(Server), SERVES(Slot), SERVES(StorageEnclosure),
      SERVES(StorageVolume), SERVES(TapeDrive), SERVES(Tasks),
#undef SERVES
  };
  const auto rows = readWords("data/config_operations.txt");
  ASSERT_EQ(rows.size(), 112u);
  std::set<std::string> withoutPublisher, undoable;
  for (const auto& w : readWords("data/without_capability_publisher.txt")) withoutPublisher.insert(w[0]);
  for (const auto& w : readWords("data/undoable.txt")) undoable.insert(w[0]);
  ASSERT_EQ(withoutPublisher.size(), 12u);
  ASSERT_EQ(undoable.size(), 6u);
  for (const auto& w : rows) {
    SCOPED_TRACE(w[0]);
    ASSERT_TRUE(byName.count(w[0]));
    Core::DeviceOperation& op = *byName[w[0]];
    EXPECT_EQ(op.eType(), std::stoi(w[1]));
    EXPECT_EQ(op.typeModifier(), static_cast<unsigned>(std::stoi(w[2])));
    std::vector<std::string> classes;
    std::istringstream list(w[3]);
    for (std::string c; std::getline(list, c, ',');) classes.push_back(c);
    for (const auto& [cls, cast] : serves)
      EXPECT_EQ(cast(op), std::find(classes.begin(), classes.end(), cls) != classes.end()) << cls;
    EXPECT_EQ(dynamic_cast<Core::CapabilityPublisher*>(&op) != nullptr, withoutPublisher.count(w[0]) == 0);
    EXPECT_EQ(dynamic_cast<TavorapiCommand*>(&op) != nullptr, undoable.count(w[0]) == 1);
  }

  namespace R = Interface::TAVORMod::OperationReturn;
  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->getDevicePtr();
  for (const char* name : {"OPERATION_WRITE_SET_BOOT_DEVICE", "OPERATION_WRITE_SET_ENCRYPTION_MODE_SERVER"}) {
    const Core::OperationReturn result = root->perform(byName[name]);
    EXPECT_FALSE(static_cast<bool>(result)) << name;
    EXPECT_EQ(result.getValueFor(R::ATTR_NAME_STATUS), R::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(result.getValueFor(R::ATTR_NAME_OPERATION_EXTENDED_INFO), std::string(name) + " is not built yet");
  }
  // An operation that serves arrays only does not reach the root.
  const Core::OperationReturn result = root->perform(byName["OPERATION_WRITE_CREATE_LOGICAL_DRIVE"]);
  EXPECT_EQ(result.getValueFor(R::ATTR_NAME_STATUS), R::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
}

}  // namespace
