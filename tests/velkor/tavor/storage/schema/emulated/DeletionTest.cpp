// Deleting logical drives against a controller with volumes behind the real
// pass-through path: what reaches the controller, and what the volumes and
// the controller hold afterwards, also when the delete itself fails.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/schema/emulated/VolumeController.h"
#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

using testsupport::ControllerMachine;
using testsupport::VolumeController;
using DevicePtr = Common::shared_ptr<Core::Device>;

namespace {

const char kVolumeId[] = "600508B1001C0123456789ABCDEF0011";
const uint8_t kVolumeIdBytes[16] = {0x60, 0x05, 0x08, 0xB1, 0x00, 0x1C, 0x01, 0x23,
                                    0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x00, 0x11};

void set(Core::Device& d, const char* name, const std::string& value) {
  d.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

struct Fixture {
  ControllerMachine machine;
  VolumeController controller{machine};
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr ac;

  Fixture() {
    ::Operations::s_allowBusScans = false;  // no rescan message in these journals
    ac = DevicePtr(new Schema::ArrayController(ControllerMachine::controllerHandle(), false, 32, 128, "1"));
    root->receive(ac);
    set(*ac, "ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE");
  }
  ~Fixture() { ::Operations::s_allowBusScans = true; }

  DevicePtr array(uint16_t number) {
    // arrays are told apart by their data drives: drive n for array n
    DriveMap none, data;
    data.length = 16;
    data.InitializeDriveMap();
    data.set(number);
    DevicePtr a(new Schema::Array(number, none, data, none, none, none, none, {},
                                  Schema::Array::SPARE_DEDICATED, false));
    ac->receive(a);
    return a;
  }

  // A logical drive with a configuration (field 10 non-zero) and, when
  // asked, an MBR and a GPT whose backup header is the volume's last block.
  DevicePtr volume(DevicePtr parent, uint16_t n, uint32_t blockSize, bool bootRecords,
                   const std::string& status = "ATTR_VALUE_STATUS_OK") {
    auto& v = controller.volumes[n];
    v.blockSize = blockSize;
    v.config[10] = 0x21;
    v.config[24] = static_cast<uint8_t>(blockSize);
    v.config[25] = static_cast<uint8_t>(blockSize >> 8);
    if (bootRecords) {
      auto& b0 = v.block(0);
      for (std::size_t i = 0; i < blockSize; ++i) b0[i] = static_cast<uint8_t>(i * 3);
      b0[510] = 0x55;
      b0[511] = 0xAA;
      auto& b1 = v.block(1);
      std::memcpy(b1.data(), "EFI PART", 8);
      b1[32] = 0xFF;  // backup header at block 255
      auto& backup = v.block(255);
      std::memcpy(backup.data(), "EFI PART", 8);
      backup[32] = 0x01;
    }
    DevicePtr ld(new Schema::LogicalDrive(n, VolumeController::volumeHandle(n)));
    set(*ld, "ATTR_NAME_BLOCK_SIZE", std::to_string(blockSize));
    set(*ld, "ATTR_NAME_STATUS", status);
    set(*ld, "ATTR_NAME_TOTAL_BLOCKS", "256");
    parent->receive(ld);
    return ld;
  }

  Core::OperationReturn remove(Core::Device& device) {
    return Schema::LogicalDrive::deleteLuns(device, dynamic_cast<BMICDevice&>(*ac), false, false);
  }
};

std::string status(const Core::OperationReturn& r) { return r.getValueFor("ATTR_NAME_STATUS"); }

TEST(Deletion, DefacesBootRecordsAndClearsBootVolumes) {
  for (uint32_t blockSize : {512u, 4096u}) {
    SCOPED_TRACE(blockSize);
    Fixture f;
    DevicePtr a = f.array(0);
    DevicePtr ld = f.volume(a, 2, blockSize, true);
    set(*ld, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", kVolumeId);
    std::memcpy(f.controller.parameters.data() + 156, kVolumeIdBytes, 16);  // primary
    std::memcpy(f.controller.parameters.data() + 172, kVolumeIdBytes, 16);  // and secondary
    f.controller.current_ = 2;
    const Core::OperationReturn r = f.remove(*ld);
    EXPECT_EQ(status(r), "ATTR_VALUE_STATUS_SUCCESS");
    auto& v = f.controller.volumes[2];
    EXPECT_TRUE(v.deleted);
    // the MBR's boot signature is at 510-511 on every block size
    EXPECT_EQ(v.block(0)[510], 0xDE);
    EXPECT_EQ(v.block(0)[511], 0xAD);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(v.block(1).data()), 8), "DEADDEAD");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(v.block(255).data()), 8), "DEADDEAD");
    EXPECT_EQ(std::vector<uint8_t>(f.controller.parameters.begin() + 156, f.controller.parameters.begin() + 188),
              std::vector<uint8_t>(32, 0));
    const std::vector<std::string> expected = {
        "88 0", "8A 0",                      // the MBR, defaced
        "88 1", "8A 1", "88 255", "8A 255",  // the GPT header and its backup
        "64 LD0", "63 LD0",                  // both boot entries cleared in one write
        "50 LD2", "51 LD2"};
    EXPECT_EQ(f.controller.journal, expected);
  }
}

