// The road of a command to the emulated firmware: the driver packet the
// firmware receives, byte for byte, and what comes back to the caller.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "tests/support/TempMachine.h"
#include "tests/tolmar/controllers/ZorvathMachines.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/ControllerKinds.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/controllers/KfxDataProvider.h"

namespace {

using emulator::zorvath::frameLog;
using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;
using namespace tolmar;
namespace b = tolmar::bytes;

// A discovered controller of an emulated machine.
class Transport : public ::testing::Test {
 protected:
  void load(const std::string& description) {
    machine_ = std::make_unique<TempMachine>(description);
    guard_ = std::make_unique<EmulatedOsGuard>(machine_->directory());
    ControllerMgmt::getInstance(255);
    ids_.reset(LinuxControllerMgmt::getInstance()->discoverCtrlIds());
    ASSERT_TRUE(ids_);
    for (uint16_t i = 0; i < ids_->getCount(); ++i) {
      // A controller that fails the presence test has no object.
      if (Controller* c = LinuxControllerMgmt::getInstance()->createController(ids_->get(i)))
        ctrls_.emplace_back(c);
    }
    emulator::zorvath::clearFrameLog();
  }
  void TearDown() override {
    ctrls_.clear();
    if (ids_)
      for (uint16_t i = 0; i < ids_->getCount(); ++i) delete ids_->get(i);
  }
  Controller* ctrl(size_t i) { return ctrls_.at(i).get(); }

  std::unique_ptr<TempMachine> machine_;
  std::unique_ptr<EmulatedOsGuard> guard_;
  std::unique_ptr<ArrayList<ControllerId*>> ids_;
  std::vector<std::unique_ptr<Controller>> ctrls_;
};

TEST(DcmdFrame, ControllerInformationFrameAsBuilt) {
  std::vector<uint8_t> buf(2488);
  DcmdKfxDpParams p(0x01010000, 0xAAu, 0u, 0u, buf.data(), 100, 0, 0);
  const common::ByteView f = p.getFrame()->view();
  EXPECT_EQ(reinterpret_cast<uintptr_t>(f.data()) % 256, 0u);
  EXPECT_EQ(b::get8(f, 0), 5);
  EXPECT_EQ(b::get8(f, 2), 0xFF);
  EXPECT_EQ(b::get8(f, 7), 1);
  EXPECT_EQ(b::get64(f, 8), b::addressOf(p.getFrame()));
  EXPECT_EQ(b::get16(f, 16), 0x0017);
  EXPECT_EQ(b::get16(f, 18), 0);
  EXPECT_EQ(b::get32(f, 20), 2488u);  // the table's length, not the caller's
  EXPECT_EQ(b::get32(f, 24), 0x01010000u);
  EXPECT_EQ(b::get32(f, 28), 0x01u);  // mailbox byte 0 forced to 1
  EXPECT_EQ(b::get64(f, 40), b::addressOf(buf.data()));
  EXPECT_EQ(b::get32(f, 48), 2488u);
}

TEST_F(Transport, ControllerInformationReachesTheFirmwareAsTheDriverPacket) {
  load(zorvathtest::kOneController);
  std::vector<uint8_t> buf(2488, 0);
  DcmdKfxDpParams p(0x01010000, 0u, 0u, 0u, buf.data(), 0, 0, 0);
  ASSERT_EQ(ctrl(0)->processCommand(&p), 0);
  EXPECT_EQ(p.getCtrlId(), ctrl(0)->getControllerId());
  ASSERT_EQ(frameLog().size(), 1u);
  const auto& rx = frameLog()[0];
  EXPECT_EQ(rx.request, kIoctlRaidNode);
  const common::ByteView d(rx.packet);
  EXPECT_EQ(b::get16(d, 0), 5);  // host
  EXPECT_EQ(b::get16(d, 2), 0);
  EXPECT_EQ(b::get32(d, 4), 40u);  // element list offset
  EXPECT_EQ(b::get32(d, 8), 1u);   // element count
  EXPECT_EQ(b::get32(d, 12), 0u);
  EXPECT_EQ(b::get32(d, 16), 0u);
  const common::ByteView f = b::from(d, 20);
  EXPECT_EQ(b::get8(f, 0), 5);
  EXPECT_EQ(b::get8(f, 2), 0xFF);
  EXPECT_EQ(b::get16(f, 16), 0x0014);  // bit 0 cleared by the provider, bit 1 by the conversion
  EXPECT_EQ(b::get32(f, 20), 2488u);
  EXPECT_EQ(b::get32(f, 24), 0x01010000u);
  EXPECT_EQ(b::get32(f, 28), 1u);
  EXPECT_EQ(b::get64(d, 148 + 8), 2488u);                 // one vector of 2488 bytes
  EXPECT_EQ(b::get64(d, 148 + 16), 0u);                   // and no second one
  EXPECT_EQ(b::get64(f, 40), b::get64(d, 148));           // the vector is the frame's element
  EXPECT_NE(b::get64(d, 148), b::addressOf(buf.data()));  // pointing into the packet
  // The record arrived in the caller's buffer.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data()) + 0x540), "Zorvath ZR56-08");
  EXPECT_EQ(MarquelError::takeLastError(), 0x2010000);
  EXPECT_EQ(MarquelError::takeLastError(), 0);
}

TEST_F(Transport, FirmwareErrorLeavesTheBufferAlone) {
  load(R"({"controllers": [{"family": "zorvath", "host": 5, "pci": "0000:05:00.0",
                            "statuses": {"0x01010000": 3}}]})");
  std::vector<uint8_t> buf(2488, 0x5A);
  DcmdKfxDpParams p(0x01010000, 0u, 0u, 0u, buf.data(), 0, 0, 0);
  // Discovery itself fails for such a controller; send through the provider.
  p.setCtrlId(ids_->get(0));
  EXPECT_EQ(LinuxKfxDataProvider::getInstance()->process(&p), 3);
  EXPECT_EQ(buf[0], 0x5A);
  EXPECT_EQ(buf[2487], 0x5A);
  EXPECT_EQ(MarquelError::takeLastError(), 0x2010003);
}

