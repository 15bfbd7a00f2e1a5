// The boot device set through the model's own drives and virtual drives, and
// read back through the facade.
#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/model/Elements.h"
#include "tolmar/model/VuruZivager.h"

namespace ctlrboot_test {

using namespace ctlrdata_test;
using nlohmann::json;
using tolmar::Adapter;
using tolmar::ArrayList;
using tolmar::PhysicalDevice;
using tolmar::VirtualDisk;
using tolmar::VuruZivager;

TEST_F(ControllerData, BootDriveAndBootVirtualDriveOfTheModel) {
  load({{"drives",
         {{{"deviceId", 12}, {"enclosure", 252}, {"slot", 3}, {"state", 24}, {"blocks", 1000}}}},
        {"arrays", {{{"ref", 0}, {"size", 1000}, {"drives", {12}}}}},
        {"virtualDrives",
         {{{"target", 5},
           {"level", 0},
           {"drivesPerSpan", 1},
           {"spans", {{{"array", 0}, {"start", 0}, {"blocks", 1000}}}}}}}});
  VuruZivager* rm = VuruZivager::getInstance(ctrl_.get());
  ASSERT_NE(rm, nullptr);
  ASSERT_EQ(rm->initialize(), 0);
  Adapter* adapter = nullptr;
  ASSERT_EQ(rm->getAdapter(&adapter), 0);
  ArrayList<PhysicalDevice*>* pds = nullptr;
  ArrayList<VirtualDisk*>* vds = nullptr;
  ASSERT_EQ(rm->getPdList(&pds), 0);
  ASSERT_EQ(rm->getVdList(&vds), 0);
  ASSERT_TRUE(pds != nullptr && pds->getCount() == 1);
  ASSERT_TRUE(vds != nullptr && vds->getCount() == 1);

  emulator::zorvath::clearFrameLog();
  EXPECT_EQ(adapter->setBootVd(pds->get(0)), 0);
  EXPECT_EQ(adapter->endBIOSDataUpdate(), 0);
  PhysicalDevice* bootPd = nullptr;
  VirtualDisk* bootVd = nullptr;
  EXPECT_EQ(adapter->getBootPd(&bootPd), 0);
  EXPECT_EQ(bootPd, pds->get(0));
  EXPECT_EQ(adapter->getBootVd(&bootVd), 0);
  EXPECT_EQ(bootVd, nullptr);

  EXPECT_EQ(adapter->setBootVd(vds->get(0)), 0);
  EXPECT_EQ(adapter->endBIOSDataUpdate(), 0);
  auto writes = sentWith(0x010C0200);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].dataOut[0], 12);  // the drive's device id
  EXPECT_EQ(writes[0].dataOut[8], 1);
  EXPECT_EQ(writes[1].dataOut[0], 5);  // the virtual drive's target id
  EXPECT_EQ(writes[1].dataOut[1], 0);
  EXPECT_EQ(writes[1].dataOut[8], 0);
  EXPECT_EQ(adapter->getBootVd(&bootVd), 0);
  EXPECT_EQ(bootVd, vds->get(0));
  VuruZivager::releaseInstances();
}

}  // namespace ctlrboot_test
