// Controller commands of the controller data as the firmware receives them
// (opcode, mailbox, length, direction, data), and what the operations make
// of the firmware's answers, through the controller facade.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace adapter_commands_test {

using ctlrdata_test::spacedHex;
using emulator::zorvath::frameLog;
using emulator::zorvath::ReceivedFrame;
using tolmar::Adapter;

// A record of n bytes with the given bytes at its start.
std::vector<uint8_t> rec(size_t n, std::vector<uint8_t> head = {}) {
  head.resize(n, 0);
  return head;
}

class AdapterCommands : public ctlrdata_test::EmulatedAdapter {
 protected:
  // records: opcode key -> bytes; info: raw information bytes by offset.
  void load(const nlohmann::json& records = nlohmann::json::object(),
            const nlohmann::json& extra = nlohmann::json::object()) {
    nlohmann::json ctrl = {{"records", records}};
    nlohmann::json faults = nullptr;
    // Planned command faults belong to the machine, everything else to the controller.
    for (auto it = extra.begin(); it != extra.end(); ++it)
      (it.key() == "faults" ? faults : ctrl[it.key()]) = it.value();
    openAdapter(ctlrdata_test::machineWith(ctrl, faults));
  }
  nlohmann::json description() const { return nlohmann::json::parse(machine_->description()); }
};

std::string hexRecord(const std::vector<uint8_t>& v) { return spacedHex(v); }

// The frame's length field and its direction bits (0x10 from the
// controller, 0x08 to it).
uint32_t frameLength(const ReceivedFrame& f) {
  const uint8_t* frame = f.packet.data() + 20;
  return frame[20] | (frame[21] << 8) | (frame[22] << 16) | (uint32_t{frame[23]} << 24);
}
unsigned frameDirection(const ReceivedFrame& f) { return f.packet[20 + 16] & 0x18; }

enum : unsigned { kNone = 0, kRead = 0x10, kWrite = 0x08, kBoth = 0x18 };

struct FrameCase {
  const char* what;
  std::function<void(Adapter&)> call;
  uint32_t opcode;
  const char* mailbox;
  uint32_t length;
  unsigned direction;
};