TEST_F(Transport, UnknownOpcodeGetsTheFirmwaresInvalidOpcodeStatus) {
  load(zorvathtest::kOneController);
  std::vector<uint8_t> buf(64, 0);
  DcmdKfxDpParams p(0x01FF0000, 0u, 0u, 0u, buf.data(), 64, 0, 0);
  EXPECT_EQ(ctrl(0)->processCommand(&p), 1);
}

TEST_F(Transport, UnlistedOpcodeTransfersOnlyTheCallersLength) {
  load(zorvathtest::kOneController);
  std::vector<uint8_t> buf(16, 0);
  DcmdKfxDpParams p(0x01FF0000, 0u, 0u, 0u, buf.data(), 16, 0, 0);
  ctrl(0)->processCommand(&p);
  ASSERT_EQ(frameLog().size(), 1u);
  EXPECT_EQ(frameLog()[0].vectorLengths.at(0), 16u);
  EXPECT_EQ(b::get16(b::from(frameLog()[0].packet, 20), 16), 0x0014);  // read
}

TEST_F(Transport, BusyDriverIs250ForDirectCommandsAnd249ForOthers) {
  load(zorvathtest::kOneController);
  machine_->setDescription(R"({"controllers": [{"family": "zorvath", "host": 5,
                              "pci": "0000:05:00.0", "busy": true}]})");
  std::vector<uint8_t> buf(2488);
  DcmdKfxDpParams dcmd(0x01010000, 0u, 0u, 0u, buf.data(), 0, 0, 0);
  EXPECT_EQ(ctrl(0)->processCommand(&dcmd), 250);
  uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
  uint8_t inq[36];
  DcdbKfxDpParams dcdb(4, 8, 0, 6, cdb, 36, inq, 2, 0, 0, 30, 0);
  EXPECT_EQ(ctrl(0)->processCommand(&dcdb), 249);
  EXPECT_EQ(MarquelError::takeLastError(), -1);
}

TEST_F(Transport, DirectCommandWithoutDataHasNoVector) {
  load(zorvathtest::kOneController);
  DcmdKfxDpParams p(0x01030200, 0u, 0u, 0u, nullptr, 0, 0, 0);  // silence alarm: no data
  ctrl(0)->processCommand(&p);
  ASSERT_EQ(frameLog().size(), 1u);
  const common::ByteView d(frameLog()[0].packet);
  EXPECT_EQ(b::get32(d, 4), 0u);
  EXPECT_EQ(b::get32(d, 8), 0u);
  EXPECT_EQ(b::get16(b::from(d, 20), 16), 0x0004);
}

