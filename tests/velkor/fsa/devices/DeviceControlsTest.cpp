// The device controls that start drive tasks, probe a device and read the
// bus information: per control the firmware status in, the FSA status out,
// and the request words (control at FIB 48, object id at 44, payload from
// 52), as the device-command layout and the task payload give them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/Channels.h"
#include "velkor/fsa/devices/DeviceControls.h"
#include "velkor/fsa/devices/DeviceProbe.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

using namespace fsatest;

constexpr uint32_t kHandle = 0x00020005;

struct Sent {
  uint32_t control, objectId;
  std::vector<uint32_t> payload;  // the first payload words
};

struct ControlRow {
  const char* name;
  std::function<FSA_STATUS(FSAAPI_CONTEXT*)> call;
  std::vector<uint32_t> firmware;  // the status of each answer in turn
  FSA_STATUS expected;
  std::vector<Sent> sent;
};

FSA_STATUS verify(FSAAPI_CONTEXT* c) {
  return FsaCatch([&] {
    SCSI_StartVerify(c, kHandle, 1);
    return FSA_STATUS{1};
  });
}
FSA_STATUS zero(FSAAPI_CONTEXT* c) {
  return FsaCatch([&] {
    SCSI_StartZero(c, kHandle);
    return FSA_STATUS{1};
  });
}
FSA_STATUS probe(FSAAPI_CONTEXT* c) {
  EnhancedGetDeviceProbeInfo_CSS info;
  return SCSI_GetDeviceProbeInfo(c, kHandle, &info);
}
FSA_STATUS busInfo(FSAAPI_CONTEXT* c) {
  EnhancedGetBusInfo_CSS info;
  return SCSI_GetBusInfo(c, &info);
}

const std::vector<uint32_t> kVerifyTask = {4, 0, 1, kHandle, 0};
const std::vector<uint32_t> kZeroTask = {6, 0, 0, kHandle, 0};

const ControlRow kRows[] = {
    {"verify started", verify, {0}, 1, {{48, 0, kVerifyTask}}},
    {"verify refused: 518", verify, {5}, 518, {{48, 0, kVerifyTask}}},
    {"verify, bad parameter", verify, {22}, 7, {{48, 0, kVerifyTask}}},
    {"zero started", zero, {0}, 1, {{48, 0, kZeroTask}}},
    {"zero refused", zero, {5}, 72, {{48, 0, kZeroTask}}},
    {"zero, not supported", zero, {10004}, 31, {{48, 0, kZeroTask}}},
    {"probe", probe, {0}, 1, {{11, kHandle, {}}}},
    {"probe, older form", probe, {5, 0}, 1, {{11, kHandle, {}}, {5, kHandle, {}}}},
    {"probe, no such device", probe, {5, 5}, 12, {{11, kHandle, {}}, {5, kHandle, {}}}},
    {"probe, unknown adapter", probe, {10001}, 9, {{11, kHandle, {}}}},
    {"bus information", busInfo, {0}, 1, {{12, 0, {}}}},
    {"bus information, older form", busInfo, {5, 0}, 1, {{12, 0, {}}, {9, 0, {}}}},
};

TEST(DeviceControls, EveryControlSendsItsRequestAndMapsItsStatus) {
  for (const ControlRow& row : kRows) {
    SCOPED_TRACE(row.name);
    ScopedFibDriver driver;
    OpenAdapter adapter;
    size_t answered = 0;
    driver.os().script = [&](unsigned long, uint8_t* b, size_t) {
      put32(b, 32, answered < row.firmware.size() ? row.firmware[answered] : 0);
      ++answered;
      return 0;
    };
    EXPECT_EQ(row.call(&adapter.context()), row.expected);
    const auto& calls = driver.os().calls;
    ASSERT_EQ(calls.size(), row.sent.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      const auto& b = calls[i].bytes;
      EXPECT_EQ(le32(b, 32), 3u) << "device command";
      EXPECT_EQ(le32(b, 48), row.sent[i].control);
      EXPECT_EQ(le32(b, 44), row.sent[i].objectId);
      for (size_t w = 0; w < row.sent[i].payload.size(); ++w)
        EXPECT_EQ(le32(b, 52 + 4 * w), row.sent[i].payload[w]) << "payload word " << w;
    }
  }
}

// The firmware blink is container command 241: the on flag in parameter 1,
// the drive handle in parameter 2; its answer is not looked at.
TEST(DeviceControls, FirmwareBlinkSendsIdentifyDevice) {
  for (uint32_t on : {0u, 1u}) {
    ScopedFibDriver driver;
    OpenAdapter adapter;
    driver.os().script = [](unsigned long, uint8_t* b, size_t) {
      put32(b, 32, 1);  // a refusal changes nothing
      return 0;
    };
    SCSI_FWBlinkDrive(&adapter.context(), kHandle, on);
    ASSERT_EQ(driver.os().calls.size(), 1u);
    const auto& b = driver.os().calls[0].bytes;
    EXPECT_EQ(le32(b, 32), 2u);
    EXPECT_EQ(le32(b, 36), 241u);
    EXPECT_EQ(le32(b, 40), on);
    EXPECT_EQ(le32(b, 44), kHandle);
  }
}

}  // namespace
