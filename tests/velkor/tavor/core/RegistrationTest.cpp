// Registration of operations per device type: one shared instance per type
// and operation name, at once or on activation, whatever the repetitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/tavor/core/OperationRegistration.h"

namespace {

using Core::DeviceOperation;
using Operations = Core::OperationRegistry::Operations;

// Operation classes as a module declares them: default-constructible, the
// name fixed by the class. Each test uses its own type names: the tables
// are process-wide.
template <int N>
struct Op : faketree::Operation {
  Op() : faketree::Operation("OPERATION_REGISTRATION_TEST_" + std::to_string(N), DeviceOperation::WRITE) {}
};
// A second class producing the name of Op<1>.
struct SameNameAsOne : faketree::Operation {
  SameNameAsOne() : faketree::Operation("OPERATION_REGISTRATION_TEST_1", DeviceOperation::READ) {}
};

template <class T>
Common::shared_ptr<DeviceOperationCreatorBase> creator() {
  return Common::shared_ptr<DeviceOperationCreatorBase>(new DeviceOperationCreator<T>);
}

std::vector<std::string> names(const Operations& operations) {
  std::vector<std::string> out;
  for (const auto& op : operations) out.push_back(op->name());
  return out;
}

const std::string kOne = "OPERATION_REGISTRATION_TEST_1";
const std::string kTwo = "OPERATION_REGISTRATION_TEST_2";

TEST(OperationRegistration, AtOnceTwiceAppendsOneInstance) {
  static Operations list;  // the tables keep its address
  RegisterSchema("TYPE_AT_ONCE", &list);
  RegisterOperation("TYPE_AT_ONCE", creator<Op<1>>(), true);
  RegisterSchema("TYPE_AT_ONCE", &list);
  RegisterOperation("TYPE_AT_ONCE", creator<Op<1>>(), true);
  EXPECT_EQ(names(list), std::vector<std::string>{kOne});
  // Activating a pair already appended at once changes nothing.
  Core::Device::RegisterOperation("TYPE_AT_ONCE", kOne);
  EXPECT_EQ(list.size(), 1u);
}

TEST(OperationRegistration, DeferredPairAppearsOnceOnActivation) {
  static Operations list;  // the tables keep its address
  RegisterSchema("TYPE_DEFERRED", &list);
  RegisterOperation("TYPE_DEFERRED", creator<Op<2>>(), false);
  EXPECT_TRUE(list.empty());
  Core::Device::RegisterOperation("TYPE_DEFERRED", kTwo);
  Core::Device::RegisterOperation("TYPE_DEFERRED", kTwo);
  EXPECT_EQ(names(list), std::vector<std::string>{kTwo});
}

TEST(OperationRegistration, ActivatingWhatWasNeverRegisteredChangesNothing) {
  static Operations list;  // the tables keep its address
  RegisterSchema("TYPE_NEVER", &list);
  Core::Device::RegisterOperation("TYPE_NEVER", "OPERATION_REGISTRATION_TEST_3");
  EXPECT_TRUE(list.empty());
  // Activation before registration, then registration: still deferred.
  RegisterOperation("TYPE_NEVER", creator<Op<3>>(), false);
  EXPECT_TRUE(list.empty());
  Core::Device::RegisterOperation("TYPE_NEVER", "OPERATION_REGISTRATION_TEST_3");
  EXPECT_EQ(list.size(), 1u);
  // A pair of a type that was never given a list.
  RegisterOperation("TYPE_WITHOUT_LIST", creator<Op<3>>(), true);
  Core::Device::RegisterOperation("TYPE_WITHOUT_LIST", "OPERATION_REGISTRATION_TEST_3");
  EXPECT_EQ(FindSchemaTypeInRegistry("TYPE_WITHOUT_LIST"), -1);
}

TEST(OperationRegistration, OneClassOnTwoTypesGivesEachTypeItsOwnInstance) {
  static Operations first, second;  // the tables keep their addresses
  RegisterSchema("TYPE_FIRST", &first);
  RegisterSchema("TYPE_SECOND", &second);
  RegisterOperation("TYPE_FIRST", creator<Op<4>>(), true);
  RegisterOperation("TYPE_SECOND", creator<Op<4>>(), true);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first.front().get(), second.front().get());
}