TEST_F(Transport, WriteCommandCarriesTheCallersBytesAndChangesTheController) {
  load(zorvathtest::kOneController);
  std::vector<uint8_t> prop(64, 0);
  for (int i = 0; i < 64; ++i) prop[i] = static_cast<uint8_t>(i);
  DcmdKfxDpParams set(0x01020200, 0u, 0u, 0u, prop.data(), 0, 0, 0);
  ASSERT_EQ(ctrl(0)->processCommand(&set), 0);
  EXPECT_EQ(frameLog().back().dataOut, prop);
  EXPECT_EQ(b::get16(b::from(frameLog().back().packet, 20), 16), 0x000C);
  // A later run reads what was written.
  std::vector<uint8_t> back(64, 0xFF);
  DcmdKfxDpParams get(0x01020100, 0u, 0u, 0u, back.data(), 0, 0, 0);
  ASSERT_EQ(ctrl(0)->processCommand(&get), 0);
  EXPECT_EQ(back, prop);
  EXPECT_NE(machine_->description().find("\"0x01020100\""), std::string::npos);
}

TEST_F(Transport, SoftwareRaidControllersUseTheirOwnRequestAndRefuseFourOpcodes) {
  load(zorvathtest::kThreeControllers);
  Controller* swr = nullptr;
  for (auto& c : ctrls_)
    if (c->getControllerId()->getType() == 1) swr = c.get();
  ASSERT_NE(swr, nullptr);
  std::vector<uint8_t> buf(2488);
  DcmdKfxDpParams info(0x01010000, 0u, 0u, 0u, buf.data(), 0, 0, 0);
  EXPECT_EQ(swr->processCommand(&info), 0);
  EXPECT_EQ(frameLog().back().request, kIoctlSwRaidNode);
  EXPECT_EQ(frameLog().back().host, 7);
  size_t sent = frameLog().size();
  for (uint32_t op : {0x01090100u, 0x01090200u, 0x01140100u, 0x01140200u}) {
    DcmdKfxDpParams p(op, 0u, 0u, 0u, buf.data(), 16, 0, 0);
    EXPECT_EQ(swr->processCommand(&p), 2) << std::hex << op;
    EXPECT_EQ(p.getCtrlId(), swr->getControllerId());
  }
  EXPECT_EQ(frameLog().size(), sent);
  // The same opcode goes to a RAID-driver controller.
  DcmdKfxDpParams p(0x01090100, 0u, 0u, 0u, nullptr, 0, 0, 0);
  ctrl(0)->processCommand(&p);
  EXPECT_EQ(frameLog().size(), sent + 1);
}

TEST_F(Transport, ScsiCommandBlockCarriesSenseAreaAndTarget) {
  load(zorvathtest::kOneController);
  uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
  uint8_t inq[36] = {};
  uint8_t sense[32] = {};
  DcdbKfxDpParams p(4, 8, 0, 6, cdb, 36, inq, 2, 32, b::addressOf(sense), 30, 0);
  ASSERT_EQ(ctrl(0)->processCommand(&p), 0);
  const common::ByteView d(frameLog().back().packet);
  EXPECT_EQ(b::get32(d, 4), 48u);
  EXPECT_EQ(b::get32(d, 8), 1u);
  EXPECT_EQ(b::get32(d, 12), 24u);
  EXPECT_EQ(b::get32(d, 16), 32u);
  const common::ByteView f = b::from(d, 20);
  EXPECT_EQ(b::get8(f, 0), 4);
  EXPECT_EQ(b::get8(f, 4), 8);
  EXPECT_EQ(b::get8(f, 6), 6);
  EXPECT_EQ(b::get8(f, 32), 0x12);
  EXPECT_EQ(b::get16(f, 18), 30);
  // The sense address is the packet's sense area, 32 bytes before the data.
  EXPECT_EQ(b::get64(f, 24) + 32, b::get64(d, 148));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(inq) + 8, 7), "ZORVATH");
}

TEST_F(Transport, LongSenseGetsRoomOfItsOwn) {
  load(zorvathtest::kOneController);
  uint8_t cdb[6] = {0x00};  // TEST UNIT READY: the firmware refuses it here
  uint8_t data[16] = {};
  uint8_t sense[80];
  std::memset(sense, 0x5A, sizeof sense);
  DcdbKfxDpParams p(4, 8, 0, 6, cdb, 16, data, 2, 80, b::addressOf(sense), 30, 0);
  EXPECT_EQ(ctrl(0)->processCommand(&p), 1);
  const common::ByteView d(frameLog().back().packet);
  EXPECT_EQ(b::get32(d, 16), 80u);
  // The sense area lies after the data, not over it.
  EXPECT_EQ(b::get64(b::from(d, 20), 24), b::get64(d, 148) + 16);
  // What the driver left there reaches the caller's buffer.
  EXPECT_EQ(sense[0], 0);
  EXPECT_EQ(sense[79], 0);
}