TEST_F(AdapterCommands, EachCommandReachesTheFirmwareAsBuilt) {
  static uint8_t buf[32768];
  static uint64_t debugValue = 0x1122334455667788ull;
  const FrameCase cases[] = {
      {"getPreservedCacheVDBits", [](Adapter& a) { a.getPreservedCacheVDBits(buf); }, 0x030D0000,
       "01 00 00 00 00 00 00 00 00 00 00 00", 8, kRead},
      {"getPreservedCacheVDBitsExt", [](Adapter& a) { a.getPreservedCacheVDBitsExt(buf); },
       0x030D0000, "01 00 00 00 00 00 00 00 00 00 00 00", 32, kRead},
      {"clearPreservedCacheData", [](Adapter& a) { a.clearPreservedCacheData(5); }, 0x030D0100,
       "05 01 01 00 00 00 00 00 00 00 00 00", 0, kNone},
      {"disableAEC", [](Adapter& a) { a.disableAEC(); }, 0x01180100,
       "00 00 00 00 00 00 00 00 00 00 00 00", 0, kNone},
      {"stopAEC", [](Adapter& a) { a.stopAEC(); }, 0x01180100,
       "01 00 00 00 00 00 00 00 00 00 00 00", 0, kNone},
      {"startAEC", [](Adapter& a) { a.startAEC(0x1234); }, 0x01180100,
       "02 00 00 00 34 12 00 00 00 00 00 00", 0, kNone},
      {"setAECCaptureMode", [](Adapter& a) { a.setAECCaptureMode(3); }, 0x01180100,
       "03 00 00 00 03 00 00 00 00 00 00 00", 0, kNone},
      {"filterAECMask", [](Adapter& a) { a.filterAECMask(0x0F, 2); }, 0x01180100,
       "04 00 00 00 02 00 00 00 0f 00 00 00", 0, kNone},
      {"clearAECMask", [](Adapter& a) { a.clearAECMask(0x0E, 1); }, 0x01180100,
       "05 00 00 00 01 00 00 00 0e 00 00 00", 0, kNone},
      {"getAEC",
       [](Adapter& a) {
         uint32_t n = 0;
         a.getAEC(buf, 2, &n);
       },
       0x01180200, "02 00 00 00 00 00 00 00 00 00 00 00", 32768, kRead},
      {"showAECSettings", [](Adapter& a) { a.showAECSettings(buf); }, 0x01180300,
       "00 00 00 00 00 00 00 00 00 00 00 00", 40, kRead},
      {"getDPMCfg",
       [](Adapter& a) {
         uint8_t s = 0;
         a.getDPMCfg(&s, nullptr);
       },
       0x0A010000, "00 00 00 00 00 00 00 00 01 00 00 00", 864, kRead},
      {"setDPMState 1 7", [](Adapter& a) { a.setDPMState(1, 7); }, 0x0A030000,
       "01 00 00 00 00 00 00 00 01 00 00 00", 0, kNone},
      {"setDPMState 2 7", [](Adapter& a) { a.setDPMState(2, 7); }, 0x0A030000,
       "02 00 00 00 07 00 00 00 01 00 00 00", 0, kNone},
      {"RekeyLockKeyinEKMS", [](Adapter& a) { a.RekeyLockKeyinEKMS(); }, 0x01150700,
       "00 00 00 00 00 00 00 00 00 00 00 00", 104, kWrite},
      {"downgrade", [](Adapter& a) { a.downgrade(); }, 0x01190000,
       "00 00 00 00 00 00 00 00 00 00 00 00", 0, kNone},
      {"getSscdTargetIds",
       [](Adapter& a) {
         std::vector<uint8_t> l;
         a.getSscdTargetIds(&l, 9);
       },
       0x03100200, "09 00 00 00 01 00 00 00 00 00 00 00", 16, kRead},
      {"getMemScrubPatterns",
       [](Adapter& a) {
         std::vector<uint8_t> l;
         a.getMemScrubPatterns(&l);
       },
       0x01120400, "00 00 00 00 00 00 00 00 00 00 00 00", 72, kRead},
      {"setMemScrubPattern", [](Adapter& a) { a.setMemScrubPattern(3, 9); }, 0x01120500,
       "09 00 00 00 08 00 00 00 00 00 00 00", 0, kNone},
      {"adpFlashErase query",
       [](Adapter& a) {
         uint64_t n = 0;
         a.adpFlashErase(&n, 0, nullptr);
       },
       0x010F0600, "01 00 00 00 00 00 00 00 00 00 00 00", 24, kBoth},
      {"adpFlashErase erase",
       [](Adapter& a) {
         uint64_t n = 0;
         a.adpFlashErase(&n, 1, nullptr);
       },
       0x010F0600, "00 00 00 00 00 00 00 00 00 00 00 00", 24, kBoth},
      {"adpSetSASAdd second generation",
       [](Adapter& a) {
         uint64_t sas = 0x5123456789ABCDEFull;
         a.adpSetSASAdd(&sas, 1);
       },
       0x010E0204, "67 45 23 51 ef cd ab 89 00 00 00 00", 0, kNone},
      {"getCtrlManfactureSno",
       [](Adapter& a) {
         std::string s;
         a.getCtrlManfactureSno(&s, 2);
       },
       0x010E0301, "02 00 00 00 00 00 00 00 00 00 00 00", 32, kRead},
      {"getCtrlTime", [](Adapter& a) { a.getCtrlTime(buf); }, 0x01080101,
       "00 00 00 00 00 00 00 00 00 00 00 00", 8, kRead},
      {"getControllerHA",
       [](Adapter& a) {
         uint8_t m = 0;
         a.getControllerHA(&m);
       },
       0x011A0100, "00 00 00 00 00 00 00 00 00 00 00 00", 1, kRead},
      {"setControllerHA", [](Adapter& a) { a.setControllerHA(2); }, 0x011A0200,
       "02 00 00 00 00 00 00 00 00 00 00 00", 1, kNone},
      {"setMaintenanceMode", [](Adapter& a) { a.setMaintenanceMode(1); }, 0x011B0100,
       "01 00 00 00 00 00 00 00 00 00 00 00", 1, kNone},
      {"sscForceFlush", [](Adapter& a) { a.sscForceFlush(0, 0x0105); }, 0x01101000,
       "04 05 00 00 00 00 00 00 00 00 00 00", 0, kNone},
      {"sscForceFlush forced", [](Adapter& a) { a.sscForceFlush(1, 7); }, 0x01101000,
       "07 07 00 00 00 00 00 00 00 00 00 00", 0, kNone},
      {"showSSCDFlush",
       [](Adapter& a) {
         tolmar::json::Array rows;
         a.showSSCDFlush(rows);
       },
       0x01102000, "00 00 00 00 00 00 00 00 00 00 00 00", 24, kRead},
      {"getPersonality", [](Adapter& a) { a.getPersonality(buf); }, 0x011C0100,
       "00 00 00 00 00 00 00 00 00 00 00 00", 24, kRead},
      {"setPersonality", [](Adapter& a) { a.setPersonality(0x0102); }, 0x011C0200,
       "02 01 00 00 00 00 00 00 00 00 00 00", 0, kNone},
      {"setPersonality pair", [](Adapter& a) { a.setPersonality(1, 2); }, 0x011C0200,
       "01 00 02 00 00 00 00 00 00 00 00 00", 0, kNone},
      {"getIOVPrivateInfo", [](Adapter& a) { a.getIOVPrivateInfo(buf); }, 0x01190200,
       "00 00 00 00 00 00 00 00 00 00 00 00", 32, kRead},
      {"startManualLearnCycle", [](Adapter& a) { a.startManualLearnCycle(); }, 0x05040000,
       "00 00 00 00 00 00 00 00 00 00 00 00", 0, kNone},
      {"setFirmwareDebug", [](Adapter& a) { a.setFirmwareDebug(0x1234, 5, &debugValue); },
       0x01190500, "00 00 00 00 00 00 00 00 00 00 00 00", 80, kWrite},
      {"getAutoPDCache",
       [](Adapter& a) {
         uint8_t v = 0;
         a.getAutoPDCache(&v);
       },
       0x04070100, "00 00 00 00 00 00 00 00 00 00 00 00", 16, kBoth},
      {"getAutoConfigParam supported", [](Adapter& a) { a.getAutoConfigParam(buf, 1, 4, 2); },
       0x04070100, "03 00 00 00 04 02 00 00 00 00 00 00", 16, kBoth},
      {"setAutoConfigParam", [](Adapter& a) { a.setAutoConfigParam(buf, 1); }, 0x04070100,
       "02 00 00 00 00 00 00 00 00 00 00 00", 16, kBoth},
      {"getStatDumpInfo", [](Adapter& a) { a.getStatDumpInfo(buf); }, 0x01200100,
       "00 00 00 00 00 00 00 00 00 00 00 00", 16, kRead},
      {"getStatDumpHDR", [](Adapter& a) { a.getStatDumpHDR(buf, 64); }, 0x01200300,
       "01 00 00 00 00 00 00 00 00 00 00 00", 64, kRead},
      {"getStatDumpData", [](Adapter& a) { a.getStatDumpData(buf, 3, 0x10000, 4096); }, 0x01200300,
       "02 03 00 00 00 00 01 00 00 00 00 00", 4096, kRead},
      {"getOOBInfo defaults",
       [](Adapter& a) {
         uint8_t m = 0;
         uint16_t p = 0, k = 0;
         a.getOOBInfo(&m, &p, &k, 1);
       },
       0x0B060000, "01 00 00 00 00 00 00 00 00 00 00 00", 8, kRead},
      {"setOOBInfo", [](Adapter& a) { a.setOOBInfo(2, 1024, 64); }, 0x0B050000,
       "00 00 00 00 00 00 00 00 00 00 00 00", 8, kWrite},
      {"getNVMEErrorList",
       [](Adapter& a) {
         std::vector<uint8_t> l;
         a.getNVMEErrorList(&l);
       },
       0x0C050000, "00 00 00 00 00 00 00 00 00 00 00 00", 32, kRead},
      {"sendNVMeRepairRequest", [](Adapter& a) { a.sendNVMeRepairRequest(8, 3, 1); }, 0x0C060000,
       "01 00 00 00 00 00 00 00 00 00 00 00", 16, kWrite},
      {"getMfgExtPage", [](Adapter& a) { a.getMfgExtPage(buf, 49, 16); }, 0x01400100,
       "00 00 00 00 00 00 00 00 00 00 00 00", 47, kBoth},
      {"getSecurityPage0", [](Adapter& a) { a.getSecurityPage0(2, 5, 64, buf); }, 0x01400100,
       "00 00 00 00 00 00 00 00 00 00 00 00", 95, kBoth},
      {"exportCSR", [](Adapter& a) { a.exportCSR(buf); }, 0x01300100,
       "00 00 00 00 00 00 00 00 00 00 00 00", 1312, kBoth},
      {"importCSR", [](Adapter& a) { a.importCSR(buf); }, 0x01300200,
       "00 00 00 00 00 00 00 00 00 00 00 00", 4104, kWrite},
      {"setInvalidateSlot", [](Adapter& a) { a.setInvalidateSlot(0x10502); }, 0x01300300,
       "00 00 00 00 00 00 00 00 00 00 00 00", 8, kWrite},
      {"isWritePolicy",
       [](Adapter& a) {
         uint8_t v = 0;
         a.isWritePolicy(&v);
       },
       0x01010000, "01 00 00 00 00 00 00 00 00 00 00 00", 2488, kRead},
  };
  load();
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    emulator::zorvath::clearFrameLog();
    c.call(a());
    ASSERT_EQ(frameLog().size(), 1u);
    const ReceivedFrame& f = frameLog()[0];
    EXPECT_EQ(f.frameCommand, 5);
    EXPECT_EQ(f.opcode, c.opcode);
    EXPECT_EQ(spacedHex(f.mailbox, 12), c.mailbox);
    EXPECT_EQ(frameLength(f), c.length);
    EXPECT_EQ(frameDirection(f), c.direction);
  }
}

