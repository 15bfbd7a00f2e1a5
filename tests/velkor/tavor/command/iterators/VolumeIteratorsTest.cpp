// The volume and extent iterators: volumes through the command cache (kept
// per adapter while its cache is on), extents always listed afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/machine/Counters.h"
#include "tests/velkor/tavor/sys/VolumeMachine.h"
#include "velkor/tavor/command/cache/CommandCache.h"
#include "velkor/tavor/command/iterators/VolumeIterators.h"

using testsupport::BmicMachine;

namespace {

const std::string kArray =
    testsupport::volumeController(testsupport::kArrayKey, "vantlepqi", "010400", "ARRAY_CONTROLLER");

class VolumeIterators : public ::testing::Test {
 protected:
  VolumeIterators() { testsupport::writeMountTables(machine_.machine()); }
  ~VolumeIterators() override { Interface::CommandMod::SetCommandCacheState(false); }

  // Page lists the volumes were asked for so far.
  uint64_t pageLists() {
    return machine_.os().machine().counters().opcodeCount("bmic", "volume vpd 0x00");
  }

  std::vector<std::string> nodes(StorageVolumeIterator& it) {
    std::vector<std::string> out;
    for (auto v = it.begin(); v != it.end(); ++v) {
      Core::SysMod::HandleFields fields;
      Core::SysMod::toPropertyTable(*v, fields);
      out.push_back(fields[4]);
    }
    return out;
  }

  BmicMachine machine_{testsupport::volumeControllers()};
};

TEST_F(VolumeIterators, WithoutTheCacheEachIteratorAsksTheSystem) {
  StorageVolumeIterator first(kArray);
  EXPECT_EQ(nodes(first), (std::vector<std::string>{"/dev/sdb", "/dev/sde", "/dev/sdj"}));
  EXPECT_EQ(pageLists(), 3u);
  StorageVolumeIterator second(kArray);
  EXPECT_EQ(second.size(), 3u);
  EXPECT_EQ(pageLists(), 6u);
}

TEST_F(VolumeIterators, AdapterWithItsCacheOnIsAskedOnceUntilItsMemoryIsEmptied) {
  using namespace Interface::CommandMod;
  SetCommandCacheState(true);
  SetDefaultCacheFlag(true);
  InsertCacheState(kArray);
  StorageVolumeIterator first(kArray);
  StorageVolumeIterator second(kArray);
  EXPECT_EQ(nodes(second), nodes(first));
  EXPECT_EQ(pageLists(), 3u);
  // A request that may change the adapter empties its memory.
  EmptyCacheFor(kArray);
  StorageVolumeIterator third(kArray);
  EXPECT_EQ(third.size(), 3u);
  EXPECT_EQ(pageLists(), 6u);
  // An adapter switched off passes through.
  SetCacheStateForDevice(kArray, false);
  StorageVolumeIterator fourth(kArray);
  StorageVolumeIterator fifth(kArray);
  EXPECT_EQ(pageLists(), 12u);
}

TEST_F(VolumeIterators, ExtentsAreListedAfreshFromTheLatestMountTables) {
  using namespace Interface::CommandMod;
  SetCommandCacheState(true);
  SetDefaultCacheFlag(true);
  InsertCacheState(kArray);
  StorageVolumeIterator volumes(kArray);
  const std::string sdb = *volumes.begin();
  StorageExtentIterator extents(sdb);
  ASSERT_EQ(extents.size(), 1u);
  EXPECT_EQ(extents.beginExtent()->number, 2u);
  EXPECT_EQ(extents.beginExtent()->mountPoint, "/data,/srv/data");
  EXPECT_EQ(std::next(extents.beginExtent()), extents.endExtent());

  // No memory of extents: an emptied mount map shows at once.
  Interface::SysMod::Discovery::s_PartitionMountMap.clear();
  StorageExtentIterator none(sdb);
  EXPECT_EQ(none.size(), 0u);
  EXPECT_EQ(none.beginExtent(), none.endExtent());
}

}  // namespace