TEST_F(Transport, ManagementProtocolPacketLengthsAndResponse) {
  load(zorvathtest::kOneController);
  uint8_t req[4] = {0x40, 0x10, 0, 0};
  std::vector<uint8_t> rsp(1032, 0);
  SMPKfxDpParams p(7, 0x5000000000000001ull, 3, req, rsp.data(), 4, 1032, 0x10, 0x40, 0, 30, 0, 0,
                   0);
  EXPECT_EQ(p.getFrame()->getAddress()[2], 0);
  EXPECT_EQ(b::get16(p.getFrame()->view(), 18), 180);
  ctrl(0)->processCommand(&p);
  const auto& rx = frameLog().back();
  EXPECT_EQ(b::get32(rx.packet, 4), 32u);
  EXPECT_EQ(b::get32(rx.packet, 8), 2u);
  ASSERT_EQ(rx.vectorLengths.size(), 2u);
  EXPECT_EQ(rx.vectorLengths[0], 1032u);
  EXPECT_EQ(rx.vectorLengths[1], 4u);
  // The request sits right after the response in the packet.
  EXPECT_EQ(b::get64(rx.packet, 164), b::get64(rx.packet, 148) + 1032);
  EXPECT_EQ(b::get64(b::from(rx.packet, 20), 24), 0x5000000000000001ull);
}

TEST_F(Transport, NvmePassThroughPacket) {
  load(zorvathtest::kOneController);
  uint8_t cmd[64] = {0x06};
  std::vector<uint8_t> data(4096);
  NvmeKfxDpParams p(9, 8, 64, cmd, 4096, data.data(), 2, 0, 0, 0, 30, 0);
  ctrl(0)->processCommand(&p);
  const auto& rx = frameLog().back();
  EXPECT_EQ(b::get32(rx.packet, 4), 28u);
  EXPECT_EQ(b::get32(rx.packet, 8), 2u);
  ASSERT_EQ(rx.vectorLengths.size(), 2u);
  EXPECT_EQ(rx.vectorLengths[0], 64u);
  EXPECT_EQ(rx.vectorLengths[1], 4096u);
  EXPECT_EQ(b::get16(b::from(rx.packet, 20), 4), 8);
}

TEST_F(Transport, SataPassThroughPacket) {
  load(zorvathtest::kOneController);
  uint8_t fis[20] = {0x27, 0x80, 0xEC};
  uint8_t rspFis[20] = {};
  std::vector<uint8_t> data(512);
  StpKfxDpParams p(8, 8, 0, fis, 32, b::addressOf(rspFis), 512, data.data(), 2, 0, 0, 0, 30, 0);
  EXPECT_EQ(p.getFisLength(), 20u);
  EXPECT_EQ(b::get32(p.getFrame()->view(), 60), static_cast<uint32_t>(b::addressOf(data.data())));
  ctrl(0)->processCommand(&p);
  const auto& rx = frameLog().back();
  EXPECT_EQ(b::get32(rx.packet, 4), 48u);
  ASSERT_EQ(rx.vectorLengths.size(), 2u);
  EXPECT_EQ(rx.vectorLengths[0], 20u);
  EXPECT_EQ(rx.vectorLengths[1], 512u);
  EXPECT_EQ(rx.packet[20 + 24], 0x27);
}

TEST_F(Transport, InjectedStatusAndTruncatedReply) {
  load(R"({"controllers": [{"family": "zorvath", "host": 5, "pci": "0000:05:00.0",
             "info": {"productName": "Zorvath ZR56-08"}}],
           "faults": [{"family": "zorvath", "opcode": "0x010E8481", "status": 45},
                      {"family": "zorvath", "opcode": "0x01010000", "truncate": 4}]})");
  uint8_t oem[24];
  std::memset(oem, 0x77, sizeof oem);
  DcmdKfxDpParams p(0x010E8481, 0u, 0u, 0u, oem, 0, 0, 0);
  EXPECT_EQ(ctrl(0)->processCommand(&p), 45);
  EXPECT_EQ(oem[0], 0x77);
  // Discovery consumed the one truncation fault; a second read is whole.
  std::vector<uint8_t> buf(2488, 0);
  DcmdKfxDpParams info(0x01010000, 0u, 0u, 0u, buf.data(), 0, 0, 0);
  EXPECT_EQ(ctrl(0)->processCommand(&info), 0);
  EXPECT_EQ(buf[0x540], 'Z');
}

