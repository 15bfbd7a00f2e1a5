#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <new>
#include <typeinfo>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/core/OperationRegistration.h"
#include "velkor/tavor/storage/schema/RegistrationRow.h"
#include "velkor/tavor/storage/operations/registration/StorageModule.h"
#include "velkor/tavor/storage/schema/StorageNames.h"
#include "velkor/tavor/storage/schema/Visitors.h"

namespace {

using Operations = Core::OperationRegistry::Operations;

template <class X>
Operations& listOf() {
  return Core::DeviceOperationRegistry<X>::sm_operations();
}

// The device classes of the storage types.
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
  };
  return lists;
}

struct Registration {
  std::string type, operation;
  bool atOnce;
};

std::vector<std::vector<std::string>> readWords(const std::string& file) {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/data/" + file);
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

std::vector<Registration> expectedRegistrations() {
  std::vector<Registration> rows;
  for (const auto& w : readWords("storage_registrations.txt")) rows.push_back({w[0], w[1], w[2] == "yes"});
  return rows;
}

std::vector<std::string> names(const Operations& list) {
  std::vector<std::string> out;
  for (const auto& op : list) out.push_back(op->name());
  return out;
}

std::map<std::string, std::vector<std::string>> listsNow() {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& [type, list] : typeLists()) out[type] = names(list());
  return out;
}

// Registration is process-wide: the steps run in one test, in order.
TEST(StorageRegistration, ListsPerTypeThenDeferredPairsThenNothingTwice) {
  const std::vector<Registration> expected = expectedRegistrations();
  ASSERT_EQ(expected.size(), 90u);

  Interface::StorageMod::InitializeModule();
  std::map<std::string, std::vector<std::string>> atOnce;
  for (const auto& [type, list] : typeLists()) atOnce[type];
  for (const Registration& r : expected)
    if (r.atOnce) atOnce[r.type].push_back(r.operation);
  EXPECT_EQ(listsNow(), atOnce);
  EXPECT_EQ(atOnce["ATTR_VALUE_TYPE_ARRAY_CONTROLLER"].size(), 12u);
  for (const char* type : {"ATTR_VALUE_TYPE_EXPANDER", "ATTR_VALUE_TYPE_TAPE_DRIVE",
                           "ATTR_VALUE_TYPE_SEP", "ATTR_VALUE_TYPE_SERVER"}) {
    EXPECT_TRUE(listsNow()[type].empty()) << type;
    EXPECT_GE(FindSchemaTypeInRegistry(type), 0) << type;
  }

  // A second call adds nothing.
  Interface::StorageMod::InitializeModule();
  EXPECT_EQ(listsNow(), atOnce);

  // A pair the table does not hold stays out.
  Core::Device::RegisterOperation("ATTR_VALUE_TYPE_PORT", "OPERATION_WRITE_DEVICE_BLINK");
  EXPECT_EQ(listsNow(), atOnce);

  // A deferred pair joins at the end of its type's list, once.
  Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_TASKS");
  Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_TASKS");
  std::map<std::string, std::vector<std::string>> enabled = atOnce;
  enabled["ATTR_VALUE_TYPE_ARRAY_CONTROLLER"].push_back("OPERATION_DISCOVER_TASKS");
  EXPECT_EQ(listsNow(), enabled);
  EXPECT_EQ(enabled["ATTR_VALUE_TYPE_ARRAY_CONTROLLER"][11],
            "OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE");

  // Every other deferred pair, in table order.
  for (const Registration& r : expected) {
    if (r.atOnce || r.operation == "OPERATION_DISCOVER_TASKS") continue;
    Core::Device::RegisterOperation(r.type, r.operation);
    enabled[r.type].push_back(r.operation);
  }
  EXPECT_EQ(listsNow(), enabled);
  Interface::StorageMod::InitializeModule();
  EXPECT_EQ(listsNow(), enabled);

  // One instance per operation class and name, shared by every type that lists it.
  std::map<std::string, const Core::DeviceOperation*> instances;
  for (const auto& [type, list] : typeLists())
    for (const auto& op : list()) {
      const auto [it, fresh] = instances.emplace(op->name(), op.get());
      (void)fresh;
      EXPECT_EQ(typeid(*it->second), typeid(*op)) << op->name();
    }
  EXPECT_EQ(instances.size(), 56u);
}