TEST_F(AdapterCommands, RequestsCarryTheirRecords) {
  load();
  uint64_t debugValue = 0x1122334455667788ull;
  a().setFirmwareDebug(0x1234, 5, &debugValue);
  ASSERT_EQ(frameLog().size(), 1u);
  EXPECT_EQ(spacedHex(frameLog()[0].dataOut.data(), 16),
            "00 00 00 00 34 12 05 01 88 77 66 55 44 33 22 11");
  emulator::zorvath::clearFrameLog();
  a().setOOBInfo(2, 1024, 64);
  EXPECT_EQ(spacedHex(frameLog()[0].dataOut), "00 04 40 00 02 00 00 00");
  emulator::zorvath::clearFrameLog();
  a().sendNVMeRepairRequest(0x0108, 3, 1);
  EXPECT_EQ(spacedHex(frameLog()[0].dataOut), "08 01 03 00 00 00 00 00 00 00 00 00 00 00 00 00");
  emulator::zorvath::clearFrameLog();
  a().setInvalidateSlot(0x10502);
  EXPECT_EQ(spacedHex(frameLog()[0].dataOut), "02 05 01 00 00 00 00 00");
  emulator::zorvath::clearFrameLog();
  a().RekeyLockKeyinEKMS();
  EXPECT_EQ(frameLog()[0].dataOut, std::vector<uint8_t>(104, 0));
  emulator::zorvath::clearFrameLog();
  uint8_t page[64] = {};
  a().getMfgExtPage(page, 49, 16);
  const std::vector<uint8_t>& m = frameLog()[0].dataOut;
  ASSERT_EQ(m.size(), 47u);
  EXPECT_EQ(spacedHex(m.data(), 31),
            "01 00 00 00 04 00 1a 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 31 0f 00 00 00 00 "
            "00 00 00");
  emulator::zorvath::clearFrameLog();
  a().getSecurityPage0(2, 5, 64, page);
  const std::vector<uint8_t>& s = frameLog()[0].dataOut;
  ASSERT_EQ(s.size(), 95u);
  EXPECT_EQ(spacedHex(s.data(), 31),
            "06 00 00 00 10 00 1f 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0f 05 02 00 10 "
            "00 00 00");
  // A length that is not a multiple of four: the head holds the rounded-down words.
  emulator::zorvath::clearFrameLog();
  a().getMfgExtPage(page, 50, 18);
  EXPECT_EQ(frameLog()[0].dataOut.size(), 49u);
  EXPECT_EQ(frameLog()[0].dataOut[4], 4);
}