TEST(DataProvider, KindDispatchAndRefusals) {
  KfxDataProvider* dp = LinuxKfxDataProvider::getInstance();
  for (uint32_t kind : {0u, 1u, 2u, 3u, 5u, 6u}) EXPECT_TRUE(dp->supportsKind(kind)) << kind;
  EXPECT_FALSE(dp->supportsKind(4));
  DravlibRequest req;
  DravlibItDpParams lib(&req);
  EXPECT_EQ(dp->process(&lib), -1);
  // No handle: nothing is sent.
  LinuxCtrlId id(0, -1, 0, 0, 0, 0, 0);
  std::vector<uint8_t> buf(2488);
  DcmdKfxDpParams p(0x01010000, 0u, 0u, 0u, buf.data(), 0, 0, 0);
  p.setCtrlId(&id);
  EXPECT_EQ(dp->process(&p), -1);
}

TEST(DataProvider, ControllerWithoutAcceptingProviderAnswersMinusOne) {
  LinuxCtrlId id(0, -1, 0, 0, 0, 0, 0);
  TarskSasHwrController c(&id);
  c.addDataProvider(nullptr);
  std::vector<uint8_t> buf(2488);
  DcmdKfxDpParams p(0x01010000, 0u, 0u, 0u, buf.data(), 0, 0, 0);
  EXPECT_EQ(c.processCommand(&p), -1);
  EXPECT_EQ(p.getCtrlId(), &id);
  c.addDataProvider(LinuxKfxDataProvider::getInstance());
  DravlibRequest req;
  DravlibItDpParams lib(&req);
  EXPECT_EQ(c.processCommand(&lib), -1);
}

// Pass-through targets: a SAS drive, a SATA drive, an NVMe drive and an expander.
const char* kPassThroughMachine = R"({
  "controllers": [
    {"family": "zorvath", "host": 5, "pci": "0000:05:00.0",
     "drives": [{"deviceId": 8},
                {"deviceId": 10, "interface": 3, "serial": "S1X2", "firmware": "FW01",
                 "model": "ZV SATA 960", "blocks": 1875385008},
                {"deviceId": 12, "nvme": true, "serial": "NV77", "firmware": "N1",
                 "model": "ZV NVMe 3.8T", "blocks": 937684566, "blockSize": 4096,
                 "pciVendor": 4096}],
     "expanders": [{"sasAddress": 5764607523045376000, "phys": 4, "changeCount": 258,
                    "attached": [{"phy": 1, "deviceType": 1,
                                  "sasAddress": 5764607523045375746, "phyIdentifier": 3}]}]}]
})";

constexpr uint64_t kExpander = 0x5000000000AA0000ull;
constexpr uint64_t kAttached = 0x5000000000A9FF02ull;

// An ATA string of the identify data, unswapped and without trailing blanks.
std::string ataText(const std::vector<uint8_t>& d, size_t off, size_t room) {
  std::string s;
  for (size_t i = 0; i < room; i += 2) {
    s += static_cast<char>(d[off + i + 1]);
    s += static_cast<char>(d[off + i]);
  }
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

uint64_t big64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}

TEST_F(Transport, SataIdentifyThroughStp) {
  load(kPassThroughMachine);
  struct Case {
    uint8_t target;
    uint8_t command;
    int32_t status;
    uint8_t fisStatus;  // of the device-to-host FIS, when the status is 0
  };
  const Case cases[] = {
      {10, 0xEC, 0, 0x50},  // IDENTIFY DEVICE
      {10, 0x25, 0, 0x51},  // a read: aborted by the emulated drive
      {8, 0xEC, 12, 0},     // a SAS drive takes no ATA command
      {30, 0xEC, 12, 0},    // no such drive
  };
  for (const Case& c : cases) {
    uint8_t fis[20] = {0x27, 0x80, c.command};
    uint8_t rspFis[20] = {};
    std::vector<uint8_t> data(512, 0xEE);
    StpKfxDpParams p(8, c.target, 0, fis, 20, b::addressOf(rspFis), 512, data.data(), 2, 0, 0, 0,
                     30, 0);
    EXPECT_EQ(ctrl(0)->processCommand(&p), c.status) << int(c.target);
    if (c.status != 0) {
      EXPECT_EQ(data[0], 0xEE) << "nothing reaches the caller on a failure";
      continue;
    }
    EXPECT_EQ(rspFis[0], 0x34);
    EXPECT_EQ(rspFis[2], c.fisStatus);
    if (c.command != 0xEC) continue;
    EXPECT_EQ(ataText(data, 20, 20), "S1X2");
    EXPECT_EQ(ataText(data, 46, 8), "FW01");
    EXPECT_EQ(ataText(data, 54, 40), "ZV SATA 960");
    EXPECT_EQ(b::get64(data, 200), 1875385008ull);
    EXPECT_NE(data[166] & 0x04, 0) << "48-bit addressing";
  }
}