// Each operation's kind, type modifier and the device classes it serves.
TEST(StorageRegistration, OperationShapes) {
  Interface::StorageMod::InitializeModule();
  for (const Registration& r : expectedRegistrations())
    if (!r.atOnce) Core::Device::RegisterOperation(r.type, r.operation);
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
  const auto rows = readWords("storage_operations.txt");
  ASSERT_EQ(rows.size(), 56u);
  std::set<std::string> publishers;
  for (const auto& w : readWords("capability_publishers.txt")) publishers.insert(w[0]);
  ASSERT_EQ(publishers.size(), 11u);
  for (const auto& w : rows) {
    SCOPED_TRACE(w[0]);
    ASSERT_TRUE(byName.count(w[0]));
    Core::DeviceOperation& op = *byName[w[0]];
    EXPECT_EQ(op.eType(), std::stoi(w[1]));
    EXPECT_EQ(op.typeModifier(), static_cast<unsigned>(std::stoi(w[2])));
    std::vector<std::string> classes;
    if (w[3] != "*") {
      std::istringstream list(w[3]);
      for (std::string c; std::getline(list, c, ',');) classes.push_back(c);
    }
    for (const auto& [cls, cast] : serves)
      EXPECT_EQ(cast(op), std::find(classes.begin(), classes.end(), cls) != classes.end()) << cls;
    EXPECT_EQ(dynamic_cast<Core::CapabilityPublisher*>(&op) != nullptr, publishers.count(w[0]) == 1);
  }
}

// An operation that does not serve the device does not reach it: never a
// success. (Every operation of this module is built; the answer of one that
// is not is pinned by the configuration module's registration tests.)
TEST(StorageRegistration, OperationsThatDoNotServeTheDeviceNeverReachIt) {
  namespace R = Interface::TAVORMod::OperationReturn;
  Interface::StorageMod::InitializeModule();
  for (const char* type : {"ATTR_VALUE_TYPE_MOD_ROOT", "ATTR_VALUE_TYPE_PORT"})
    Core::Device::RegisterOperation(type, "OPERATION_READ_BMIC_COMMAND");
  Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_BMIC_COMMAND");
  std::map<std::string, Common::shared_ptr<Core::DeviceOperation>> byName;
  for (const auto& [type, list] : typeLists())
    for (const auto& op : list()) byName.emplace(op->name(), op);

  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->getDevicePtr();
  const struct {
    const char* operation;
    const char* status;
    const char* info;
  } cases[] = {
      // served on arrays only
      {"OPERATION_READ_ARRAY_INFO", R::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    ASSERT_TRUE(byName.count(c.operation));
    const Core::OperationReturn result = root->perform(byName[c.operation]);
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_EQ(result.getValueFor(R::ATTR_NAME_STATUS), c.status);
    if (c.info) EXPECT_EQ(result.getValueFor(R::ATTR_NAME_OPERATION_EXTENDED_INFO), c.info);
  }
}

}  // namespace