// The delete is refused: the volume keeps its data as it was and the
// controller its boot volumes.
TEST(Deletion, FailedDeleteLeavesTheVolumeAsItWas) {
  Fixture f;
  DevicePtr a = f.array(0);
  DevicePtr ld = f.volume(a, 3, 512, true);
  set(*ld, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", kVolumeId);
  std::memcpy(f.controller.parameters.data() + 156, kVolumeIdBytes, 16);
  f.controller.current_ = 3;
  f.controller.failing.insert(0x51);
  const auto before = f.controller.volumes[3].blocks;
  const auto parametersBefore = f.controller.parameters;
  const Core::OperationReturn r = f.remove(*ld);
  EXPECT_EQ(status(r), "ATTR_VALUE_STATUS_FAILURE");
  EXPECT_EQ(r.getValueFor("ATTR_NAME_SCSI_STATUS"), "2");
  EXPECT_FALSE(f.controller.volumes[3].deleted);
  for (uint64_t lba : {0ull, 1ull, 255ull})
    EXPECT_EQ(f.controller.volumes[3].block(lba), before.at(lba)) << lba;
  EXPECT_EQ(f.controller.parameters, parametersBefore);
}

// An array's drives go from the largest data offset down; the first failure
// ends the pass and is the answer.
TEST(Deletion, ArrayDrivesByDataOffset) {
  struct Case {
    const char* name;
    bool secondUnreadable;
    std::vector<std::string> commands;
    const char* status;
  };
  const Case cases[] = {
      {"all deleted", false,
       {"50 LD3", "51 LD3", "50 LD2", "51 LD2", "50 LD1", "51 LD1"}, "ATTR_VALUE_STATUS_SUCCESS"},
      {"second fails", true, {"50 LD3", "51 LD3", "50 LD2"}, "ATTR_VALUE_STATUS_FAILURE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    DevicePtr a = f.array(0);
    const std::pair<uint16_t, const char*> drives[] = {{1, "0"}, {2, "1000"}, {3, "5000"}};
    for (const auto& d : drives) {
      DevicePtr ld = f.volume(a, d.first, 512, false, "ATTR_VALUE_STATUS_FAILED");
      set(*ld, "ATTR_NAME_DATA_OFFSET", d.second);
    }
    if (c.secondUnreadable) f.controller.volumes[2].deleted = true;  // its configuration read fails
    const Core::OperationReturn r = f.remove(*a);
    EXPECT_EQ(f.controller.journal, c.commands);
    EXPECT_EQ(status(r), c.status);
  }
}

TEST(Deletion, CacheVolumeOfAnotherArrayFailsTheCheck) {
  Fixture f;
  DevicePtr data = f.array(0);
  DevicePtr cache = f.array(1);
  set(*cache, "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE");
  DevicePtr primary = f.volume(data, 1, 512, false);
  set(*primary, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN");
  set(*primary, "ATTR_NAME_CACHE_LUN", "7");
  DevicePtr foreignCache = f.volume(cache, 8, 512, false);
  set(*foreignCache, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN");
  set(*foreignCache, "ATTR_NAME_PRIMARY_LUN", "4");  // a drive of another array
  set(*foreignCache, "ATTR_NAME_DATA_OFFSET", "9000");
  const Core::OperationReturn r = f.remove(*data);
  EXPECT_EQ(status(r), "ATTR_VALUE_STATUS_FAILURE");
  EXPECT_TRUE(f.controller.journal.empty());
}

// A caching pair: the cache volume's caching is dissolved and the cache
// volume deleted before its primary.
TEST(Deletion, CachingPairGoesCacheFirst) {
  Fixture f;
  DevicePtr data = f.array(0);
  DevicePtr cache = f.array(1);
  set(*cache, "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE");
  DevicePtr primary = f.volume(data, 1, 512, false, "ATTR_VALUE_STATUS_FAILED");
  set(*primary, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN");
  set(*primary, "ATTR_NAME_CACHE_LUN", "7");
  DevicePtr cacheVolume = f.volume(cache, 7, 512, false);
  set(*cacheVolume, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN");
  set(*cacheVolume, "ATTR_NAME_PRIMARY_LUN", "1");
  const Core::OperationReturn r = f.remove(*data);
  EXPECT_EQ(status(r), "ATTR_VALUE_STATUS_SUCCESS");
  const std::vector<std::string> expected = {"C0 LD1", "50 LD7", "51 LD7", "50 LD1", "51 LD1"};
  EXPECT_EQ(f.controller.journal, expected);
  EXPECT_TRUE(f.controller.volumes[7].deleted);
  EXPECT_TRUE(f.controller.volumes[1].deleted);
}

// The controller parameters are read once for the whole deletion, and
// written once per drive that was a boot volume.
TEST(Deletion, ControllerParametersReadOncePerCall) {
  Fixture f;
  DevicePtr a = f.array(0);
  const char* ids[] = {"600508B1001C0123456789ABCDEF0011", "600508B1001C0123456789ABCDEF0022"};
  for (int i = 0; i < 2; ++i) {
    DevicePtr ld = f.volume(a, static_cast<uint16_t>(i + 1), 512, false, "ATTR_VALUE_STATUS_FAILED");
    set(*ld, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", ids[i]);
    set(*ld, "ATTR_NAME_DATA_OFFSET", i == 0 ? "100" : "0");
  }
  uint8_t second[16];
  std::memcpy(second, kVolumeIdBytes, 16);
  second[15] = 0x22;
  std::memcpy(f.controller.parameters.data() + 156, kVolumeIdBytes, 16);
  std::memcpy(f.controller.parameters.data() + 172, second, 16);
  EXPECT_EQ(status(f.remove(*a)), "ATTR_VALUE_STATUS_SUCCESS");
  const std::vector<std::string> expected = {"64 LD0", "63 LD0", "50 LD1", "51 LD1",
                                             "63 LD0", "50 LD2", "51 LD2"};
  EXPECT_EQ(f.controller.journal, expected);
  EXPECT_EQ(std::vector<uint8_t>(f.controller.parameters.begin() + 156, f.controller.parameters.begin() + 188),
            std::vector<uint8_t>(32, 0));
}

// A malformed identifier clears nothing and costs no parameter read.
TEST(Deletion, MalformedVolumeIdentifierIsNotMatched) {
  Fixture f;
  DevicePtr a = f.array(0);
  DevicePtr ld = f.volume(a, 1, 512, false, "ATTR_VALUE_STATUS_FAILED");
  set(*ld, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "600508B1001C01234567");  // too short
  std::memcpy(f.controller.parameters.data() + 156, kVolumeIdBytes, 16);
  EXPECT_EQ(status(f.remove(*a)), "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_EQ(f.controller.journal, (std::vector<std::string>{"50 LD1", "51 LD1"}));
}

}  // namespace
