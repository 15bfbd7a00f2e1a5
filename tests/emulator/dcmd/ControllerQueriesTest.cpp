// The emulated firmware's controller commands that change state or carry a
// request in their data: what the next read answers, and the refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "emulator/Families.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/machine/Machine.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempMachine.h"

namespace ctlrqueries_test {

using emulator::Machine;
using emulator::zorvath::answerDcmd;
using emulator::zorvath::DcmdReply;
using testsupport::TempMachine;

const char* kMachine = R"({"controllers": [{
  "family": "zorvath", "host": 4, "pci": "0000:04:00.0",
  "mfgPages": {"49": "01 02 03 04"},
  "securityPages": {"2/5": "aa bb"},
  "records": {"0x04070100/3": "00 00 00 00 00 00 6b 00 00 00 00 00 00 00 6f 00",
              "0x0B060000/1": "00 04 40 00 02 00 00 00"}
}]})";

class ControllerQueries : public ::testing::Test {
 protected:
  ControllerQueries() : dir_(kMachine), m_(dir_.directory(), emulator::builtInFamilies()) {}
  DcmdReply send(uint32_t opcode, std::vector<uint8_t> mbox, std::vector<uint8_t> data = {}) {
    mbox.resize(12, 0);
    DcmdReply r;
    m_.transaction([&] {
      r = answerDcmd(m_, 0, opcode, mbox.data(), data);
      return 0L;
    });
    return r;
  }
  const nlohmann::json& ctrl() {
    m_.refresh();
    return m_.description()["controllers"][0];
  }
  TempMachine dir_;
  Machine m_;
};

std::vector<uint8_t> bytes(std::initializer_list<int> v, size_t n) {
  std::vector<uint8_t> out(n, 0);
  size_t i = 0;
  for (int b : v) out[i++] = static_cast<uint8_t>(b);
  return out;
}

TEST_F(ControllerQueries, AutomaticConfigurationByRequest) {
  DcmdReply current = send(0x04070100, {0});
  EXPECT_EQ(current.status, 0);
  EXPECT_EQ(current.data, std::vector<uint8_t>(16, 0));
  DcmdReply supported = send(0x04070100, {3});
  EXPECT_EQ(supported.status, 0);
  EXPECT_EQ(supported.data[14], 0x6f);
  std::vector<uint8_t> rec = bytes({0, 0, 0, 0, 0, 0, 5}, 16);
  EXPECT_EQ(send(0x04070100, {2}, rec).status, 0);
  EXPECT_EQ(send(0x04070100, {0}).data, rec);
  EXPECT_EQ(send(0x04070100, {1}, bytes({1}, 8)).status,
            emulator::zorvath::kStatusInvalidArguments);
  EXPECT_EQ(send(0x04070100, {7}).status, emulator::zorvath::kStatusInvalidArguments);
  EXPECT_EQ(send(0x04070100, {0}).data, rec);
}

TEST_F(ControllerQueries, ConfigurationPagesFollowTheRequestHead) {
  std::vector<uint8_t> mfg = bytes({1, 0, 0, 0, 1, 0, 26}, 35);
  mfg[22] = 49;
  mfg[23] = 15;
  DcmdReply r = send(0x01400100, {}, mfg);
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.data.size(), 35u);
  EXPECT_EQ(r.data[0], 1);
  EXPECT_EQ(r.data[31], 1);
  EXPECT_EQ(r.data[34], 4);
  mfg[22] = 50;
  EXPECT_EQ(send(0x01400100, {}, mfg).status, emulator::zorvath::kStatusInvalidArguments);
  std::vector<uint8_t> sec = bytes({6, 0, 0, 0, 1, 0, 31}, 35);
  sec[23] = 15;
  sec[24] = 5;
  sec[25] = 2;
  sec[27] = 0x10;
  r = send(0x01400100, {}, sec);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.data[31], 0xaa);
  EXPECT_EQ(r.data[32], 0xbb);
  // A page larger than the request is cut at the request's end; a request
  // shorter than its head is refused.
  std::vector<uint8_t> shortPage = mfg;
  shortPage[22] = 49;
  shortPage.resize(33);
  r = send(0x01400100, {}, shortPage);
  ASSERT_EQ(r.data.size(), 33u);
  EXPECT_EQ(r.data[32], 2);
  EXPECT_EQ(send(0x01400100, {}, bytes({1}, 20)).status,
            emulator::zorvath::kStatusInvalidArguments);
}

