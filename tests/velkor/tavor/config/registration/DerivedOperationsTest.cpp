// Configuration operations that are another operation under a name of their
// own: they are that operation (its bases, kind and type modifier) and their
// work, not built yet, fails naming them.
#include <gtest/gtest.h>

#include <string>

#include "velkor/tavor/config/arrays/WriteMoveArray.h"
#include "velkor/tavor/config/arrays/WriteMoveArrayAcrossBootConnector.h"
#include "velkor/tavor/config/settings/WriteCreateSplitMirrorBackup.h"
#include "velkor/tavor/config/settings/WriteSplitArray.h"
#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/Array.h"

namespace derived_operations_test {

template <class Base, class Derived>
void expectDerived(const char* baseName, const char* derivedName) {
  Base base;
  Derived derived;
  Base* asBase = &derived;  // compiles only when Derived is a Base
  EXPECT_EQ(base.name(), baseName);
  EXPECT_EQ(asBase->name(), derivedName);
  EXPECT_EQ(asBase->eType(), 1);
  EXPECT_EQ(asBase->typeModifier(), 7u);
  EXPECT_NE(dynamic_cast<Core::CapabilityPublisher*>(asBase), nullptr);
}

TEST(DerivedOperations, AreTheirBaseUnderTheirOwnName) {
  expectDerived<Operations::WriteMoveArray, Operations::WriteMoveArrayAcrossBootConnector>(
      "OPERATION_WRITE_MOVE_ARRAY", "OPERATION_WRITE_MOVE_ARRAY_ACROSS_BOOT_CONNECTOR");
  expectDerived<Operations::WriteSplitArray, Operations::WriteCreateSplitMirrorBackup>(
      "OPERATION_WRITE_SPLIT_ARRAY", "OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP");
}

TEST(DerivedOperations, WorkNotBuiltFailsNamingTheOperation) {
  Schema::PhysicalDriveMap none;
  Common::shared_ptr<Core::Device> array(new Schema::Array(1, Schema::LogicalDriveMap(), none, none, none, none, none,
                                                           {}, Schema::Array::SPARE_DEDICATED, false));
  Operations::WriteCreateSplitMirrorBackup split;
  Operations::WriteMoveArrayAcrossBootConnector move;
  for (Core::DeviceOperation* op : {static_cast<Core::DeviceOperation*>(&split),
                                    static_cast<Core::DeviceOperation*>(&move)}) {
    SCOPED_TRACE(op->name());
    const Core::OperationReturn r =
        dynamic_cast<Schema::VisitorArray*>(op)->visit(static_cast<Schema::Array&>(*array));
    EXPECT_NE(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    EXPECT_EQ(r.getValueFor("ATTR_NAME_OPERATION_EXTENDED_INFO"), op->name() + " is not built yet");
  }
}

}  // namespace derived_operations_test
