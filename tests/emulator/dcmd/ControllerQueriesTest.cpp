// The emulated firmware's controller commands that change state or carry a
// request in their data: what the next read answers, and the refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "common/ByteView.h"
#include "emulator/Families.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/machine/Machine.h"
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

}  // namespace ctlrqueries_test
