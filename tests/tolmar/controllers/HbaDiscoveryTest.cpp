// Discovery through the HBA controller library, with scripted library
// variants standing in for the library.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/ControllerKinds.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DravlibItDp.h"
#include "tolmar/controllers/DvItControllerMgmt.h"

namespace {

using namespace tolmar;
namespace b = tolmar::bytes;

struct ScriptedController {
  uint32_t id;
  uint32_t pciStatus;
  uint32_t infoStatus;
  uint32_t bus;
};

struct ScriptedLibrary {
  uint32_t initStatus = 0;
  std::vector<ScriptedController> ctrls;
  int initCalls = 0;
  std::vector<DravlibRequest> requests;

  uint32_t answer(DravlibRequest* r) {
    requests.push_back(*r);
    if (r->cmdType() > 8) return kDvBadCommandType;
    if (r->cmdType() == DV_SYSTEM_CMD_TYPE && r->cmd() == DV_SYS_INIT) {
      ++initCalls;
      return initStatus;
    }
    auto* data = static_cast<uint8_t*>(r->data());
    common::ByteWriter out(data, r->dataSize());
    if (r->cmdType() == DV_SYSTEM_CMD_TYPE && r->cmd() == DV_GET_CTRL_LIST) {
      b::put16(out, 0, static_cast<uint16_t>(ctrls.size()));
      for (size_t i = 0; i < ctrls.size(); ++i) b::put32(out, 4 + 4 * i, ctrls[i].id);
      return 0;
    }
    for (const ScriptedController& c : ctrls) {
      if (c.id != r->ctrlId()) continue;
      if (r->cmd() == DV_GET_PCI_INFO) {
        b::put32(out, 0, c.bus);
        data[4] = 1;
        data[5] = 2;
        b::put32(out, 80, 3);
        return c.pciStatus;
      }
      if (r->cmd() == DV_GET_CTRL_INFO) {
        b::put16(out, 0, 0x1E8A);
        b::put16(out, 2, 0x00E0);
        return c.infoStatus;
      }
    }
    return kDvInvalidController;
  }
};

ScriptedLibrary* itLib = nullptr;
ScriptedLibrary* ir3Lib = nullptr;
uint32_t itEntry(DravlibRequest* r) { return itLib->answer(r); }
uint32_t ir3Entry(DravlibRequest* r) { return ir3Lib->answer(r); }

class HbaDiscovery : public ::testing::Test {
 protected:
  void SetUp() override {
    itLib = &it_;
    ir3Lib = &ir3_;
    setDravlibEntries(&itEntry, &ir3Entry);
    DravlibItDp::releaseInstances();
    hbaLibraryOff = false;
    for (bool& f : recoveryFlags) f = false;
  }
  void TearDown() override {
    DravlibItDp::releaseInstances();
    setDravlibEntries(nullptr, nullptr);
  }

  struct Found {
    uint8_t type;
    uint32_t libId;
    uint32_t state;
    uint32_t bus;
    bool operator==(const Found&) const = default;
  };
  std::vector<Found> explore() {
    std::vector<Found> out;
    std::unique_ptr<ArrayList<ControllerId*>> ids(
        DvItControllerExplorer::getInstance()->explore(nullptr));
    if (!ids) return out;
    for (uint16_t i = 0; i < ids->getCount(); ++i) {
      auto* id = static_cast<DvItCtrlId*>(ids->get(i));
      out.push_back({id->getType(), id->getLibCtrlId(), id->getAdapterState(), id->getBus()});
      delete id;
    }
    return out;
  }

