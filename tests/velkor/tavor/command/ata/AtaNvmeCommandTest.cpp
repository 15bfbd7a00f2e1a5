#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "velkor/tavor/command/ata/ATACommand.h"
#include "velkor/tavor/command/nvme/NVMECommand.h"

namespace {

std::string hex(const uint8_t* p, std::size_t n) {
  std::string s;
  char b[4];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
    s += b;
  }
  return s;
}

// An ATA device that records the task files it is given and answers with
// scripted returned registers and data.
class FakeAtaDevice : public ATADevice {
 public:
  bool ok = true;
  uint8_t returned[12] = {};
  std::vector<uint8_t> data;
  mutable std::string taskFiles;  // previous, then current, in hex
  mutable int direction = -1;
  mutable uint32_t length = 0;

  bool sendATACommand(ATACommand& command) const override {
    auto& r = command.Request();
    taskFiles = hex(r.registers, 16);
    direction = static_cast<int>(r.direction);
    length = r.dataLength;
    std::memcpy(r.registers + 16, returned, 12);
    if (!data.empty() && r.dataBuffer != nullptr)
      std::memcpy(r.dataBuffer, data.data(), std::min<std::size_t>(data.size(), r.dataLength));
    return ok;
  }
};

TEST(AtaCommands, TaskFiles) {
  static uint8_t buffer[512];
  struct Case {
    const char* name;
    std::function<bool(FakeAtaDevice&)> run;
    // previous: FEATURES(15:8) COUNT(15:8) LBA(31:24) LBA(39:32) LBA(47:40) - - -
    // current:  FEATURES(7:0) COUNT(7:0) LBA(7:0) LBA(15:8) LBA(23:16) DEVICE COMMAND -
    const char* taskFiles;
    int direction;
    uint32_t length;
  };
#define RUN(expr) [](FakeAtaDevice& d) { auto c = expr; return c(d); }
  const Case cases[] = {
      {"identify", RUN(ATAIdentify()), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 EC 00", 0, 512},
      {"read log ext", RUN(ATAReadLogExt(0x30, 8, 1, buffer, 512)),
       "00 00 00 00 00 00 00 00 00 01 30 08 00 00 2F 00", 0, 512},
      {"request sense", RUN(ATARequestSense()), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 0B 00", 5,
       0},
      {"sanitize status", RUN(ATAGetSanitizeStatus()),
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 B4 00", 5, 0},
      {"clear failed sanitize", RUN(ATAClearFailedSanitize()),
       "00 00 00 00 00 00 00 00 00 01 00 00 00 00 B4 00", 5, 0},
      {"block erase", RUN(ATASanitizeBlockErase(false)),
       "00 00 42 00 00 00 00 00 12 00 72 45 6B 00 B4 00", 5, 0},
      {"block erase, failure mode", RUN(ATASanitizeBlockErase(true)),
       "00 00 42 00 00 00 00 00 12 10 72 45 6B 00 B4 00", 5, 0},
      {"crypto scramble", RUN(ATASanitizeCryptoScramble(true)),
       "00 00 43 00 00 00 00 00 11 10 70 79 72 00 B4 00", 5, 0},
      {"overwrite", RUN(ATASanitizeOverwrite(false)),
       "00 00 00 57 4F 00 00 00 14 01 00 00 00 00 B4 00", 5, 0},
      {"overwrite, failure mode", RUN(ATASanitizeOverwrite(true)),
       "00 00 00 57 4F 00 00 00 14 11 00 00 00 00 B4 00", 5, 0},
  };
#undef RUN
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeAtaDevice device;
    EXPECT_TRUE(c.run(device));
    EXPECT_EQ(device.taskFiles, c.taskFiles);
    EXPECT_EQ(device.direction, c.direction);
    EXPECT_EQ(device.length, c.length);
  }
}

TEST(AtaCommands, ReturnedRegisters) {
  FakeAtaDevice device;
  ATARequestSense zero;
  EXPECT_TRUE(zero(device));
  EXPECT_EQ(zero.ResultRegisters(), "00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_FALSE(zero.isCommandAborted());

  const uint8_t returned[12] = {0x04, 0x12, 0x34, 0, 0x78, 0, 0x56, 0x40, 0, 0, 0x50, 0x70};
  std::memcpy(device.returned, returned, 12);
  device.ok = false;  // the registers are kept also when the command failed
  ATAGetSanitizeStatus status;
  EXPECT_FALSE(status(device));
  EXPECT_EQ(status.ResultRegisters(), "04 12 34 00 78 00 56 40 00 00 50");
  EXPECT_TRUE(status.isCommandAborted());
  EXPECT_EQ(status.GetCount(), 0x1234);
  EXPECT_EQ(status.GetLBA(), 0x5678);
  EXPECT_TRUE(status.GetUpperCount());
  EXPECT_TRUE(status.isFixedFormat());
  EXPECT_STREQ(status.statusDescription(), "");
  EXPECT_FALSE(status.hasStatusDescription());
}

// Identify texts arrive with the bytes of each word exchanged.
TEST(AtaCommands, IdentifyTextsReadLeftToRight) {
  std::vector<uint8_t> data(512, 0);
  const char* model = "AB CDRIVE MODEL 1234";
  for (int i = 0; model[i] && model[i + 1]; i += 2) {
    data[54 + i] = static_cast<uint8_t>(model[i + 1]);
    data[54 + i + 1] = static_cast<uint8_t>(model[i]);
  }
  data[20] = 'E';
  data[21] = 'S';  // serial "SE"
  data[46] = '.';
  data[47] = '1';  // firmware "1."
  data[216] = 0x00;
  data[217] = 0x50;
  const uint64_t sectors = 0x0000000123456789ull;
  for (int i = 0; i < 8; ++i) data[200 + i] = static_cast<uint8_t>(sectors >> (8 * i));
  struct Case {
    bool ok;
    std::string model, serial, firmware;
    uint8_t wwn;
  };
  const Case cases[] = {
      {true, "AB CDRIVE MODEL 1234", "SE", "1.", 0x50},
      {false, std::string(reinterpret_cast<const char*>(data.data() + 54), 20), "ES", ".1",
       0x00},  // a failed run converts nothing
  };
  for (const auto& c : cases) {
    FakeAtaDevice device;
    device.data = data;
    device.ok = c.ok;
    ATAIdentify identify;
    EXPECT_EQ(identify(device), c.ok);
    const auto* b = identify.data();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 54), 20).substr(0, c.model.size()), c.model);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 20), 2), c.serial);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 46), 2), c.firmware);
    EXPECT_EQ(b[216], c.wwn);
    uint64_t got = 0;
    std::memcpy(&got, b + 200, 8);
    EXPECT_EQ(got, sectors);
  }
}

