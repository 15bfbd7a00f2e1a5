// tests/e2e/machines/velkor-fsa-three-adapters read through the library.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/fsa/adapter/EmulatedAdapter.h"
#include "velkor/fsa/adapter/DeviceCounts.h"
#include "velkor/fsa/devices/Enclosure.h"
#include "velkor/fsa/devices/ErrorTunable.h"
#include "velkor/fsa/devices/PreservedCache.h"
#include "velkor/fsa/devices/Spares.h"
#include "velkor/fsa/devices/StorageDevice.h"

namespace {

using namespace fsa_emulated;

// tests/e2e/machines/velkor-fsa-three-adapters: kel0 a RAID 1 and a RAID 5
// with a global hot spare, kel1 a RAID 10 and a RAID 1 with a dedicated
// spare behind a SAF-TE processor, kel2 two RAID 1 of 4096-byte blocks with
// preserved cache and a user-defined error-handling profile.
class ThreeAdapters : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_ = std::make_unique<testsupport::TempMachine>(fixture("velkor-fsa-three-adapters").dump());
    guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
    for (int n = 0; n < 3; ++n) {
      const std::string name = "kel" + std::to_string(n);
      // kel1 answers paused to the first two pause queries of the run.
      FSA_STATUS st = 301;
      for (int tries = 0; tries < 5 && st == 301; ++tries) {
        st = FsaOpenAdapter2A(name.c_str(), nullptr, 20884, 0, 1, nullptr, nullptr, &h_[n], nullptr, 1);
      }
      ASSERT_EQ(st, 1);
    }
  }
  void TearDown() override {
    for (FsaHandle h : h_)
      if (h != nullptr) FsaCloseAdapter(h);
  }
  std::unique_ptr<testsupport::TempMachine> machine_;
  std::unique_ptr<testsupport::EmulatedOsGuard> guard_;
  FsaHandle h_[3] = {};
};

TEST_F(ThreeAdapters, EachAdapterReportsItsOwnConfiguration) {
  struct Row {
    uint32_t devices, logical;
    std::vector<uint64_t> bytes;
    std::vector<uint32_t> blockSizes;
  };
  const Row rows[] = {
      {6, 2, {1953000000ull * 512, 3906000000ull * 512}, {512, 512}},
      {8, 2, {3906000000ull * 512, 1953000000ull * 512}, {512, 512}},
      {4, 2, {244000000ull * 4096, 244000000ull * 4096}, {4096, 4096}},
  };
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const Row& r = rows[n];
    EXPECT_EQ(FsaGetPhysicalDeviceCount(h_[n]), r.devices);
    EXPECT_EQ(FsaGetLogicalDeviceCount(h_[n]), r.logical);
    auto info = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
    const tag_FSA_CONTAINER* previous = nullptr;
    tag_FSA_CONTAINER last;
    for (size_t i = 0; i < r.bytes.size(); ++i) {
      ASSERT_EQ(FsaGetContainerInfo2(h_[n], 1, previous, info.get(), FSA_MAX_CONTAINER_INFO_EXTND_SIZE), 1);
      EXPECT_EQ(info->sizeInBytes, r.bytes[i]);
      EXPECT_EQ(info->blockSize, r.blockSizes[i]);
      last = info->container;
      previous = &last;
    }
    EXPECT_EQ(FsaGetContainerInfo2(h_[n], 1, previous, info.get(), FSA_MAX_CONTAINER_INFO_EXTND_SIZE), 17);
  }
}

TEST_F(ThreeAdapters, SparesSafteSlotsPreservedCacheAndProfile) {
  std::vector<FSA_STORAGE_DEVICE> devices(64);
  uint32_t count = 64;
  ASSERT_EQ(FsaFailoverSpace(h_[0], nullptr, FSA_FF_GET_GLOBAL_SPARE, &count, devices.data()), 1);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(devices[0].target, 5u);
  count = 64;
  ASSERT_EQ(FsaFailoverSpace(h_[1], nullptr, FSA_FF_GET_GLOBAL_SPARE, &count, devices.data()), 1);
  EXPECT_EQ(count, 0u);
  tag_FSA_CONTAINER mirror{1, 0, 0};
  count = 64;
  ASSERT_EQ(FsaFailoverSpace(h_[1], &mirror, FSA_FF_GETFAILOVER, &count, devices.data()), 1);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(devices[0].target, 6u);

  FSA_STORAGE_DEVICE processor = at(0, 15);
  FSA_STORAGE_DEVICE_INFO info;
  ASSERT_EQ(FsaGetStorageDeviceInfo(h_[1], false, &processor, &info), 1);
  EXPECT_EQ(info.stdDevType, 3u);
  EXPECT_EQ(std::string(info.inquiryExtra.begin() + 8, info.inquiryExtra.begin() + 14), "SAF-TE");
  FSA_ENCLOSURE_MGT emp;
  emp.functionCode = FSA_ECM_GET_EMP_INFO;
  ASSERT_EQ(FsaEnclosureMgt(h_[1], &emp), 1);
  EXPECT_EQ(emp.parameters[0], 0u);
  EXPECT_EQ(emp.parameters[1], 15u);
  EXPECT_NE(emp.parameters[3], kEcmSes2Marker);
  FSA_ENCLOSURE_MGT status;
  status.functionCode = FSA_ECM_ENCLOSURE_OP;
  status.subCommand = kEcmReadStatus;
  ASSERT_EQ(FsaEnclosureMgt(h_[1], &status), 1);
  uint32_t seventh = 0, eighth = 0;
  std::memcpy(&seventh, status.inlineData.data() + 44 * 6, 4);
  std::memcpy(&eighth, status.inlineData.data() + 44 * 7, 4);
  EXPECT_EQ(seventh, 6u);
  EXPECT_EQ(eighth, 0xFFFFFFFFu) << "an empty slot";

  auto preserved = std::make_unique<FSA_PRESERVED_CACHE_INFO>();
  ASSERT_EQ(FsaGetPreservedLogicalDriveInfo(h_[2], preserved.get()), 1);
  EXPECT_EQ(preserved->version, 2u);
  EXPECT_EQ(preserved->count, 1u);
  EXPECT_EQ(preserved->totalPages, 1024u);
  EXPECT_EQ(FsaGetPreservedLogicalDriveInfo(h_[0], preserved.get()), 6);
  uint32_t profile = 0;
  ASSERT_EQ(FsaGetErrorTunableProfileID(h_[2], &profile), 1);
  EXPECT_EQ(profile, 4u);
}

}  // namespace