  ScriptedLibrary it_;
  ScriptedLibrary ir3_;
};

TEST_F(HbaDiscovery, ItControllersFirstThenIr3InListOrder) {
  it_.ctrls = {{11, 0, 0, 4}, {12, 0, 0, 5}};
  ir3_.ctrls = {{21, 0, 0, 6}};
  std::vector<Found> expected = {{15, 11, 1, 4}, {15, 12, 1, 5}, {16, 21, 1, 6}};
  EXPECT_EQ(explore(), expected);
}

TEST_F(HbaDiscovery, AdapterStatesFollowTheInformationAnswer) {
  it_.ctrls = {{1, 0, kDvRecoverable, 4}, {2, 0, kDvTampered, 5}, {3, 0, 0x8001, 6}};
  std::vector<Found> expected = {{15, 1, kAdapterRecoverable, 4}, {15, 2, kAdapterTampered, 5}};
  EXPECT_EQ(explore(), expected);
  recoveryFlags[2] = true;
  expected = {{15, 1, kAdapterUsable, 4}, {15, 2, kAdapterTampered, 5}};
  EXPECT_EQ(explore(), expected);
}

TEST_F(HbaDiscovery, Ir3ControllerWithoutInformationIsNotListed) {
  ir3_.ctrls = {{21, 0, 0x8001, 6}, {22, kDvRecoverable, 0, 7}};
  std::vector<Found> expected = {{16, 22, kAdapterRecoverable, 0}};
  EXPECT_EQ(explore(), expected);
}

TEST_F(HbaDiscovery, NothingListedGivesNone) {
  EXPECT_TRUE(explore().empty());
  EXPECT_EQ(DvItControllerExplorer::getInstance()->explore(nullptr), nullptr);
}

TEST_F(HbaDiscovery, ItControllersSurviveAFailingIr3Variant) {
  ir3_.initStatus = 5;
  it_.ctrls = {{11, 0, 0, 4}};
  std::vector<Found> expected = {{15, 11, 1, 4}};
  EXPECT_EQ(explore(), expected);
}

TEST_F(HbaDiscovery, FailingInitialisationIsRetriedOnEveryRequest) {
  ir3_.initStatus = 5;
  EXPECT_EQ(DravlibItDp::getInstance(16), nullptr);
  EXPECT_EQ(DravlibItDp::getInstance(16), nullptr);
  EXPECT_EQ(ir3_.initCalls, 2);
  ASSERT_NE(DravlibItDp::getInstance(15), nullptr);
  EXPECT_EQ(DravlibItDp::getInstance(15), DravlibItDp::getInstance(15));
  EXPECT_EQ(it_.initCalls, 1);
  const DravlibRequest& init = it_.requests.at(0);
  EXPECT_EQ(init.raw[2], 1);
  EXPECT_EQ(init.dataSize(), 260u);
  EXPECT_EQ(DravlibItDp::getInstance(7), nullptr);
}

TEST_F(HbaDiscovery, SwitchedOffLibrarySendsNothing) {
  hbaLibraryOff = true;
  EXPECT_EQ(DravlibItDp::getInstance(15), nullptr);
  EXPECT_EQ(it_.initCalls, 0);
  hbaLibraryOff = false;
}

TEST_F(HbaDiscovery, EnclosureRequestsCarryTheFirstListedId) {
  it_.ctrls = {{11, 0, 0, 4}, {12, 0, 0, 5}};
  explore();
  DravlibItDp* dp = DravlibItDp::getInstance(15);
  ASSERT_NE(dp, nullptr);
  EXPECT_FALSE(dp->supportsKind(0));
  DravlibRequest req;
  req.setCmdType(11);
  req.setCtrlId(99);
  DravlibItDpParams p(&req);
  EXPECT_EQ(dp->process(&p), static_cast<int32_t>(kDvBadCommandType));
  EXPECT_EQ(it_.requests.back().ctrlId(), 11u);
}

TEST_F(HbaDiscovery, ControllersGetTheirVariantsProvider) {
  it_.ctrls = {{11, 0, 0, 4}};
  ir3_.ctrls = {{21, 0, 0, 6}};
  DvItControllerMgmt* mgmt = DvItControllerMgmt::getInstance(0);
  std::unique_ptr<ArrayList<ControllerId*>> ids(mgmt->discoverCtrlIds());
  ASSERT_TRUE(ids);
  ASSERT_EQ(ids->getCount(), 2);
  for (uint16_t i = 0; i < 2; ++i) {
    std::unique_ptr<Controller> c(mgmt->createController(ids->get(i)));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getKindCode(), 15);
    uint8_t pci[kPciInfoSize] = {};
    ASSERT_EQ(c->getPciInfo(pci), 0);
    EXPECT_EQ(b::get32(pci, 0), i == 0 ? 4u : 6u);
    EXPECT_EQ(b::get32(pci, 80), 3u);
    DravlibRequest req;
    req.setCmdType(DV_CTRL_CMD_TYPE);
    req.setCmd(DV_GET_CTRL_INFO);
    req.setCtrlId(static_cast<DvItCtrlId*>(ids->get(i))->getLibCtrlId());
    std::vector<uint8_t> info(2488);
    req.setData(info.data(), 2488);
    DravlibItDpParams p(&req);
    EXPECT_EQ(c->processCommand(&p), 0);
    EXPECT_EQ(b::get16(info, 0), 0x1E8A);
    delete ids->get(i);
  }
  EXPECT_EQ(it_.requests.back().ctrlId(), 11u);
  EXPECT_EQ(ir3_.requests.back().ctrlId(), 21u);
}

TEST_F(HbaDiscovery, DetectionDataNeedsTheRecoveryFlagForRecoverableAdapters) {
  it_.ctrls = {{11, 0, kDvRecoverable, 4}};
  DvItCtrlId id(11, 4, 0, 0, 0, kAdapterRecoverable, 255);
  id.setType(15);
  EXPECT_EQ(DvItCddp::getInstance()->getCddpData(&id), nullptr);
  recoveryFlags[0] = true;
  std::unique_ptr<CddpData> data(DvItCddp::getInstance()->getCddpData(&id));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->getVendorId(), 0x1E8A);
}

}  // namespace
