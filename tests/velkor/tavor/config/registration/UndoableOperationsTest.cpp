// What a new instance of an undoable configuration operation holds: its
// undo record empty, its caching members as its class sets them, two
// creations distinct; its work not built yet fails, never succeeds.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "velkor/tavor/config/create/WriteCreateArray.h"
#include "velkor/tavor/config/create/WriteCreateBootConnectorArray.h"
#include "velkor/tavor/config/create/WriteCreateCachingArray.h"
#include "velkor/tavor/config/create/WriteCreateCachingLogicalDrive.h"
#include "velkor/tavor/config/create/WriteCreateLogicalDrive.h"
#include "velkor/tavor/config/logicaldrives/WriteDeleteLogicalDrive.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/Array.h"

namespace undoable_operations_test {

TEST(UndoableOperations, NewArrayCreations) {
  struct Case {
    const char* name;
    Operations::WriteCreateArray* op;
    bool caching;
  };
  Operations::WriteCreateArray plain;
  Operations::WriteCreateCachingArray caching;
  Operations::WriteCreateBootConnectorArray boot;
  const Case cases[] = {{"OPERATION_WRITE_CREATE_ARRAY", &plain, false},
                        {"OPERATION_WRITE_CREATE_CACHING_ARRAY", &caching, true},
                        {"OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY", &boot, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.op->name(), c.name);
    EXPECT_EQ(c.op->eType(), 1);
    EXPECT_EQ(c.op->typeModifier(), 7u);
    EXPECT_EQ(c.op->m_cachingArray, c.caching);
    EXPECT_TRUE(c.op->m_controllerUniqueId.empty());
    EXPECT_TRUE(c.op->m_arrayNumber.empty());
    EXPECT_TRUE(c.op->m_creationArgument.empty());
    EXPECT_EQ(c.op->m_drives.length, 16u);  // 128 drive numbers
    for (uint16_t n = 0; n < 128; ++n) EXPECT_FALSE(c.op->m_drives.test(n)) << n;
    EXPECT_EQ(c.op->m_Number, 0);
  }
}

TEST(UndoableOperations, NewLogicalDriveCreations) {
  Operations::WriteCreateLogicalDrive plain;
  Operations::WriteCreateCachingLogicalDrive caching;
  const std::array<uint8_t, 1024> zeros{};
  for (Operations::WriteCreateLogicalDrive* op : {&plain, static_cast<Operations::WriteCreateLogicalDrive*>(&caching)}) {
    SCOPED_TRACE(op->name());
    EXPECT_FALSE(op->m_arrayTarget);
    EXPECT_EQ(op->m_cachedDrive, 0);
    const auto& u = op->m_undo;
    EXPECT_TRUE(u.uniqueId.empty() && u.raidLevel.empty() && u.usableBlocks.empty() && u.sizeInKiB.empty());
    EXPECT_EQ(u.logicalDriveNumber, 0u);
    EXPECT_FALSE(u.caching);
    EXPECT_EQ(u.configuration, zeros);
    EXPECT_EQ(u.identification, zeros);
  }
  EXPECT_FALSE(plain.m_caching);
  EXPECT_TRUE(caching.m_caching);
  EXPECT_EQ(caching.name(), "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE");
}

TEST(UndoableOperations, NewLogicalDriveDeletion) {
  Operations::WriteDeleteLogicalDrive op;
  const auto& u = op.m_undo;
  for (const std::string* text : {&u.controllerUniqueId, &u.arrayUniqueId, &u.logicalDriveUniqueId,
                                  &u.volumeVisibility, &u.raidLevel, &u.stripeSize, &u.sectorCount,
                                  &u.usableBlocks, &u.arrayAccelerator})
    EXPECT_TRUE(text->empty());
  EXPECT_EQ(op.name(), "OPERATION_WRITE_DELETE_LOGICAL_DRIVE");
}

// Not built yet: performing, undoing and redoing fail and say so.
TEST(UndoableOperations, WorkNotBuiltYetFails) {
  namespace R = Interface::TAVORMod::OperationReturn;
  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->getDevicePtr();
  DriveMap none, data;
  data.length = 16;
  data.InitializeDriveMap();
  data.set(1);
  Common::shared_ptr<Core::Device> array(new Schema::Array(1, none, data, none, none, none, none, {},
                                                           Schema::Array::SPARE_DEDICATED, false));
  root->receive(array);
  Common::shared_ptr<Operations::WriteCreateCachingLogicalDrive> op(new Operations::WriteCreateCachingLogicalDrive());
  const Core::OperationReturn result = array->perform(op);
  EXPECT_FALSE(static_cast<bool>(result));
  EXPECT_EQ(result.getValueFor(R::ATTR_NAME_STATUS), R::ATTR_VALUE_STATUS_FAILURE);
  EXPECT_EQ(result.getValueFor(R::ATTR_NAME_OPERATION_EXTENDED_INFO),
            "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE is not built yet");
  EXPECT_FALSE(op->Undo());
  EXPECT_FALSE(op->Redo());
  EXPECT_EQ(op->ToString(), "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE is not built yet");
}

}  // namespace undoable_operations_test