TEST_F(Transport, NvmeIdentifyThroughPassThrough) {
  load(kPassThroughMachine);
  struct Case {
    uint16_t device;
    uint8_t opcode;
    uint8_t cns;
    int32_t status;
  };
  const Case cases[] = {
      {12, 0x06, 1, 0}, {12, 0x06, 0, 0}, {12, 0x02, 0, 1}, {12, 0x06, 2, 1}, {10, 0x06, 1, 12},
  };
  for (const Case& c : cases) {
    uint8_t cmd[64] = {c.opcode};
    cmd[40] = c.cns;
    std::vector<uint8_t> data(4096, 0xEE);
    NvmeKfxDpParams p(9, static_cast<uint8_t>(c.device), 64, cmd, 4096, data.data(), 2, 0, 0, 0, 30,
                      0);
    EXPECT_EQ(ctrl(0)->processCommand(&p), c.status) << int(c.opcode) << "/" << int(c.cns);
    // The firmware received the submission entry the program built.
    ASSERT_EQ(frameLog().back().dataOut.size(), 64u);
    EXPECT_EQ(frameLog().back().dataOut[40], c.cns);
    if (c.status != 0) {
      EXPECT_EQ(data[0], 0xEE);
      continue;
    }
    if (c.cns == 1) {
      EXPECT_EQ(b::get16(data, 0), 4096);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(&data[4]), 20), "NV77" + std::string(16, ' '));
      EXPECT_EQ(std::string(reinterpret_cast<char*>(&data[24]), 12), "ZV NVMe 3.8T");
      EXPECT_EQ(std::string(reinterpret_cast<char*>(&data[64]), 8), "N1      ");
    } else {
      EXPECT_EQ(b::get64(data, 0), 937684566ull);
      EXPECT_EQ(data[130], 12) << "4096-byte blocks";
    }
  }
}

TEST_F(Transport, ExpanderAnswersManagementRequests) {
  load(kPassThroughMachine);
  struct Case {
    uint64_t address;
    uint8_t function;
    uint8_t phy;
    int32_t status;
    uint8_t result;  // SMP function result, when the status is 0
  };
  const Case cases[] = {
      {kExpander, 0x00, 0, 0, 0x00},  // REPORT GENERAL
      {kExpander, 0x10, 1, 0, 0x00},  // DISCOVER of a phy with a drive
      {kExpander, 0x10, 9, 0, 0x10},  // a phy the expander lacks
      {kExpander, 0x99, 0, 0, 0x01},  // unknown function
      {kAttached, 0x00, 0, 12, 0},    // no expander at that address
  };
  for (const Case& c : cases) {
    uint8_t req[16] = {0x40, c.function};
    req[9] = c.phy;
    std::vector<uint8_t> rsp(1032, 0xEE);
    SMPKfxDpParams p(7, c.address, 3, req, rsp.data(), sizeof req, 1032, c.function, 0x40, 0, 30, 0,
                     0, 0);
    EXPECT_EQ(ctrl(0)->processCommand(&p), c.status) << int(c.function) << "/" << int(c.phy);
    EXPECT_EQ(frameLog().back().dataOut.size(), sizeof req) << "the request went out";
    if (c.status != 0) continue;
    EXPECT_EQ(rsp[0], 0x41);
    EXPECT_EQ(rsp[1], c.function);
    EXPECT_EQ(rsp[2], c.result);
    if (c.function == 0x00) {
      EXPECT_EQ(rsp[4] << 8 | rsp[5], 258);
      EXPECT_EQ(rsp[9], 4);
      EXPECT_EQ(big64(&rsp[16]), kExpander);
    } else if (c.function == 0x10 && c.result == 0) {
      EXPECT_EQ(rsp[9], 1);
      EXPECT_EQ((rsp[12] >> 4) & 7, 1);
      EXPECT_EQ(big64(&rsp[24]), kExpander);
      EXPECT_EQ(big64(&rsp[32]), kAttached);
      EXPECT_EQ(rsp[40], 3);
    }
  }
}

}  // namespace