TEST_F(ControllerQueries, StateChangesAreWhatTheNextReadAnswers) {
  EXPECT_EQ(send(0x011A0200, {2}).status, 0);
  EXPECT_EQ(send(0x011A0100, {}).data, std::vector<uint8_t>{2});
  EXPECT_EQ(send(0x011C0200, {8}).status, 0);
  EXPECT_EQ(send(0x011C0100, {}).data[1], 8);
  EXPECT_EQ(send(0x0A030000, {1, 0, 0, 0, 0, 0, 0, 0, 1}).status, 0);
  DcmdReply dpm = send(0x0A010000, {});
  ASSERT_EQ(dpm.data.size(), 864u);
  EXPECT_EQ(dpm.data[0], 1);
  std::vector<uint8_t> dump = bytes({4, 0, 0, 30, 7}, 16);
  EXPECT_EQ(send(0x01200200, {}, dump).status, 0);
  EXPECT_EQ(send(0x01200100, {}).data, dump);
  EXPECT_EQ(send(0x01200200, {}, bytes({}, 4)).status, emulator::zorvath::kStatusInvalidArguments);
  std::vector<uint8_t> oob = bytes({0, 2, 0x20, 0, 0}, 8);
  EXPECT_EQ(send(0x0B050000, {}, oob).status, 0);
  EXPECT_EQ(send(0x0B060000, {0}).data, oob);
  EXPECT_EQ(send(0x0B060000, {1}).data[4], 2);  // the defaults stay
  EXPECT_EQ(send(0x011B0100, {1}).status, 0);
  EXPECT_EQ(ctrl().value("maintenanceMode", -1), 1);
}

TEST_F(ControllerQueries, SasAddressHalvesTravelInTheMailbox) {
  EXPECT_EQ(send(0x010E0204, {0x67, 0x45, 0x23, 0x51, 0xef, 0xcd, 0xab, 0x89}).status, 0);
  DcmdReply mfc = send(0x010E0201, {});
  ASSERT_EQ(mfc.data.size(), 80u);
  EXPECT_EQ(common::ByteView(mfc.data).u64le(0), 0x5123456789ABCDEFull);
  EXPECT_EQ(send(0x010E0202, {}, bytes({}, 64)).status, emulator::zorvath::kStatusInvalidArguments);
  std::vector<uint8_t> whole = bytes({1, 2, 3}, 80);
  EXPECT_EQ(send(0x010E0202, {}, whole).status, 0);
  EXPECT_EQ(send(0x010E0201, {}).data, whole);
}

TEST_F(ControllerQueries, CommandsWithoutDataAreNoted) {
  for (uint32_t op : {0x030D0100u, 0x01180100u, 0x01190000u, 0x05040000u}) {
    EXPECT_EQ(send(op, {}).status, 0);
  }
  const nlohmann::json& accepted = ctrl()["accepted"];
  ASSERT_TRUE(accepted.is_array());
  EXPECT_EQ(accepted.size(), 4u);
  EXPECT_EQ(accepted[0], "0x030D0100");
  // An opcode nobody answers keeps the firmware's refusal.
  EXPECT_EQ(send(0x0123FF00, {}).status, emulator::zorvath::kStatusInvalidOpcode);
}

