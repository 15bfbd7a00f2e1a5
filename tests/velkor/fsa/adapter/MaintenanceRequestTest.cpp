// Maintenance requests reach the emulated adapter: what they write is kept
// by the machine; without the capability or a write handle nothing is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/velkor/fsa/adapter/EmulatedAdapter.h"
#include "velkor/fsa/devices/Maintenance.h"

namespace maintenance_request_test {

using nlohmann::json;

class MaintenanceRequest : public fsa_emulated::EmulatedAdapter {
 protected:
  json saved() { return json::parse(machine_->description())["controllers"][0]["maintenance"]; }
};

TEST_F(MaintenanceRequest, WritesAreKeptAndConsoleParametersRead) {
  open([](json& adapter, json&) {
    adapter["generalInfo"]["supportedOptions3"] = 1u << 18;
    adapter["maintenance"] = {{"consoleSize", 65536}, {"consolePosition", 1200}};
  }, 1);
  FSA_MFG_SECTOR_REQUEST serial;
  serial.type = 1;
  std::strcpy(serial.text.data(), "SN0123456789XYZ");
  ASSERT_EQ(FsaUpdateControllerMfgSector(h_, serial), 1);
  ASSERT_EQ(FsaExecuteVelkUartCommand(h_, "show events", nullptr), 1);
  ASSERT_EQ(FsaApplyCustomDefaults(h_), 1);
  const json m = saved();
  EXPECT_EQ(m["serialNumber"], "SN012345678") << "the first 11 characters";
  EXPECT_EQ(m["uartCommands"], json::array({"show events"}));
  EXPECT_EQ(m["customDefaultsApplied"], 1);
  uint32_t size = 0, position = 0;
  ASSERT_EQ(FsaGetRuntimeVelkConsoleParams(h_, &size, &position), 1);
  EXPECT_EQ(size, 65536u);
  EXPECT_EQ(position, 1200u);
  EXPECT_EQ(count_("fib 913"), 4u);
}

TEST_F(MaintenanceRequest, RefusedWithoutTheCapabilityOrAWriteHandle) {
  open({}, 1);
  EXPECT_EQ(FsaExecuteVelkUartCommand(h_, "show", nullptr), kFsaNoUartCommand) << "the adapter has no UART command";
  EXPECT_EQ(count_("fib 913"), 0u);
  EXPECT_EQ(FsaInvokeCpldCommand(h_, 2, 0), 1);
  FsaCloseAdapter(h_);
  h_ = nullptr;
  open();
  EXPECT_EQ(FsaApplyCustomDefaults(h_), 122) << "a read-only handle changes nothing";
}

}  // namespace maintenance_request_test
