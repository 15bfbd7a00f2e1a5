// Deleting a logical drive on the machine's emulated controller, from the
// handles discovery makes: what the volume and the controller hold
// afterwards, on disk, when the delete (51h) succeeds and when it fails.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/schema/emulated/EmulatedController.h"
#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

using testsupport::BmicMachine;
using testsupport::Bytes;
using DevicePtr = Common::shared_ptr<Core::Device>;

namespace emulated_deletion_test {

const char kVolumeId[] = "600508B1001C0123456789ABCDEF0011";
const Bytes kVolumeIdBytes = {0x60, 0x05, 0x08, 0xB1, 0x00, 0x1C, 0x01, 0x23,
                              0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x00, 0x11};
constexpr uint64_t kLastBlock = 255;

// Logical drive 2 with an MBR in block 0, a GPT header in block 1 naming
// its backup in the last block, and the controller's two boot-volume
// entries (parameters bytes 156 and 172) naming it.
nlohmann::json volumeFields(uint32_t blockSize) {
  Bytes mbr(blockSize, 0), gpt(blockSize, 0), backup(blockSize, 0);
  for (std::size_t i = 0; i < 446; ++i) mbr[i] = static_cast<uint8_t>(i * 3 + 1);
  mbr[510] = 0x55;
  mbr[511] = 0xAA;
  std::memcpy(gpt.data(), "EFI PART", 8);
  gpt[32] = static_cast<uint8_t>(kLastBlock);
  std::memcpy(backup.data(), "EFI PART", 8);
  backup[32] = 0x01;
  Bytes configuration(1024, 0);
  configuration[10] = 0x21;
  configuration[24] = static_cast<uint8_t>(blockSize);
  configuration[25] = static_cast<uint8_t>(blockSize >> 8);
  Bytes parameters(512, 0);
  std::copy(kVolumeIdBytes.begin(), kVolumeIdBytes.end(), parameters.begin() + 156);
  std::copy(kVolumeIdBytes.begin(), kVolumeIdBytes.end(), parameters.begin() + 172);
  nlohmann::json volume = {{"lun", "0200004000000000"},
                           {"identifier", kVolumeId},
                           {"configuration", testsupport::hexText(configuration)},
                           {"blockSize", blockSize},
                           {"blockCount", kLastBlock + 1},
                           {"blocks", {{"0", testsupport::hexText(mbr)},
                                       {"1", testsupport::hexText(gpt)},
                                       {std::to_string(kLastBlock), testsupport::hexText(backup)}}}};
  // a controller of the CISS driver: its logical drives take block I/O
  return {{"driver", "kran"}, {"parameters", testsupport::hexText(parameters)}, {"logicalDrives", {volume}}};
}

void set(Core::Device& d, const char* name, const std::string& value) {
  d.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

struct Deletion {
  BmicMachine machine;
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr ac, array, ld;

  Deletion(uint32_t blockSize, const nlohmann::json& faults)
      : machine(testsupport::emulatedController(volumeFields(blockSize), faults)) {
    ::Operations::s_allowBusScans = false;
    const std::string controller = testsupport::discoveredController();
    const std::string volume = testsupport::discoveredLogicalDrive(controller, 2);
    EXPECT_FALSE(volume.empty());
    ac = DevicePtr(new Schema::ArrayController(controller, false, 32, 128, "1"));
    root->receive(ac);
    set(*ac, "ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE");
    DriveMap none, data;
    data.length = 16;
    data.InitializeDriveMap();
    data.set(0);
    array = DevicePtr(new Schema::Array(0, none, data, none, none, none, none, {},
                                        Schema::Array::SPARE_DEDICATED, false));
    ac->receive(array);
    ld = DevicePtr(new Schema::LogicalDrive(2, volume));
    set(*ld, "ATTR_NAME_BLOCK_SIZE", std::to_string(blockSize));
    set(*ld, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    set(*ld, "ATTR_NAME_TOTAL_BLOCKS", std::to_string(kLastBlock + 1));
    set(*ld, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", kVolumeId);
    array->receive(ld);
  }
  ~Deletion() { ::Operations::s_allowBusScans = true; }

  std::string remove() {
    return Schema::LogicalDrive::deleteLuns(*ld, dynamic_cast<BMICDevice&>(*ac), false, false)
        .getValueFor("ATTR_NAME_STATUS");
  }
  nlohmann::json onDisk() const { return testsupport::controllerOnDisk(machine); }
  Bytes block(uint64_t lba) const {
    const nlohmann::json blocks = onDisk()["logicalDrives"][0]["blocks"];
    const std::string key = std::to_string(lba);
    return blocks.contains(key) ? testsupport::bytesOf(blocks[key].get<std::string>()) : Bytes();
  }
};

// The delete succeeds: the drive is gone, its MBR signature (bytes 510-511
// of block 0, whatever the block size) and both GPT headers are defaced, and
// the controller names it as a boot volume no more.
TEST(EmulatedDeletion, DeletedVolumeLosesItsBootRecords) {
  for (uint32_t blockSize : {512u, 4096u}) {
    SCOPED_TRACE(blockSize);
    Deletion d(blockSize, nlohmann::json::array());
    EXPECT_EQ(d.remove(), "ATTR_VALUE_STATUS_SUCCESS");
    const Bytes configuration = testsupport::bytesOf(d.onDisk()["logicalDrives"][0]["configuration"]);
    ASSERT_EQ(configuration.size(), 1024u);
    EXPECT_EQ(configuration[10], 0);
    EXPECT_EQ(configuration[11], 0);
    const Bytes mbr = d.block(0);
    ASSERT_EQ(mbr.size(), blockSize);
    EXPECT_FALSE(mbr[510] == 0x55 && mbr[511] == 0xAA);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(d.block(1).data()), 8), "EFI PART");
    EXPECT_NE(std::string(reinterpret_cast<const char*>(d.block(kLastBlock).data()), 8), "EFI PART");
    const Bytes parameters = testsupport::bytesOf(d.onDisk()["parameters"]);
    EXPECT_EQ(Bytes(parameters.begin() + 156, parameters.begin() + 188), Bytes(32, 0));
  }
}

// The controller refuses the delete: blocks 0, 1 and the backup GPT header
// are byte for byte as before, and both boot-volume entries are back.
TEST(EmulatedDeletion, RefusedDeleteLeavesTheVolumeAsItWas) {
  for (uint32_t blockSize : {512u, 4096u}) {
    SCOPED_TRACE(blockSize);
    const nlohmann::json refuse51 = {
        {{"family", "bmic"}, {"command", "bmic write 0x51"}, {"status", 0x052400}, {"level", "command"}}};
    Deletion d(blockSize, refuse51);
    const nlohmann::json before = d.onDisk();
    EXPECT_EQ(d.remove(), "ATTR_VALUE_STATUS_FAILURE");
    const nlohmann::json after = d.onDisk();
    for (const char* lba : {"0", "1", "255"})
      EXPECT_EQ(after["logicalDrives"][0]["blocks"][lba], before["logicalDrives"][0]["blocks"][lba]) << lba;
    EXPECT_EQ(after["logicalDrives"][0]["configuration"], before["logicalDrives"][0]["configuration"]);
    EXPECT_EQ(after["parameters"], before["parameters"]);
    // the boot records were defaced and put back: the controller saw the writes
    int writes = 0;
    for (const auto& frame : d.machine.firmware().log())
      if (!frame.cdb.empty() && (frame.cdb[0] == 0x8A || (frame.cdb[0] == 0x27 && frame.cdb[6] == 0x63))) ++writes;
    EXPECT_GE(writes, 6);
  }
}

}  // namespace emulated_deletion_test