TEST(AtaCommands, SwapBytes) {
  struct Case {
    std::size_t length;
    const char* after;
  };
  const Case cases[] = {{0, "01 02 03 04 05 06"}, {1, "01 02 03 04 05 06"}, {5, "02 01 04 03 05 06"},
                        {6, "02 01 04 03 06 05"}};
  for (const auto& c : cases) {
    uint8_t b[6] = {1, 2, 3, 4, 5, 6};
    SwapBytes(b, c.length);
    EXPECT_EQ(hex(b, 6), c.after) << c.length;
  }
}

class FakeNvmeDevice : public NVMEDevice {
 public:
  uint16_t status = 0;
  bool ok = true;
  bool sendNVMECommand(NVMECommand& command) const override {
    command.Request().completionStatus = status;
    return ok;
  }
};

TEST(NvmeCommands, IdentifyForms) {
  struct Case {
    const char* name;
    std::function<NVMEIdentify*()> make;
    uint32_t nsid, cns;
  };
  NVMEIdentifyController controller;
  NVMEIdentifyNamespace ns;
  const std::pair<NVMEIdentify*, std::pair<uint32_t, uint32_t>> forms[] = {
      {&controller, {0, 1}}, {&ns, {1, 0}}};
  for (const auto& f : forms) {
    auto& r = f.first->Request();
    EXPECT_EQ(r.commandDwords[0] & 0xFF, 0x06u);
    EXPECT_EQ(r.commandDwords[1], f.second.first);
    EXPECT_EQ(r.commandDwords[10] & 1, f.second.second);
    EXPECT_EQ(r.commandDwords[9], 4096u);
    EXPECT_EQ(r.dataLength, 4096u);
    EXPECT_EQ(r.direction, Interface::SysMod::Command::TRANSFER_IN);
    const uint64_t address = static_cast<uint64_t>(r.commandDwords[7]) << 32 | r.commandDwords[6];
    EXPECT_EQ(address, reinterpret_cast<uintptr_t>(f.first->data()));
    for (std::size_t i = 0; i < 4096; ++i) ASSERT_EQ(f.first->data()[i], 0x55) << i;
  }
  FakeNvmeDevice device;
  device.status = 0x4002;
  device.ok = false;
  EXPECT_FALSE(controller(device));
  EXPECT_EQ(controller.wCommandStatus(), 0x4002);
  EXPECT_EQ(controller.wProtocolStatus(), 0x4002);
  EXPECT_STREQ(controller.statusDescription(), "");
}

class FakeCsmiDevice : public CSMIDevice {
 public:
  mutable std::vector<bool> sent;
  bool sendCSMICommand(Interface::SysMod::Command::CSMIRequest& request) const override {
    sent.push_back(request.pause);
    return true;
  }
};

TEST(CsmiCommands, PauseAndResume) {
  FakeCsmiDevice device;
  CSMIPauseResumeActivity pause(true), resume(false);
  EXPECT_TRUE(pause(device));
  EXPECT_TRUE(resume(device));
  EXPECT_EQ(device.sent, (std::vector<bool>{true, false}));
}

}  // namespace