// Certificate slots: a controller whose page 50 gives two slot groups of
// four slots; slot 0/0 holds a sealed chain kept in a side file.
const char* kSlotMachine = R"({"controllers": [{
  "family": "zorvath", "host": 6, "pci": "0000:06:00.0",
  "mfgPages": {"50": {"file": "page50.bin"}},
  "securityPages": {"0/0": {"file": "slot00.bin"}}
}]})";

std::vector<uint8_t> securityRequest(unsigned group, unsigned slot) {
  std::vector<uint8_t> q = bytes({6, 0, 0, 0, 0x0A, 0x04, 31}, 31 + 4264);
  q[23] = 15;
  q[24] = static_cast<uint8_t>(slot);
  q[25] = static_cast<uint8_t>(group);
  q[27] = 0x10;
  return q;
}

class CertificateSlots : public ::testing::Test {
 protected:
  CertificateSlots() : dir_(kSlotMachine) {
    std::filesystem::create_directories(dir_.path() / "blobs");
    std::vector<uint8_t> page50(176, 0);
    page50[8] = 2;
    page50[9] = 4;
    write("page50.bin", page50);
    std::vector<uint8_t> slot(4264, 0);
    slot[10] = 3;      // a 3-byte chain
    slot[12] = 0x05;   // sealed, holds a chain
    slot[168] = 0x30;
    slot[170] = 0x82;
    write("slot00.bin", slot);
    m_ = std::make_unique<Machine>(dir_.directory(), emulator::builtInFamilies());
  }
  void write(const std::string& name, const std::vector<uint8_t>& b) {
    std::ofstream(dir_.path() / "blobs" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  DcmdReply send(uint32_t opcode, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> mbox(12, 0);
    DcmdReply r;
    m_->transaction([&] {
      r = answerDcmd(*m_, 0, opcode, mbox.data(), data);
      return 0L;
    });
    return r;
  }
  TempMachine dir_;
  std::unique_ptr<Machine> m_;
};

TEST_F(CertificateSlots, PagesEmptySlotsAndSlotsThatDoNotExist) {
  struct Case {
    unsigned group, slot;
    uint32_t status;
  } cases[] = {
      {0, 0, 0},                                          // the side file's page
      {1, 3, emulator::zorvath::kStatusSlotEmpty},        // a slot without a page
      {2, 0, emulator::zorvath::kStatusInvalidArguments}, // past the slot groups
      {0, 4, emulator::zorvath::kStatusInvalidArguments}, // past the slots
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.slot));
    DcmdReply r = send(0x01400100, securityRequest(c.group, c.slot));
    EXPECT_EQ(r.status, c.status);
    if (c.status == 0) {
      ASSERT_EQ(r.data.size(), 31u + 4264u);
      EXPECT_EQ(r.data[31 + 10], 3);
      EXPECT_EQ(r.data[31 + 12], 0x05);
      EXPECT_EQ(r.data[31 + 170], 0x82);
    }
  }
}