TEST_F(AdapterCommands, ConfigurationPagesComeBackFromTheirOffset) {
  std::vector<uint8_t> p49 = rec(16, {0, 0, 0, 0, 0, 0, 0, 0, 0x06, 0x00});
  load(nlohmann::json::object(), {{"mfgPages", {{"49", hexRecord(p49)}}},
                                  {"securityPages", {{"2/5", hexRecord(rec(8, {0xAA, 0xBB}))}}}});
  uint8_t page[18];
  std::memset(page, 0xEE, sizeof page);
  EXPECT_EQ(a().getMfgExtPage(page, 49, 16), 0);
  EXPECT_EQ(spacedHex(page, 16), spacedHex(p49));
  EXPECT_EQ(page[16], 0xEE);  // nothing past the asked length
  std::memset(page, 0xEE, sizeof page);
  EXPECT_EQ(a().getSecurityPage0(2, 5, 8, page), 0);
  EXPECT_EQ(spacedHex(page, 8), "aa bb 00 00 00 00 00 00");
  // A page the controller does not have: the caller's buffer stays as it was.
  std::memset(page, 0xEE, sizeof page);
  EXPECT_NE(a().getMfgExtPage(page, 51, 16), 0);
  EXPECT_EQ(page[0], 0xEE);
}