TEST(OperationRegistration, EveryDeviceOfATypeHandsOutTheSameInstance) {
  auto registry = faketree::newRegistry();
  RegisterSchema("TYPE_SHARED", registry.get());
  RegisterOperation("TYPE_SHARED", creator<Op<5>>(), false);
  Core::Device::RegisterOperation("TYPE_SHARED", "OPERATION_REGISTRATION_TEST_5");
  faketree::Tree tree;
  auto a = tree.add(new faketree::Node("TYPE_SHARED", "S:", "a", registry));
  auto b = tree.add(new faketree::Node("TYPE_SHARED", "S:", "b", registry));
  auto opA = a->getOperation("OPERATION_REGISTRATION_TEST_5");
  ASSERT_TRUE(opA);
  EXPECT_EQ(opA.get(), b->getOperation("OPERATION_REGISTRATION_TEST_5").get());
}

TEST(OperationRegistration, ActivationUsesTheCreatorListedFirstForAName) {
  static Operations list;  // the tables keep its address
  RegisterSchema("TYPE_FIRST_CREATOR", &list);
  // Op<1>'s name has a creator already (an earlier test or this one).
  RegisterOperation("TYPE_FIRST_CREATOR_OTHER", creator<Op<1>>(), false);
  RegisterOperation("TYPE_FIRST_CREATOR", creator<SameNameAsOne>(), false);
  Core::Device::RegisterOperation("TYPE_FIRST_CREATOR", kOne);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front()->eType(), DeviceOperation::WRITE);
}

TEST(OperationRegistration, SchemaKeepsTheFirstListAndFindsExactNames) {
  static Operations first, second;  // the tables keep their addresses
  RegisterSchema("TYPE_KEEP", &first);
  const int index = FindSchemaTypeInRegistry("TYPE_KEEP");
  EXPECT_GE(index, 0);
  RegisterSchema("TYPE_KEEP", &second);
  EXPECT_EQ(FindSchemaTypeInRegistry("TYPE_KEEP"), index);
  RegisterOperation("TYPE_KEEP", creator<Op<6>>(), true);
  EXPECT_EQ(first.size(), 1u);
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(FindSchemaTypeInRegistry("TYPE_KEE"), -1);
  EXPECT_EQ(FindSchemaTypeInRegistry("TYPE_NOT_REGISTERED"), -1);
  EXPECT_EQ(FindSchemaTypeInRegistry(nullptr), -1);
}

TEST(OperationRegistration, NamesLongerThanAFixedFieldAndManyPairsAreKeptWhole) {
  static Operations list;  // the tables keep its address
  const std::string longType = "TYPE_" + std::string(150, 'L');
  RegisterSchema(longType, &list);
  EXPECT_GE(FindSchemaTypeInRegistry(longType.c_str()), 0);
  EXPECT_EQ(FindSchemaTypeInRegistry(longType.substr(0, 99).c_str()), -1);
  for (int i = 0; i < 1100; ++i) RegisterSchema("TYPE_MANY_" + std::to_string(i), nullptr);
  RegisterOperation(longType, creator<Op<7>>(), true);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_GE(FindSchemaTypeInRegistry("TYPE_MANY_1099"), 0);
}

}  // namespace

namespace {

// Counts its constructions: registration makes the instances once; devices
// and commands only hand them out.
struct Counted : faketree::Operation {
  static int made;
  Counted() : faketree::Operation("OPERATION_REGISTRATION_TEST_COUNTED", DeviceOperation::WRITE) { ++made; }
};
int Counted::made = 0;

TEST(OperationRegistration, NoInstanceIsMadePerDeviceOrPerCommand) {
  auto registry = faketree::newRegistry();
  RegisterSchema("TYPE_COUNTED", registry.get());
  RegisterOperation("TYPE_COUNTED", creator<Counted>(), false);
  Core::Device::RegisterOperation("TYPE_COUNTED", "OPERATION_REGISTRATION_TEST_COUNTED");
  const int afterRegistration = Counted::made;
  ASSERT_GT(afterRegistration, 0);
  faketree::Tree tree;
  std::vector<Common::shared_ptr<Core::Device>> devices;
  for (int i = 0; i < 20; ++i)
    devices.push_back(tree.add(new faketree::Node("TYPE_COUNTED", "N:", std::to_string(i), registry)));
  for (int round = 0; round < 5; ++round)
    for (auto& d : devices) {
      auto op = d->getOperation("OPERATION_REGISTRATION_TEST_COUNTED");
      ASSERT_TRUE(op);
      d->perform(op);
    }
  Core::Device::RegisterOperation("TYPE_COUNTED", "OPERATION_REGISTRATION_TEST_COUNTED");
  EXPECT_EQ(Counted::made, afterRegistration);
}

}  // namespace