TEST_F(CertificateSlots, ImportFillsTheSlotAndInvalidateEmptiesIt) {
  std::vector<uint8_t> import(4104, 0);
  import[0] = 1;
  import[1] = 2;
  import[2] = 1;  // seal
  import[8] = 6;  // the chain's own length
  import[10] = 0xAB;
  import[13] = 0xCD;
  import[14] = 0xEE;  // past the chain: not kept
  ASSERT_EQ(send(0x01300200, import).status, 0);
  DcmdReply page = send(0x01400100, securityRequest(1, 2));
  ASSERT_EQ(page.status, 0);
  EXPECT_EQ(common::ByteView(page.data).u16le(31 + 10), 6);
  EXPECT_EQ(page.data[31 + 12], 0x05);
  EXPECT_EQ(page.data[31 + 168 + 2], 0xAB);
  EXPECT_EQ(page.data[31 + 168 + 5], 0xCD);
  EXPECT_EQ(page.data[31 + 168 + 6], 0);
  // The page is a side file; the description names it.
  m_->refresh();
  EXPECT_EQ(m_->description()["controllers"][0]["securityPages"]["1/2"],
            nlohmann::json({{"file", "c6-security-1-2.bin"}}));
  EXPECT_EQ(std::filesystem::file_size(dir_.path() / "blobs" / "c6-security-1-2.bin"), 4264u);

  ASSERT_EQ(send(0x01300300, {1, 2, 1, 0, 0, 0, 0, 0}).status, 0);
  EXPECT_EQ(send(0x01400100, securityRequest(1, 2)).status,
            emulator::zorvath::kStatusSlotEmpty);

  // Refused: a slot that does not exist, a chain longer than the page holds
  // or without a length, a selection of the wrong size or value.
  std::vector<uint8_t> noSlot = import;
  noSlot[0] = 2;
  std::vector<uint8_t> tooLong = import;
  tooLong[8] = 0x01;
  tooLong[9] = 0x10;  // 4097
  std::vector<uint8_t> noLength = import;
  noLength[8] = 0;
  for (const auto& bad : {noSlot, tooLong, noLength, std::vector<uint8_t>(4096, 0)})
    EXPECT_EQ(send(0x01300200, bad).status, emulator::zorvath::kStatusInvalidArguments);
  for (const std::vector<uint8_t>& bad : std::vector<std::vector<uint8_t>>{
           {0, 0, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 9, 1, 0, 0, 0, 0, 0}})
    EXPECT_EQ(send(0x01300300, bad).status, emulator::zorvath::kStatusInvalidArguments);
}

// The bundled machine's controller: two slot groups of four slots, 0/0 a
// sealed chain, 0/1 a chain, the others empty; group 2 does not exist.
TEST(BundledCertificateSlots, AsTheReadmeDescribesThem) {
  TempMachine dir(testsupport::readFile(std::string(PROJECT_SOURCE_ROOT) +
                                        "/machines/default/machine.json"));
  Machine m(dir.directory(), emulator::builtInFamilies());
  size_t zorvath = 0;
  while (m.description()["controllers"][zorvath]["family"] != "zorvath") ++zorvath;
  std::vector<uint8_t> mbox(12, 0);
  for (unsigned group = 0; group < 3; ++group)
    for (unsigned slot = 0; slot < 4; ++slot) {
      SCOPED_TRACE(std::to_string(group) + "/" + std::to_string(slot));
      DcmdReply r = answerDcmd(m, zorvath, 0x01400100, mbox.data(), securityRequest(group, slot));
      if (group == 2) {
        EXPECT_EQ(r.status, emulator::zorvath::kStatusInvalidArguments);
      } else if (group == 0 && slot < 2) {
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(common::ByteView(r.data).u16le(31 + 10), 64);  // the chain's length
        EXPECT_EQ(common::ByteView(r.data).u16le(31 + 168), 64);  // as the chain gives it
        EXPECT_EQ(r.data[31 + 12], slot == 0 ? 0x05 : 0x04);
      } else {
        EXPECT_EQ(r.status, emulator::zorvath::kStatusSlotEmpty);
      }
    }
}

// A page whose side file is not there fails the read (the runner answers a
// handler that cannot read the description with status 3), never zeros.
TEST(CertificateSlotFiles, AFileThatIsNotThereFailsTheRead) {
  TempMachine dir(R"({"controllers": [{"family": "zorvath", "host": 6, "pci": "0000:06:00.0",
      "securityPages": {"0/0": {"file": "gone.bin"}}, "mfgPages": {"49": "01"}}]})");
  Machine m(dir.directory(), emulator::builtInFamilies());
  std::vector<uint8_t> mbox(12, 0);
  EXPECT_THROW(answerDcmd(m, 0, 0x01400100, mbox.data(), securityRequest(0, 0)),
               std::runtime_error);
}

}  // namespace ctlrqueries_test