TEST_F(AdapterCommands, ListsReadInTwoStepsAskForTheReportedCount) {
  // Target-id list: count 3, then 48 bytes.
  std::vector<uint8_t> three = rec(48, {14, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1, 2, 7});
  std::vector<uint8_t> patterns = rec(136, {0, 0, 0, 0, 2});
  load({{"0x03100200", hexRecord(three)}, {"0x01120400", hexRecord(patterns)}});
  std::vector<uint8_t> list;
  EXPECT_EQ(a().getSscdTargetIds(&list, 4), 0);
  ASSERT_EQ(frameLog().size(), 2u);
  EXPECT_EQ(frameLength(frameLog()[1]), 48u);
  EXPECT_EQ(frameLog()[1].mailbox[0], 4);
  EXPECT_EQ(list, three);
  emulator::zorvath::clearFrameLog();
  EXPECT_EQ(a().getMemScrubPatterns(&list), 0);
  ASSERT_EQ(frameLog().size(), 2u);
  EXPECT_EQ(frameLength(frameLog()[1]), 136u);
  EXPECT_EQ(list.size(), 136u);

  // Count 0: one read and a 16-byte list.
  load({{"0x03100200", hexRecord(rec(16, {16}))}});
  EXPECT_EQ(a().getSscdTargetIds(&list, 4), 0);
  EXPECT_EQ(frameLog().size(), 1u);
  EXPECT_EQ(list.size(), 16u);

  // A count no controller reports is refused without a second read, and the
  // caller's list is left alone.
  load({{"0x03100200", hexRecord(rec(16, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F}))}});
  list = {1, 2, 3};
  EXPECT_EQ(a().getSscdTargetIds(&list, 4), -1);
  EXPECT_EQ(frameLog().size(), 1u);
  EXPECT_EQ(list, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(AdapterCommands, CallersBuffersBoundWhatIsSent) {
  load();
  // The size word of the caller's list must lie within the list.
  std::vector<uint8_t> ids = rec(16, {40});
  EXPECT_EQ(a().setSscdTargetIds(ids), -1);
  std::vector<uint8_t> span = rec(8, {0});
  EXPECT_EQ(a().getLDSpanList(&span), -1);
  EXPECT_EQ(a().setMemScrubPattern(32, 1), -1);
  EXPECT_TRUE(frameLog().empty());
  ids = rec(16, {16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 5});
  EXPECT_EQ(a().setSscdTargetIds(ids), 0);
  ASSERT_EQ(frameLog().size(), 1u);
  EXPECT_EQ(frameLog()[0].opcode, 0x03100100u);
  EXPECT_EQ(frameLog()[0].mailbox[0], 0xFF);
  EXPECT_EQ(frameLog()[0].dataOut, ids);
  // A span list goes both ways in the caller's buffer, sized by its first word.
  emulator::zorvath::clearFrameLog();
  span = rec(40, {28});
  a().getLDSpanList(&span);
  ASSERT_EQ(frameLog().size(), 1u);
  EXPECT_EQ(frameLog()[0].opcode, 0x03020200u);
  EXPECT_EQ(frameLength(frameLog()[0]), 28u);
  EXPECT_EQ(frameDirection(frameLog()[0]), kBoth);
  EXPECT_EQ(frameLog()[0].dataOut, rec(28, {28}));
}

TEST_F(AdapterCommands, TargetLimitAnswersOneOnAnyDoubt) {
  struct Case {
    const char* what;
    std::vector<uint8_t> list;
    int32_t answer;
    size_t frames;
  } cases[] = {
      {"0 1 64", rec(14, {14, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 64}), 1, 2},
      {"0 to 63",
       [] {
         std::vector<uint8_t> r = rec(75, {75, 0, 0, 0, 64});
         for (int i = 0; i < 64; ++i) r[11 + i] = static_cast<uint8_t>(i);
         return r;
       }(),
       0, 2},
      {"size below its ids", rec(16, {12, 0, 0, 0, 3}), 1, 1},
      {"size zero", rec(16, {0, 0, 0, 0, 0}), 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load({{"0x03010100", hexRecord(c.list)}});
    EXPECT_EQ(a().isCtrlhas64VDLimit(), c.answer);
    EXPECT_EQ(frameLog().size(), c.frames);
    EXPECT_EQ(frameLog()[0].mailbox[2], 1);
  }
  load({}, {{"statuses", {{"0x03010100", 3}}}});
  EXPECT_EQ(a().isCtrlhas64VDLimit(), 1);
}

TEST_F(AdapterCommands, NvmeErrorListMustHoldItsEntries) {
  std::vector<uint8_t> good = rec(48, {48, 0, 2, 0});
  good[16] = 0x08;
  good[18] = 0x03;
  load({{"0x0C050000", hexRecord(good)}});
  std::vector<uint8_t> list;
  EXPECT_EQ(a().getNVMEErrorList(&list), 0);
  EXPECT_EQ(list, good);
  ASSERT_EQ(frameLog().size(), 2u);
  EXPECT_EQ(frameLength(frameLog()[1]), 48u);

  for (auto bad : {rec(32, {0, 0, 0, 0}), rec(32, {40, 0, 2, 0}), rec(32, {8, 0, 0, 0})}) {
    load({{"0x0C050000", hexRecord(bad)}});
    list = {9};
    EXPECT_EQ(a().getNVMEErrorList(&list), -1);
    EXPECT_EQ(frameLog().size(), 1u);
    EXPECT_EQ(list, (std::vector<uint8_t>{9}));
  }
}

TEST_F(AdapterCommands, AnswersReadFromTheirRecords) {
  std::vector<uint8_t> mfg = rec(32, {0x35, 0x2A});
  const char* serial = "SKC4012345678901";
  std::memcpy(mfg.data() + 2, serial, 16);
  std::vector<uint8_t> dpm = rec(864, {1});
  std::vector<uint8_t> flash = rec(24, {0x00, 0x10, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 64});
  std::vector<uint8_t> flush = rec(24, {0, 0, 0, 0, 5, 0, 0, 0, 9});
  std::vector<uint8_t> oob = rec(8, {0x00, 0x04, 0x40, 0x00, 0x02});
  load({{"0x010E0301", hexRecord(mfg)},
        {"0x0A010000", hexRecord(dpm)},
        {"0x010F0600", hexRecord(flash)},
        {"0x01102000", hexRecord(flush)},
        {"0x0B060000/1", hexRecord(oob)},
        {"0x011A0100", "02"}});
  std::string s = "old";
  EXPECT_EQ(a().getCtrlManfactureSno(&s, 0), 0);
  EXPECT_EQ(s, serial);
  uint8_t state = 9;
  EXPECT_EQ(a().getDPMCfg(&state, nullptr), 0);
  EXPECT_EQ(state, 1);
  uint64_t bad = 0, size = 0;
  EXPECT_EQ(a().adpFlashErase(&bad, 0, &size), 0);
  EXPECT_EQ(bad, 7u);
  EXPECT_EQ(size, 0x1000u);
  tolmar::json::Array rows;
  EXPECT_EQ(a().showSSCDFlush(rows), 0);
  ASSERT_EQ(rows.Size(), 1u);
  const tolmar::json::Object* row = rows.Begin()->get<tolmar::json::Object>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Begin()->name, "ForceFlushCount");
  EXPECT_EQ(row->Begin()->element.get<tolmar::json::Number>()->Value(), 5);
  EXPECT_EQ((row->Begin() + 1)->name, "CurrentDirtyWindows");
  EXPECT_EQ((row->Begin() + 1)->element.get<tolmar::json::Number>()->Value(), 9);
  uint8_t mode = 0;
  uint16_t payload = 0, packet = 0;
  EXPECT_EQ(a().getOOBInfo(&mode, &payload, &packet, 1), 0);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(payload, 1024);
  EXPECT_EQ(packet, 64);
  EXPECT_EQ(a().getControllerHA(&mode), 0);
  EXPECT_EQ(mode, 2);
}

TEST_F(AdapterCommands, FailuresLeaveOutputsAsSpecifiedAndAppendNothing) {
  load({}, {{"statuses",
             {{"0x010E0301", 3},
              {"0x0A010000", 3},
              {"0x01102000", 3},
              {"0x0B060000", 3},
              {"0x011A0100", 3},
              {"0x010F0600", 3}}}});
  std::string s = "old";
  EXPECT_EQ(a().getCtrlManfactureSno(&s, 0), 3);
  EXPECT_EQ(s, "");
  uint8_t state = 9;
  uint8_t record[864];
  std::memset(record, 0xEE, sizeof record);
  EXPECT_EQ(a().getDPMCfg(&state, record), 3);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(record[0], 0xEE);
  tolmar::json::Array rows;
  EXPECT_EQ(a().showSSCDFlush(rows), 3);
  EXPECT_TRUE(rows.Empty());
  uint8_t mode = 7;
  uint16_t payload = 7, packet = 7;
  EXPECT_EQ(a().getOOBInfo(&mode, &payload, &packet, 0), 3);
  EXPECT_EQ(mode, 7);
  EXPECT_EQ(payload, 7);
  EXPECT_EQ(a().getControllerHA(&mode), 3);
  EXPECT_EQ(mode, 0);
  uint64_t bad = 5, size = 5;
  EXPECT_EQ(a().adpFlashErase(&bad, 0, &size), 3);
  EXPECT_EQ(bad, 5u);
  EXPECT_EQ(size, 5u);
}

TEST_F(AdapterCommands, ChangesThatReadBeforeTheyWrite) {
  std::vector<uint8_t> dump = rec(16, {1, 2, 3, 4, 0x03, 6, 7});
  std::vector<uint8_t> autoCfg = rec(16, {0, 0, 0, 0, 0, 0, 0x02, 0x00, 0x55});
  load({{"0x01200100", hexRecord(dump)}, {"0x04070100/0", hexRecord(autoCfg)}});
  EXPECT_EQ(a().setStatDumpInfo(4, 30, 1), 0);
  ASSERT_EQ(frameLog().size(), 2u);
  EXPECT_EQ(frameLog()[1].opcode, 0x01200200u);
  EXPECT_EQ(spacedHex(frameLog()[1].dataOut), "04 02 03 1e 07 06 07 00 00 00 00 00 00 00 00 00");
  emulator::zorvath::clearFrameLog();
  uint8_t value = 1;
  EXPECT_EQ(a().setAutoPDCache(&value, 1), 0);
  ASSERT_EQ(frameLog().size(), 2u);
  EXPECT_EQ(frameLog()[0].mailbox[0], 0);
  EXPECT_EQ(frameLog()[1].mailbox[0], 2);
  EXPECT_EQ(spacedHex(frameLog()[1].dataOut), "00 00 00 00 00 00 01 00 55 00 00 00 00 00 00 00");
  uint8_t now = 0;
  EXPECT_EQ(a().getAutoPDCache(&now), 0);
  EXPECT_EQ(now, 1);

  // A failing read sends no write.
  load({}, {{"statuses", {{"0x01200100", 3}, {"0x04070100", 4}}}});
  EXPECT_EQ(a().setStatDumpInfo(4, 30, 1), 3);
  EXPECT_EQ(a().setAutoPDCache(&value, 0), 4);
  EXPECT_EQ(frameLog().size(), 2u);
}

TEST_F(AdapterCommands, MfcAddressChangeKeepsTheRestOfTheRecord) {
  std::vector<uint8_t> mfc = rec(80, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  load({{"0x010E0201", hexRecord(mfc)}});
  uint64_t sas = 0x5000000000000001ull;
  EXPECT_EQ(a().adpSetSASAdd(&sas, 0), 0);
  ASSERT_EQ(frameLog().size(), 2u);
  EXPECT_EQ(frameLog()[1].opcode, 0x010E0202u);
  EXPECT_EQ(spacedHex(frameLog()[1].dataOut.data(), 12), "01 00 00 00 00 00 00 50 09 0a 0b 0c");
  uint64_t now = 0;
  EXPECT_EQ(a().getAdpSASAddress(&now), 0);
  EXPECT_EQ(now, sas);
  EXPECT_EQ(frameLog().size(), 2u);  // from the cache

  // A refused change is not kept: the next read asks the controller again.
  load({{"0x010E0201", hexRecord(mfc)}}, {{"statuses", {{"0x010E0202", 4}}}});
  EXPECT_EQ(a().adpSetSASAdd(&sas, 0), 4);
  EXPECT_EQ(a().getAdpSASAddress(&now), 0);
  EXPECT_EQ(now, 0x0807060504030201ull);
}

TEST_F(AdapterCommands, PersonalityQueries) {
  load({{"0x011C0100", hexRecord(rec(24, {0x0C}))}});
  EXPECT_EQ(a().isSDSsupported(), 1);
  EXPECT_EQ(a().isJBODPersonalitysupported(), 1);
  load({{"0x011C0100", hexRecord(rec(24, {0x01}))}});
  EXPECT_EQ(a().isSDSsupported(), 0);
  EXPECT_EQ(a().isJBODPersonalitysupported(), 0);
  load({}, {{"statuses", {{"0x011C0100", 3}}}});
  EXPECT_EQ(a().isSDSsupported(), 0);
}

TEST_F(AdapterCommands, ExpanderPhyCountOverManagementProtocol) {
  load();
  uint64_t sas = 0x500605B000000001ull;
  uint8_t phys = 77;
  a().GetExpanderNumPhy(&sas, &phys);
  ASSERT_EQ(frameLog().size(), 1u);
  EXPECT_EQ(frameLog()[0].frameCommand, 7);
  EXPECT_EQ(spacedHex(frameLog()[0].dataOut), "40 00 00 00");
  ASSERT_GE(frameLog()[0].vectorLengths.size(), 1u);
  EXPECT_EQ(frameLog()[0].vectorLengths[0], 1032u);
  // The zeroed response gives 0 when the expander does not answer.
  EXPECT_EQ(phys, 0);
}

TEST_F(AdapterCommands, PatrolReadStartTimeCountsFromTheControllerEpoch) {
  load({{"0x01070200", hexRecord(rec(208))}});
  struct tm t {};
  t.tm_year = 1;
  EXPECT_EQ(a().getPatrolReadSchedStartTime(&t), 0);
  EXPECT_EQ(t.tm_year, 100);
  EXPECT_EQ(t.tm_mon, 0);
  EXPECT_EQ(t.tm_mday, 1);
  EXPECT_EQ(t.tm_hour, 0);
  EXPECT_EQ(t.tm_min, 0);
  load({}, {{"statuses", {{"0x01070200", 3}}}});
  t.tm_year = 1;
  EXPECT_EQ(a().getPatrolReadSchedStartTime(&t), 3);
  EXPECT_EQ(t.tm_year, 1);
}

TEST_F(AdapterCommands, EmulatedDrivePatrolReadNeedsReadProperties) {
  load({{"0x01070200", hexRecord(rec(208))}});
  EXPECT_EQ(a().setEPDPrStatus(1), 1);
  EXPECT_TRUE(frameLog().empty());
  struct tm t {};
  a().getPatrolReadSchedStartTime(&t);
  emulator::zorvath::clearFrameLog();
  // What the firmware answers to the write is its own business here.
  a().setEPDPrStatus(0x41);
  ASSERT_EQ(frameLog().size(), 1u);
  EXPECT_EQ(frameLog()[0].opcode, 0x01070300u);
  EXPECT_EQ(frameLength(frameLog()[0]), 208u);
  EXPECT_EQ(frameLog()[0].dataOut[2], 0x41);
}

TEST_F(AdapterCommands, PhyLinkRateTexts) {
  load();
  struct Case {
    uint8_t code;
    const char* text;
  } cases[] = {{0, "No limit"},  {1, "1.5 Gbps"},   {2, "3.0 Gbps"}, {3, "N/A"},  {4, "6.0 Gbps"},
               {8, "12.0 Gbps"}, {16, "22.5 Gbps"}, {32, "N/A"},     {255, "N/A"}};
  for (const Case& c : cases) EXPECT_STREQ(data_->GetSASPhyLinkSpeed(c.code), c.text);
}

TEST_F(AdapterCommands, WritePolicyDefaultFromTheManufacturingRecord) {
  struct Case {
    uint8_t policy, badBbu;
    bool battery;
    uint8_t answer;
  } cases[] = {
      {0, 0, false, 1}, {0, 1, true, 1},  {1, 0, false, 1}, {1, 0, true, 0},
      {1, 1, true, 3},  {1, 1, false, 3}, {2, 0, true, 3},  {2, 0, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.policy} << " " << int{c.badBbu} << " " << c.battery);
    std::vector<uint8_t> mfc = rec(80);
    mfc[12] = c.policy;
    mfc[14] = c.badBbu;
    load({{"0x010E0201", hexRecord(mfc)}},
         {{"info", {{"raw", {{"0x5E0", c.battery ? "80" : "00"}}}}}});
    uint8_t answer = 0x77;
    EXPECT_EQ(a().getWrPolicyDefaultChng(&answer), 0);
    EXPECT_EQ(answer, c.answer);
  }
  load({}, {{"statuses", {{"0x010E0201", 3}}}});
  uint8_t answer = 0x77;
  EXPECT_EQ(a().getWrPolicyDefaultChng(&answer), 3);
  EXPECT_EQ(answer, 0x77);
}

TEST_F(AdapterCommands, WritePolicyChoicesNeedABatteryAndTheControllersConsent) {
  struct Case {
    const char* what;
    const char* battery;  // information byte 1504
    const char* consent;  // information byte 1508
    uint8_t mfcPolicy;
    int32_t status;
    std::vector<uint8_t> list;
  } cases[] = {
      {"no battery", "00", "02", 1, 0, {1}},
      {"battery and consent", "80", "02", 1, 0, {1, 0, 3}},
      {"battery without consent", "80", "00", 1, 0, {1}},
      {"an unknown default policy", "80", "02", 9, -1, {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> mfc = rec(80);
    mfc[12] = c.mfcPolicy;
    load({{"0x010E0201", hexRecord(mfc)}},
         {{"info", {{"raw", {{"0x5E0", c.battery}, {"0x5E4", c.consent}}}}}});
    std::vector<uint8_t> list{7};
    EXPECT_EQ(a().getValidWrPolicyLstChng(&list), c.status);
    EXPECT_EQ(list, c.list);
  }
}

// Loop-back results: 72-byte head (count at 69), 24-byte results.
std::vector<uint8_t> loopBack(std::vector<std::vector<uint8_t>> results, size_t phys) {
  std::vector<uint8_t> r(72 + 24 * phys, 0);
  r[69] = static_cast<uint8_t>(results.size());
  for (size_t i = 0; i < results.size() && i < phys; ++i)
    for (size_t j = 0; j < results[i].size(); ++j) r[72 + 24 * i + j] = results[i][j];
  return r;
}

TEST_F(AdapterCommands, PhyLoopBackReportsEveryTestedPhy) {
  std::vector<uint8_t> phyList = rec(392, {4});
  std::vector<uint8_t> results = loopBack({{0, 0, 8, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4},
                                           {0, 1, 4},
                                           {1, 1, 2},
                                           {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}},
                                          4);
  load({{"0x07010000", hexRecord(phyList)}, {"0x01120600", hexRecord(results)}});
  tolmar::json::Array rows;
  uint8_t passed = 7;
  EXPECT_EQ(a().startDiagPhyLoopBackTest(0x105, rows, &passed), 0);
  EXPECT_EQ(passed, 0);  // phy 1 failed
  std::string text;
  for (auto e = rows.Begin(); e != rows.End(); ++e) {
    const tolmar::json::Object* o = e->get<tolmar::json::Object>();
    ASSERT_NE(o, nullptr);
    for (auto m = o->Begin(); m != o->End(); ++m) {
      text += m->name + "=";
      if (const auto* n = m->element.get<tolmar::json::Number>())
        text += std::to_string(n->Value());
      if (const auto* str = m->element.get<tolmar::json::String>()) text += str->Value();
      text += " ";
    }
    text += "\n";
  }
  EXPECT_EQ(text,
            "Phy=0 PhysicalLinkRate=12.0 Gbps InvalidDword=1 DisparityErrors=2 LossDwordSync=3 "
            "PhyResetProblem=4 \n"
            "Phy=1 PhysicalLinkRate=6.0 Gbps InvalidDword=0 DisparityErrors=0 LossDwordSync=0 "
            "PhyResetProblem=0 \n"
            "Phy=3 PhysicalLinkRate=N/A InvalidDword=0 DisparityErrors=0 LossDwordSync=0 "
            "PhyResetProblem=9 \n");
  const ReceivedFrame& f = frameLog().back();
  EXPECT_EQ(f.opcode, 0x01120600u);
  EXPECT_EQ(spacedHex(f.mailbox, 12), "05 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(frameLength(f), 72u + 24 * 4);
}

// The emulated firmware runs the test over the PHYs its description lists:
// each PHY's "loopBack" result, none for a PHY without one.
TEST_F(AdapterCommands, PhyLoopBackOfTheDescribedPhys) {
  load(nlohmann::json::object(),
       {{"phys", nlohmann::json::parse(R"([
          {"sasAddress": 1, "loopBack": {"linkRate": 8, "invalidDwords": 1, "disparityErrors": 2,
                                         "lossOfSync": 3, "resetProblems": 4}},
          {"sasAddress": 2, "loopBack": {"failed": true, "linkRate": 4}},
          {"sasAddress": 3}])")}});
  tolmar::json::Array rows;
  uint8_t passed = 7;
  EXPECT_EQ(a().startDiagPhyLoopBackTest(1, rows, &passed), 0);
  EXPECT_EQ(passed, 0);  // phy 1 failed
  std::string text;
  for (auto e = rows.Begin(); e != rows.End(); ++e) {
    const tolmar::json::Object* o = e->get<tolmar::json::Object>();
    ASSERT_NE(o, nullptr);
    for (auto m = o->Begin(); m != o->End(); ++m) {
      text += m->name + "=";
      if (const auto* n = m->element.get<tolmar::json::Number>())
        text += std::to_string(n->Value());
      if (const auto* str = m->element.get<tolmar::json::String>()) text += str->Value();
      text += " ";
    }
    text += "\n";
  }
  EXPECT_EQ(text,
            "Phy=0 PhysicalLinkRate=12.0 Gbps InvalidDword=1 DisparityErrors=2 LossDwordSync=3 "
            "PhyResetProblem=4 \n"
            "Phy=1 PhysicalLinkRate=6.0 Gbps InvalidDword=0 DisparityErrors=0 LossDwordSync=0 "
            "PhyResetProblem=0 \n");
}

TEST_F(AdapterCommands, PhyLoopBackWithoutResultsOrWithFailures) {
  std::vector<uint8_t> phyList = rec(392, {2});
  load({{"0x07010000", hexRecord(phyList)}, {"0x01120600", hexRecord(loopBack({}, 2))}});
  tolmar::json::Array rows;
  uint8_t passed = 7;
  EXPECT_EQ(a().startDiagPhyLoopBackTest(1, rows, &passed), 0);
  EXPECT_EQ(passed, 1);
  EXPECT_TRUE(rows.Empty());
  // More results claimed than PHYs: only the PHYs' room is read.
  std::vector<uint8_t> many = loopBack({{0, 0, 1}, {0, 0, 2}}, 2);
  many[69] = 200;
  load({{"0x07010000", hexRecord(phyList)}, {"0x01120600", hexRecord(many)}});
  EXPECT_EQ(a().startDiagPhyLoopBackTest(1, rows, &passed), 0);
  EXPECT_EQ(rows.Size(), 2u);
  rows.Clear();
  load({{"0x07010000", hexRecord(phyList)}}, {{"statuses", {{"0x01120600", 4}}}});
  passed = 7;
  EXPECT_EQ(a().startDiagPhyLoopBackTest(1, rows, &passed), 4);
  EXPECT_EQ(passed, 1);
  EXPECT_TRUE(rows.Empty());
  load({}, {{"statuses", {{"0x07010000", 4}}}});
  passed = 7;
  EXPECT_EQ(a().startDiagPhyLoopBackTest(1, rows, &passed), -1);
  EXPECT_EQ(passed, 1);
  EXPECT_TRUE(rows.Empty());
}

TEST_F(AdapterCommands, TruncatedRepliesLeaveTheRestOfEachBufferZero) {
  auto cut = [](const char* opcode) {
    return nlohmann::json::array(
        {{{"family", "zorvath"}, {"opcode", opcode}, {"truncate", 12}, {"count", 9}}});
  };
  // The ids past the twelfth byte never arrive: none of them is above 63.
  load({{"0x03010100", hexRecord(rec(14, {14, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1, 70, 71}))}},
       {{"faults", cut("0x03010100")}});
  EXPECT_EQ(a().isCtrlhas64VDLimit(), 0);

  std::vector<uint8_t> nvme = rec(48, {48, 0, 2, 0});
  for (size_t i = 4; i < 48; ++i) nvme[i] = static_cast<uint8_t>(i);
  load({{"0x0C050000", hexRecord(nvme)}}, {{"faults", cut("0x0C050000")}});
  std::vector<uint8_t> list;
  EXPECT_EQ(a().getNVMEErrorList(&list), 0);
  EXPECT_EQ(list, rec(48, std::vector<uint8_t>(nvme.begin(), nvme.begin() + 12)));

  // The head with the result count is cut off: no result is read.
  load({{"0x07010000", hexRecord(rec(392, {4}))},
        {"0x01120600", hexRecord(loopBack({{0, 1, 8}, {0, 1, 8}, {0, 1, 8}, {0, 1, 8}}, 4))}},
       {{"faults", cut("0x01120600")}});
  tolmar::json::Array rows;
  uint8_t passed = 7;
  EXPECT_EQ(a().startDiagPhyLoopBackTest(0, rows, &passed), 0);
  EXPECT_TRUE(rows.Empty());
  EXPECT_EQ(passed, 1);

  std::vector<uint8_t> mfg = rec(32, {1, 2});
  for (size_t i = 2; i < 22; ++i) mfg[i] = static_cast<uint8_t>('A' + i - 2);
  load({{"0x010E0301", hexRecord(mfg)}}, {{"faults", cut("0x010E0301")}});
  std::string serial;
  EXPECT_EQ(a().getCtrlManfactureSno(&serial, 0), 0);
  EXPECT_EQ(serial, "ABCDEFGHIJ");

  load({}, {{"faults", cut("0x01400100")},
            {"mfgPages", {{"50", hexRecord(rec(176, {1, 2, 3, 4, 5, 6, 7, 8, 9}))}}}});
  std::vector<uint8_t> page(176, 0xEE);
  EXPECT_EQ(a().getMfgExtPage(page.data(), 50, 176), 0);
  EXPECT_EQ(page, rec(176));
}

}  // namespace adapter_commands_test
