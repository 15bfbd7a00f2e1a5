// Container and drive changes made through the library on the emulated
// adapter, and what the next run reads of them: a logical drive of 4096-byte
// blocks beside one of 512-byte blocks, a global hot spare, secure erase
// with its password never written to any file of the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/velkor/fsa/adapter/EmulatedAdapter.h"
#include "velkor/fsa/adapter/ViewOfTasks.h"
#include "velkor/fsa/containers/ContainerCreate.h"
#include "velkor/fsa/containers/LogicalDriveCreate.h"
#include "velkor/fsa/devices/DeviceSettings.h"
#include "velkor/fsa/devices/Spares.h"
#include "velkor/fsa/devices/StorageDeviceOps.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/HandleTable.h"

namespace fsa_emulated {
namespace {

constexpr const char* kPassword = "ozs-iqkknr";

class ChangesOnEmulator : public EmulatedAdapter {
 protected:
  // The healthy adapter with two drives of 4096-byte blocks (targets 6 and
  // 7), secure erase supported, trace files present; opened read-write.
  void openChanging(const std::function<void(json&)>& more = {}) {
    open(
        [&](json& a, json&) {
          for (int k = 0; k < 2; ++k)
            a["drives"].push_back(
                {{"id", 8 + k}, {"bus", 0}, {"target", 6 + k}, {"blocks", 244140625}, {"blockSize", 4096}});
          a["generalInfo"]["supportedOptions"] = a["generalInfo"]["supportedOptions"].get<uint32_t>() | 0x40;
          if (more) more(a);
        },
        FSA_ACC_READ_WRITE);
    FsaLendTaskView(*UtilGetContextFromHandle(h_));
    // The call and FIB traces are written while their files exist.
    const std::filesystem::path logs = machine_->path() / "root/var/log";
    std::filesystem::create_directories(logs);
    for (const char* name : {"fsaapi.txt", "fsafibs.txt"}) std::ofstream(logs / name).flush();
  }
  // Closes this run and opens the next one on the saved machine.
  void nextRun() {
    FsaCloseAdapter(h_);
    h_ = nullptr;
    const std::string saved = machine_->description();
    guard_.reset();
    machine_->setDescription(saved);
    guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
    ASSERT_EQ(FsaOpenAdapter2A("kel0", nullptr, 20884, 0, 1, nullptr, nullptr, &h_, nullptr, 1), 1);
  }
  json adapter() { return json::parse(machine_->description())["controllers"][0]; }
};

TEST_F(ChangesOnEmulator, LogicalDrivesOfBothBlockSizesAreReadInTheNextRun) {
  openChanging();
  FSAAPI_CONTEXT& c = *UtilGetContextFromHandle(h_);
  struct Case {
    uint32_t number, block, target0;
    uint64_t size;  // blocks
  };
  // RAID 1 of two 1 GiB pieces from 1 MiB: 2097152 blocks of 512, 262144 of 4096.
  const Case cases[] = {{10, 512, 2, 2097152}, {11, 4096, 6, 262144}};
  for (const Case& k : cases) {
    FSA_STORAGE_DEVICE_SPACE m[2];
    for (uint32_t i = 0; i < 2; ++i) {
      m[i].device = at(0, k.target0 + i);
      m[i].offset = 1 << 20;
      m[i].length = 1ull << 30;
    }
    FsaLogicalDriveRequest r;
    r.raidType = 3;
    r.count = 2;
    r.members = m;
    r.stripe = 262144;
    r.blockSize = k.block;
    r.name = k.block == 512 ? "small-blocks" : "large-blocks";
    std::vector<uint8_t> header = FsaBuildLogicalDriveHeader(c, r, k.number, k.size);
    EXPECT_EQ(CT_VelkIoCreateLogicalDrive(&c, header.data(), static_cast<unsigned>(header.size())), 1);
  }
  nextRun();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.block);
    FSA_CONTAINER_INFO_EXTND* info = containerRecord(k.number);
    ASSERT_EQ(FsaGetContainerInfo2(h_, 0, &info->container, info, sizeof *info), 1);
    EXPECT_EQ(info->blockSize, k.block);
    EXPECT_EQ(info->sizeInBytes, 1ull << 30);
    EXPECT_EQ(info->numberOfElements, 2u);
  }
}

