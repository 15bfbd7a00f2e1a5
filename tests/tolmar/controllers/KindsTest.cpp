// Controller kinds: type lists, common types, detect methods and the factory.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/ControllerKinds.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DvItControllerMgmt.h"

namespace {

using namespace tolmar;

std::vector<uint16_t> codes(const Controller& c) {
  std::vector<uint16_t> out;
  const ControllerTypeList* l = c.getTypeList();
  for (uint16_t i = 0; i < l->getCount(); ++i) out.push_back(l->get(i));
  return out;
}

TEST(ControllerKinds, TypeListsRecordTheConstructionOrder) {
  LinuxCtrlId id(0, -1, 0, 0, 0, 0, 0);
  TarskSasHwrController raid(&id);
  DvItController hba(&id);
  ITSasHwrController itSas(&id);
  EXPECT_EQ(codes(raid), (std::vector<uint16_t>{0, 1, 4, 2, 5, 10, 11, 7}));
  EXPECT_EQ(codes(hba), (std::vector<uint16_t>{0, 1, 15}));
  EXPECT_EQ(codes(itSas), (std::vector<uint16_t>{0, 1, 15, 2, 5, 10, 11, 15}));
  EXPECT_EQ(raid.getKindCode(), 7);
  EXPECT_EQ(hba.getKindCode(), 15);
  EXPECT_EQ(raid.getTypeList()->get(8), kKindNone);
  EXPECT_EQ(raid.getVendorName(), "Tarsk");
  EXPECT_EQ(hba.getName(), "Dravlib IT Controller");
}

TEST(ControllerKinds, CommonTypeIsTheMostDerivedShared) {
  LinuxCtrlId id(0, -1, 0, 0, 0, 0, 0);
  TarskSasHwrController raid(&id);
  ControllerTypeList other;
  other.push(2);
  other.push(11);
  EXPECT_EQ(raid.findCommonType(&other), 11);
  ControllerTypeList none;
  none.push(3);
  EXPECT_EQ(raid.findCommonType(&none), kKindNone);
  DvItController hba(&id);
  EXPECT_EQ(hba.findCommonType(&other), 0);
}

TEST(ControllerKinds, FullTypeListDropsFurtherCodes) {
  ControllerTypeList l(2);
  l.push(1);
  l.push(2);
  l.push(3);
  EXPECT_EQ(l.getCount(), 2);
  EXPECT_EQ(l.get(2), kKindNone);
}

TEST(ControllerKinds, DetectMethodListDefaultsAndLimit) {
  ControllerDetectMethodList list;
  EXPECT_EQ(list.detect(nullptr), kKindNone);
  EXPECT_EQ(list.get(0)(nullptr), 6);
  for (int i = 0; i < 40; ++i) list.add([](const CddpData*) -> uint16_t { return 255; });
  EXPECT_EQ(list.getCount(), 32);
  EXPECT_EQ(list.detect(nullptr), kKindNone);
}

TEST(ControllerKinds, RegistrationAnswersByModuleNotByData) {
  ControllerMgmt::getInstance(255);
  DvItControllerMgmt::getInstance(0);
  CddpData data(1, 2, 3, 4);
  EXPECT_EQ(Controller::detectType(&data), 7);
  EXPECT_EQ(DvItController::detectType(&data), 15);
  ASSERT_NE(ControllerMgmt::getVendorDeviceIdList(), nullptr);
  EXPECT_EQ(ControllerMgmt::getVendorDeviceIdList()->getCount(), 18);
  // The HBA module's creator replaced the IT SAS kind's in slot 15.
  LinuxCtrlId id(0, -1, 0, 0, 0, 0, 0);
  std::unique_ptr<Controller> c(ControllerFactory::getInstance()->create(15, &id));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(codes(*c), (std::vector<uint16_t>{0, 1, 15}));
  EXPECT_EQ(ControllerFactory::getInstance()->create(3, &id), nullptr);
  freeCtVendorDeviceIdList();
  EXPECT_EQ(ControllerMgmt::getVendorDeviceIdList(), nullptr);
  freeCtVendorDeviceIdList();
}

TEST(ControllerKinds, NewControllerHasZeroedPciRecordAndNoProvider) {
  LinuxCtrlId id(0, -1, 0, 0, 0, 0, 0);
  TarskSasHwrController c(&id);
  EXPECT_EQ(c.getDataProviderCount(), 0);
  EXPECT_EQ(c.getCtrlIndex(), 0);
  EXPECT_EQ(id.getCtrlNum(), 255);
  EXPECT_EQ(getCtrlIdOffset(), 0);
}

}  // namespace
