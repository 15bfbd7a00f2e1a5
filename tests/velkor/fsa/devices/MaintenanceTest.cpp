// Maintenance requests (FIB 913) against a scripted driver: the sub-command,
// parameter and text each call sends, what it refuses before sending, and
// the result mapping.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/Maintenance.h"

namespace maintenance_test {

using namespace fsatest;

struct Driver {
  ScopedFibDriver driver;
  OpenAdapter adapter{FSA_ACC_READ_WRITE};
  std::vector<std::vector<uint8_t>> sent;
  uint32_t status = 0, result = 218, value = 0, second = 0;
  Driver() {
    adapter.context().supplementFeatureBits = 0x10;
    adapter.context().supplementOptions3 = 1u << 18;
    driver.os().script = [this](unsigned long, uint8_t* b, size_t size) {
      sent.emplace_back(b, b + size);
      put32(b, 32, status);
      put32(b, 40, result);
      put32(b, 44, value);
      put32(b, 52, second);
      return 0;
    };
  }
  std::string text() const { return reinterpret_cast<const char*>(sent.back().data() + 64); }
};

FSA_MFG_SECTOR_REQUEST mfg(uint32_t type, const char* text) {
  FSA_MFG_SECTOR_REQUEST r;
  r.type = type;
  std::strncpy(r.text.data(), text, r.text.size() - 1);
  return r;
}

TEST(Maintenance, RequestsAsSent) {
  struct Case {
    const char* what;
    std::function<FSA_STATUS(FsaHandle)> call;
    uint32_t subCommand, parameter;
    std::string text;
  } cases[] = {
      {"CPLD 2", [](FsaHandle h) { return FsaInvokeCpldCommand(h, 2, 9); }, 1, 0, ""},
      {"CPLD 3 sub 2", [](FsaHandle h) { return FsaInvokeCpldCommand(h, 3, 2); }, 2, 1, ""},
      {"CPLD 4 sub 3", [](FsaHandle h) { return FsaInvokeCpldCommand(h, 4, 3); }, 3, 2, ""},
      {"CPLD 7", [](FsaHandle h) { return FsaInvokeCpldCommand(h, 7, 0); }, 0, 0, ""},
      {"BU 0 sub 1", [](FsaHandle h) { return FsaExecuteBackupUnitOperation(h, 0, 1, nullptr); }, 5, 4, ""},
      {"BU 3 sub 1", [](FsaHandle h) { return FsaExecuteBackupUnitOperation(h, 3, 1, nullptr); }, 8, 0, ""},
      {"WWN", [](FsaHandle h) { return FsaUpdateControllerMfgSector(h, mfg(0, "500143800ABCDEF0FF")); }, 13, 6,
       "500143800ABCDEF0"},
      {"serial", [](FsaHandle h) { return FsaUpdateControllerMfgSector(h, mfg(1, "ABCDEFGHIJKLMNOPQRST")); }, 13,
       7, "ABCDEFGHIJK"},
      {"BU flash", [](FsaHandle h) {
         FSA_BU_FLASH_REQUEST r;
         std::strcpy(r.text.data(), "BU123456789XYZ");
         return FsaUpdateBackupUnitFlash(h, r);
       }, 14, 0, "BU123456789"},
      {"UART", [](FsaHandle h) { return FsaExecuteVelkUartCommand(h, "show events", nullptr); }, 17, 0,
       "show events"},
      {"defaults", [](FsaHandle h) { return FsaApplyCustomDefaults(h); }, 18, 0, ""},
  };
  for (const Case& c : cases) {
    Driver d;
    EXPECT_EQ(c.call(d.adapter.handle()), 1) << c.what;
    ASSERT_EQ(d.sent.size(), 1u) << c.what;
    EXPECT_EQ(le16(d.sent[0], 4), 913) << c.what;
    EXPECT_EQ(le16(d.sent[0], 8), 480) << c.what;
    EXPECT_EQ(le32(d.sent[0], 40), c.subCommand) << c.what;
    EXPECT_EQ(le32(d.sent[0], 44), c.parameter) << c.what;
    EXPECT_EQ(d.text(), c.text) << c.what;
  }
}

TEST(Maintenance, RefusedBeforeSending) {
  Driver d;
  const FsaHandle h = d.adapter.handle();
  uint32_t limit = 0;
  EXPECT_EQ(FsaExecuteBackupUnitOperation(h, 8, 0, nullptr), kFsaBadBackupUnitOperation);
  EXPECT_EQ(FsaUpdateControllerMfgSector(h, mfg(2, "x")), kFsaBadMfgRequest);
  FSA_BU_FLASH_REQUEST bu;
  bu.type = 1;
  EXPECT_EQ(FsaUpdateBackupUnitFlash(h, bu), kFsaBadBuFlashRequest);
  EXPECT_EQ(FsaExecuteVelkUartCommand(h, nullptr, &limit), 7);
  EXPECT_EQ(FsaExecuteVelkUartCommand(h, std::string(448, 'a').c_str(), &limit), kFsaUartTextTooLong);
  EXPECT_EQ(limit, 448u);
  d.adapter.context().supplementOptions3 = 0;
  EXPECT_EQ(FsaExecuteVelkUartCommand(h, "x", nullptr), kFsaNoUartCommand);
  d.adapter.context().supplementFeatureBits = 0;
  EXPECT_EQ(FsaInvokeCpldCommand(h, 2, 0), 31);
  EXPECT_TRUE(d.sent.empty());
  d.adapter.context().supplementOptions3 = 1u << 18;
  EXPECT_EQ(FsaExecuteVelkUartCommand(h, std::string(447, 'a').c_str(), &limit), 1);
  EXPECT_EQ(d.text().size(), 447u);
}

TEST(Maintenance, ResultMapping) {
  struct Case {
    uint32_t status, result;
    FSA_STATUS expected;
  } cases[] = {{0, 218, 1}, {0, 219, 7}, {0, 144, 703}, {0, 5, 6}, {1, 218, 37}};
  for (const Case& c : cases) {
    Driver d;
    d.status = c.status;
    d.result = c.result;
    EXPECT_EQ(FsaApplyCustomDefaults(d.adapter.handle()), c.expected) << c.result;
    // CPLD command 2 is mapped too: a refusal is not reported as done.
    EXPECT_EQ(FsaInvokeCpldCommand(d.adapter.handle(), 2, 0), c.expected) << c.result;
  }
  Driver d;
  d.value = 77;
  d.second = 4096;
  uint32_t value = 0, size = 0, position = 0;
  EXPECT_EQ(FsaExecuteBackupUnitOperation(d.adapter.handle(), 5, 0, &value), 1);
  EXPECT_EQ(value, 77u);
  EXPECT_EQ(FsaGetRuntimeVelkConsoleParams(d.adapter.handle(), &size, &position), 1);
  EXPECT_EQ(size, 4096u);
  EXPECT_EQ(position, 77u);
  OpenAdapter readOnly(FSA_ACC_READ_ONLY);
  EXPECT_EQ(FsaExecuteVelkUartCommand(readOnly.handle(), "x", nullptr), 122) << "a console command needs a write handle";
}

}  // namespace maintenance_test
