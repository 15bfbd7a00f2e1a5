// Preparing drives for containers: one drive through its boot record, sets
// of drives through one physical-device operation, protection; tasks are
// stopped first where asked, and a drive that still carries a live container
// is not written over.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/velkor/fsa/containers/CreationFirmware.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/devices/DeviceInit.h"

namespace device_init_test {

using namespace creation_test;

struct Tasks : FsaContainerTaskView {
  mutable std::vector<uint32_t> stopped;
  std::vector<uint32_t> running;
  std::vector<uint32_t> containerTasks(FSAAPI_CONTEXT*, uint32_t) const override { return {}; }
  std::vector<uint32_t> driveTasks(FSAAPI_CONTEXT*, uint32_t) const override { return running; }
  FSA_STATUS stopDriveTasks(FSAAPI_CONTEXT*, uint32_t handle) const override {
    stopped.push_back(handle);
    return refuse ? 6 : 1;
  }
  bool refuse = false;
};

struct Drives : Firmware {
  Tasks tasks;
  Drives() {
    ctx()->supplementFeatureBits |= 0x400;
    ctx()->supplementOptions2 |= 0x20;
    FsaContainerStateOf(adapter.context()).taskView = &tasks;
  }
  std::vector<FSA_STORAGE_DEVICE> drives(std::initializer_list<uint32_t> targets) {
    std::vector<FSA_STORAGE_DEVICE> out;
    for (uint32_t t : targets) {
      FSA_STORAGE_DEVICE d;
      d.target = t;
      out.push_back(d);
    }
    return out;
  }
  // The operation and slices of the physical-device request.
  std::pair<uint8_t, std::vector<uint32_t>> operation() const {
    const auto sent = sentOf(251);
    EXPECT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& r = sent.at(0)->payload;
    std::vector<uint32_t> slices;
    for (uint32_t i = 0; i < le32(r, 4); ++i) slices.push_back(le32(r, 8 + 4 * i));
    return {r[1], slices};
  }
};

TEST(DeviceSetInit, StopsTasksAndSendsTheSlices) {
  Drives f;
  auto list = f.drives({2, 3});
  FSA_STORAGE_DEVICE* p = list.data();
  uint32_t count = 2;
  ASSERT_EQ(FsaInitStorageDeviceSetForFsa(f.adapter.handle(), 1, 1, &p, &count, 0, 0), 1);
  EXPECT_EQ(f.tasks.stopped, (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(f.operation(), (std::pair<uint8_t, std::vector<uint32_t>>{0, {12, 13}}));
  EXPECT_EQ(count, 2u);
}

TEST(DeviceSetInit, UninitialiseAndProtect) {
  struct Case {
    const char* name;
    bool protect;
    int flag;
    uint8_t op;
  };
  const Case cases[] = {{"uninitialise", false, 1, 3}, {"protect", true, 1, 1}, {"unprotect", true, 0, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Drives f;
    auto list = f.drives({4});
    FSA_STORAGE_DEVICE* p = list.data();
    uint32_t count = 1;
    const FSA_STATUS st = k.protect ? FsaProtectStorageDeviceSet(f.adapter.handle(), &p, &count, 0, k.flag)
                                    : FsaInitStorageDeviceSetForFsa(f.adapter.handle(), 1, 1, &p, &count, 0, k.flag);
    ASSERT_EQ(st, 1);
    EXPECT_EQ(f.operation(), (std::pair<uint8_t, std::vector<uint32_t>>{k.op, {14}}));
  }
}

TEST(DeviceSetInit, TheFirmwareNamesTheDrivesItDidNotFinish) {
  Drives f;
  f.phyDevStatus = 226;  // not every drive done
  f.phyDevLeft = std::vector<uint32_t>{13};
  auto list = f.drives({2, 3});
  FSA_STORAGE_DEVICE* p = list.data();
  uint32_t count = 2;
  EXPECT_EQ(FsaInitStorageDeviceSetForFsa(f.adapter.handle(), 1, 1, &p, &count, 0, 0), 6);
  EXPECT_EQ(count, 1u);
}

TEST(DeviceSetInit, RefusalsThatSendNothing) {
  struct Case {
    const char* name;
    uint32_t count;
    int all;
    std::function<void(Drives&)> setup;
    FSA_STATUS status;
  };
  const Case cases[] = {
      {"no drives", 0, 0, {}, 7},
      {"more than 256 drives", 257, 0, {}, 7},
      {"all drives", 1, 1, {}, 7},
      {"an adapter without drive sets", 1, 0, [](Drives& f) { f.ctx()->supplementFeatureBits &= ~0x400u; }, 31},
      {"a task that will not stop", 1, 0, [](Drives& f) { f.tasks.refuse = true; }, 6},
      {"a task still running", 1, 0, [](Drives& f) { f.tasks.running = {19}; }, 145},
      {"a live partition of an existing container", 1, 0,
       [](Drives& f) {
         f.slices[2] = 2097152;
         f.parts.push_back(Part{2, 128, 2048, 4});
         f.container(4, 4, {1});
       },
       137},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Drives f;
    if (k.setup) k.setup(f);
    std::vector<FSA_STORAGE_DEVICE> list(std::max<uint32_t>(k.count, 1));
    list[0].target = 2;
    FSA_STORAGE_DEVICE* p = list.data();
    uint32_t count = k.count;
    EXPECT_EQ(FsaInitStorageDeviceSetForFsa(f.adapter.handle(), 1, 1, &p, &count, k.all, 0), k.status);
    EXPECT_FALSE(f.anyChange());
  }
}

TEST(DeviceInit, OneDrive) {
  struct Case {
    const char* name;
    int override, stop, mbr;
    FSA_STATUS status;
  };
  const Case cases[] = {
      {"tasks stopped, boot record written", 0, 1, 1, 1},
      {"tasks stopped, an unreadable boot record is written over", 0, 1, 2, 1},
      {"already initialised", 0, 0, 1, 20},
      {"an unreadable boot record", 1, 0, 2, 12},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Drives f;
    f.mbr = k.mbr;
    FSA_STORAGE_DEVICE d;
    d.target = 2;
    EXPECT_EQ(FsaInitStorageDeviceForFsa(f.adapter.handle(), k.override, &d, k.stop), k.status);
    if (k.status != 1) {
      EXPECT_FALSE(f.anyChange());
      continue;
    }
    const auto mbr = f.sentOf(6);
    ASSERT_EQ(mbr.size(), 1u);
    EXPECT_EQ(f.sentOf(34).size(), 1u) << "the configuration read again";
  }
}

}  // namespace device_init_test