namespace {

int g_failuresLeft = 0;

class Probe : public Core::DeviceOperation {
 public:
  Probe() : Core::DeviceOperation(7) {}
  std::string nameImpl() const override { return "TEST_PROBE"; }
  int eTypeImpl() const override { return READ; }
};
class Other : public Core::DeviceOperation {
 public:
  Other() : Core::DeviceOperation(7) {}
  std::string nameImpl() const override { return "TEST_OTHER"; }
  int eTypeImpl() const override { return READ; }
};
// A creator whose making fails while failures are left (memory exhausted).
Common::shared_ptr<DeviceOperationCreatorBase> failingCreator() {
  if (g_failuresLeft > 0) {
    --g_failuresLeft;
    throw std::bad_alloc();
  }
  return MakeCreator<Other>();
}
struct TestTypeA {};
struct TestTypeB {};
const char* const kTypeA = "TEST_TYPE_A";
const char* const kTypeB = "TEST_TYPE_B";
const RegistrationRow kRows[] = {
    {&kTypeA, &Core::DeviceOperationRegistry<TestTypeA>::sm_operations, &MakeCreator<Probe>, true},
    {&kTypeB, &Core::DeviceOperationRegistry<TestTypeB>::sm_operations, &failingCreator, true},
    {&kTypeB, &Core::DeviceOperationRegistry<TestTypeB>::sm_operations, &MakeCreator<Probe>, true},
};
int g_finished = 0;

// A call that failed halfway is completed by the next, without doubles.
TEST(ModuleRegistration, ACallAfterAFailedOneCompletesIt) {
  bool done = false;
  g_failuresLeft = 1;
  EXPECT_THROW(RegisterModuleOnce(done, kRows, 3, [] { ++g_finished; }), std::bad_alloc);
  EXPECT_FALSE(done);
  EXPECT_EQ(names(Core::DeviceOperationRegistry<TestTypeA>::sm_operations()),
            std::vector<std::string>{"TEST_PROBE"});
  EXPECT_TRUE(names(Core::DeviceOperationRegistry<TestTypeB>::sm_operations()).empty());
  EXPECT_EQ(g_finished, 0);

  RegisterModuleOnce(done, kRows, 3, [] { ++g_finished; });
  EXPECT_TRUE(done);
  EXPECT_EQ(g_finished, 1);
  EXPECT_EQ(names(Core::DeviceOperationRegistry<TestTypeA>::sm_operations()),
            std::vector<std::string>{"TEST_PROBE"});
  EXPECT_EQ(names(Core::DeviceOperationRegistry<TestTypeB>::sm_operations()),
            (std::vector<std::string>{"TEST_OTHER", "TEST_PROBE"}));

  RegisterModuleOnce(done, kRows, 3, [] { ++g_finished; });
  EXPECT_EQ(g_finished, 1);
  EXPECT_EQ(Core::DeviceOperationRegistry<TestTypeB>::sm_operations().size(), 2u);
}

}  // namespace

#include "velkor/tavor/command/scsi/SCSIStatus.h"

namespace {

class EndedWith : public SCSIStatus {
 public:
  EndedWith(uint16_t command, uint8_t scsi, uint8_t key, uint8_t asc, uint8_t ascq) {
    setStatus(true, 0, command, scsi, key, asc, ascq);
  }
};

// The illegal-request texts the storage module adds: command status 255,
// CHECK CONDITION, ILLEGAL REQUEST, ASC 24h or 26h, any qualifier.
TEST(StorageRegistration, IllegalRequestDescriptions) {
  Interface::StorageMod::InitializeModule();
  const struct {
    uint16_t command;
    uint8_t scsi, key, asc, ascq;
    const char* text;  // null: not one of the two
  } cases[] = {
      {255, 2, 5, 0x24, 0x00, "ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB"},
      {255, 2, 5, 0x24, 0x7F, "ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB"},
      {255, 2, 5, 0x26, 0x01, "ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST"},
      {1, 2, 5, 0x24, 0x00, nullptr},
      {255, 2, 6, 0x24, 0x00, nullptr},
      {255, 2, 5, 0x25, 0x00, nullptr},
  };
  for (const auto& c : cases) {
    const EndedWith status(c.command, c.scsi, c.key, c.asc, c.ascq);
    const std::string text = status.hasStatusDescription() ? status.statusDescription() : "";
    if (c.text)
      EXPECT_EQ(text, c.text) << c.command << " " << int(c.asc);
    else
      EXPECT_TRUE(text.find("INVALID_FIELD") == std::string::npos) << c.command << " " << int(c.asc) << " " << text;
  }
}

}  // namespace