TEST_F(ChangesOnEmulator, AGlobalSpareIsListedInTheNextRun) {
  openChanging();
  FSA_STORAGE_DEVICE d = at(0, 1);
  uint32_t count = 1;
  ASSERT_EQ(FsaFailoverSpace(h_, nullptr, FSA_FF_ADD_GLOBAL_SPARE, &count, &d), 1);
  nextRun();
  FSA_STORAGE_DEVICE listed[4];
  count = 4;
  ASSERT_EQ(FsaFailoverSpace(h_, nullptr, FSA_FF_GET_GLOBAL_SPARE, &count, listed), 1);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(listed[0].target, 1u);
  EXPECT_EQ(listed[1].target, 5u);
  count = 1;
  EXPECT_EQ(FsaFailoverSpace(h_, nullptr, FSA_FF_REMOVE_GLOBAL_SPARE, &count, &d), 122) << "a read-only run";
}

// Every file under the machine's root that the run wrote, read whole; the
// emulated machine's own state (its description) is not among them.
std::vector<std::pair<std::string, std::string>> writtenFiles(const std::filesystem::path& machine) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(machine)) {
    if (!e.is_regular_file() || e.path().filename() == "machine.json") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    out.emplace_back(e.path().string(), s.str());
  }
  return out;
}

TEST_F(ChangesOnEmulator, SecureEraseWithThePasswordSettingLeavesNoPasswordInAnyFile) {
  openChanging([](json& a) { a["drives"][1]["eraseFails"] = true; });
  FSA_STORAGE_DEVICE_PARAMS params;
  params.password = kPassword;
  FSA_STORAGE_DEVICE first = at(0, 0), failing = at(0, 1);
  EXPECT_EQ(FsaStorageDevice2(h_, &first, FSA_SDO_SECURE_ERASE, &params, nullptr), 1);
  EXPECT_EQ(FsaStorageDevice2(h_, &failing, FSA_SDO_SECURE_ERASE, &params, nullptr), 72);
  const json a = adapter();
  EXPECT_EQ(a["drives"][0]["secureErases"], 1);
  EXPECT_FALSE(a["drives"][0].contains("ataPassword")) << "the erase cleared the drive's password";
  EXPECT_FALSE(a["drives"][1].contains("secureErases"));
  EXPECT_FALSE(a["drives"][1].contains("ataPassword")) << "a failed erase does not leave the drive locked";
  // The trace files were written, and neither they nor any other file of
  // the run holds the password.
  EXPECT_NE(machine_->hostFile("/var/log/fsafibs.txt"), "");
  EXPECT_NE(machine_->hostFile("/var/log/fsaapi.txt"), "");
  for (const auto& [path, text] : writtenFiles(machine_->path())) {
    EXPECT_EQ(text.find(kPassword), std::string::npos) << path;
  }
}

TEST_F(ChangesOnEmulator, AnotherPasswordSettingSelectsTheAtaPath) {
  openChanging();
  FSA_STORAGE_DEVICE_PARAMS params;
  params.password = "x7-local-secret";
  FSA_STORAGE_DEVICE d = at(0, 0);
  // Not the setting: an erase with that password alone, which the drive
  // refuses as it has none set.
  EXPECT_EQ(FsaStorageDevice2(h_, &d, FSA_SDO_SECURE_ERASE, &params, nullptr), 72);
  EXPECT_FALSE(adapter()["drives"][0].contains("secureErases"));
  ASSERT_EQ(FsaSetErasePasswordSetting(h_, common::Secret("x7-local-secret")), 1);
  EXPECT_EQ(FsaStorageDevice2(h_, &d, FSA_SDO_SECURE_ERASE, &params, nullptr), 1);
  EXPECT_EQ(adapter()["drives"][0]["secureErases"], 1);
  EXPECT_EQ(FsaSetErasePasswordSetting(h_, common::Secret(std::string(32, 'a'))), 7);
}

}  // namespace
}  // namespace fsa_emulated
