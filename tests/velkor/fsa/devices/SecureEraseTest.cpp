// Drive security and drive tasks over a scripted firmware: the payloads
// byte for byte, the clear-set-erase sequence of the ATA secure erase, the
// password cleared again when the erase fails, and the storage-device
// sub-commands around them.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/devices/DeviceSettings.h"
#include "velkor/fsa/devices/SecureErase.h"
#include "velkor/fsa/devices/StorageDeviceOps.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace secure_erase_test {

using namespace fsatest;

struct DeviceCall {
  uint32_t control;
  std::vector<uint8_t> payload;  // 56 bytes from FIB byte 52
};

struct Firmware {
  ScopedFibDriver driver;
  OpenAdapter adapter{FSA_ACC_READ_WRITE, true};
  std::vector<DeviceCall> calls;
  std::map<uint32_t, std::deque<uint32_t>> statuses;  // security operation -> answers (default 0)
  uint32_t nexusState = 1;
  Firmware() {
    FSAAPI_CONTEXT& c = adapter.context();
    c.supplementFeatureBits = 0x200000 | 0x40 | 0x4;
    c.highestTarget = 15;
    c.busCount = 1;
    driver.os().script = [this](unsigned long, uint8_t* b, size_t) {
      uint32_t vm, code;
      std::memcpy(&vm, b + 32, 4);
      if (vm == 2) {  // the slice of the drive (command 154): 3
        std::memcpy(&code, b + 36, 4);
        put32(b, 32, 0);
        put32(b, 36, code);
        put32(b, 40, 3);
        put32(b, 52, 0xFFFFFFFF);
        return 0;
      }
      std::memcpy(&code, b + 48, 4);
      calls.push_back({code, std::vector<uint8_t>(b + 52, b + 52 + 56)});
      uint32_t status = 0;
      if (code == 52) {
        uint32_t op;
        std::memcpy(&op, b + 52, 4);
        auto& q = statuses[op];
        if (!q.empty()) {
          status = q.front();
          q.pop_front();
        }
      }
      if (code == 96) put32(b, 56, nexusState);
      put32(b, 32, status);
      return 0;
    };
  }
  FSAAPI_CONTEXT* ctx() { return &adapter.context(); }
  std::vector<uint32_t> operations() const {
    std::vector<uint32_t> out;
    for (const DeviceCall& c : calls)
      if (c.control == 52) out.push_back(le32(c.payload, 0));
    return out;
  }
};

// The drive security payload: operation, handle at 12, password at 23.
std::vector<uint8_t> securityPayload(uint32_t op, uint32_t handle, const std::string& password) {
  std::vector<uint8_t> p(56, 0);
  std::memcpy(p.data(), &op, 4);
  std::memcpy(p.data() + 12, &handle, 4);
  std::memcpy(p.data() + 23, password.data(), password.size());
  return p;
}

TEST(SecureErase, PasswordSettingRunsClearSetEraseWithTheFullPayloads) {
  Firmware f;
  const common::Secret password(kFsaDefaultErasePassword);
  ASSERT_EQ(SCSI_StartSecureErase(f.ctx(), 0x5, &password), 1);
  ASSERT_EQ(f.calls.size(), 3u);
  EXPECT_EQ(f.calls[0].payload, securityPayload(13, 5, "ozs-iqkknr"));
  EXPECT_EQ(f.calls[1].payload, securityPayload(12, 5, "ozs-iqkknr"));
  EXPECT_EQ(f.calls[2].payload, securityPayload(11, 5, "ozs-iqkknr"));
}

TEST(SecureErase, ClearWithoutAPasswordSetIsTolerated) {
  Firmware f;
  f.statuses[13] = {22};  // 7: no password on the drive
  const common::Secret password(kFsaDefaultErasePassword);
  EXPECT_EQ(SCSI_StartATASecureErase(f.ctx(), 5, password), 1);
  EXPECT_EQ(f.operations(), (std::vector<uint32_t>{13, 12, 11}));
}

TEST(SecureErase, FailuresAndWhatIsLeftOnTheDrive) {
  struct Case {
    const char* name;
    std::map<uint32_t, std::deque<uint32_t>> statuses;
    FSA_STATUS result;
    std::vector<uint32_t> operations;
  };
  const Case cases[] = {
      {"the first clear refused: nothing set", {{13, {5}}}, 72, {13}},
      {"the set refused: nothing to clear", {{12, {5}}}, 72, {13, 12}},
      {"the erase refused: the password is cleared again", {{11, {5}}}, 72, {13, 12, 11, 13}},
      {"the erase refused and the clear too: the erase's status", {{11, {10004}}, {13, {0, 5}}}, 31,
       {13, 12, 11, 13}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Firmware f;
    f.statuses = k.statuses;
    const common::Secret password(kFsaDefaultErasePassword);
    EXPECT_EQ(FsaCatch([&] { return SCSI_StartATASecureErase(f.ctx(), 5, password); }), k.result);
    EXPECT_EQ(f.operations(), k.operations);
  }
}

TEST(SecureErase, OtherPasswordsAndNone) {
  Firmware f;
  const common::Secret other("ozs-iqkknrX");  // the setting and one more character
  ASSERT_EQ(SCSI_StartSecureErase(f.ctx(), 5, &other), 1);
  EXPECT_EQ(f.operations(), (std::vector<uint32_t>{11})) << "only the erase";
  f.calls.clear();
  ASSERT_EQ(SCSI_StartSecureErase(f.ctx(), 5, nullptr), 1);
  ASSERT_EQ(f.calls.size(), 1u);
  EXPECT_EQ(f.calls[0].control, 48u);
  EXPECT_EQ(le32(f.calls[0].payload, 0), 9u);
  EXPECT_EQ(le32(f.calls[0].payload, 12), 5u);
}

TEST(SecureErase, APasswordThatDoesNotFitIsRefusedUnsent) {
  Firmware f;
  const common::Secret longOne(std::string(32, 'k'));
  EXPECT_EQ(SCSI_ClearATAPassword(f.ctx(), 5, longOne), 7);
  EXPECT_TRUE(f.calls.empty());
}

TEST(SecureErase, TheSettingIsPerHandle) {
  Firmware f;
  ASSERT_EQ(FsaSetErasePasswordSetting(f.adapter.handle(), common::Secret("site-pass-1")), 1);
  const common::Secret def(kFsaDefaultErasePassword), site("site-pass-1");
  ASSERT_EQ(SCSI_StartSecureErase(f.ctx(), 5, &def), 1);
  EXPECT_EQ(f.operations(), (std::vector<uint32_t>{11})) << "the default is no longer the setting";
  f.calls.clear();
  ASSERT_EQ(SCSI_StartSecureErase(f.ctx(), 5, &site), 1);
  EXPECT_EQ(f.operations(), (std::vector<uint32_t>{13, 12, 11}));
  EXPECT_EQ(FsaSetErasePasswordSetting(f.adapter.handle(), common::Secret("")), 7);
}

struct Views : FsaContainerTaskView {
  std::vector<uint32_t> containerTasks(FSAAPI_CONTEXT*, uint32_t) const override { return {}; }
  FSA_STATUS stopDriveTasks(FSAAPI_CONTEXT*, uint32_t) const override { return 1; }
  std::vector<uint32_t> driveTasks(FSAAPI_CONTEXT*, uint32_t) const override { return busy ? std::vector<uint32_t>{4} : std::vector<uint32_t>{}; }
  bool busy = false;
};


struct Device : Firmware {
  Views views;
  Device() { FsaContainerStateOf(adapter.context()).taskView = &views; }
  FSA_STATUS run(int32_t sub, const FSA_STORAGE_DEVICE_PARAMS* params = nullptr, int* value = nullptr) {
    FSA_STORAGE_DEVICE d;
    d.target = 5;
    return FsaStorageDevice2(adapter.handle(), &d, sub, params, value);
  }
};

TEST(StorageDevice, SubCommands) {
  struct Case {
    const char* name;
    int32_t sub;
    bool record;
    bool value;
    FSA_STATUS status;
    uint32_t control;  // the device command sent (0: none)
    uint32_t word;     // its first payload word
  };
  const Case cases[] = {
      {"verify", FSA_SDO_VERIFY, false, false, 1, 48, 4},
      {"force down", FSA_SDO_FORCE_DOWN_DEVICE, false, false, 1, 80, 6},
      {"enable", FSA_SDO_ENABLE_DEVICE, false, false, 1, 80, 5},
      {"nexus on", FSA_SDO_NEXUS_ON, false, false, 1, 96, 1},
      {"nexus off", FSA_SDO_NEXUS_OFF, false, false, 1, 96, 2},
      {"nexus state without a value", FSA_SDO_NEXUS_STATE, false, false, 7, 0, 0},
      {"secure erase without a record", FSA_SDO_SECURE_ERASE, false, false, 7, 0, 0},
      {"ATA password without a value", FSA_SDO_ATA_PASSWORD, true, false, 7, 0, 0},
      {"set the ATA password", FSA_SDO_ATA_PASSWORD, true, true, 1, 52, 12},
      {"an unknown sub-command", 106, false, false, 92, 0, 0},
      {"not built yet: zeroing", 4, false, false, FSA_STS_NOT_IMPLEMENTED, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Device f;
    FSA_STORAGE_DEVICE_PARAMS params;
    params.password = "drive-pw";
    int value = 1;
    EXPECT_EQ(f.run(k.sub, k.record ? &params : nullptr, k.value ? &value : nullptr), k.status);
    std::vector<const DeviceCall*> sent;
    for (const DeviceCall& c : f.calls) sent.push_back(&c);
    if (k.control == 0) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->control, k.control);
    EXPECT_EQ(le32(sent[0]->payload, 0), k.word);
  }
}

TEST(StorageDevice, NexusStateAndWriteAccess) {
  Device f;
  int value = -1;
  f.nexusState = 0;
  ASSERT_EQ(f.run(FSA_SDO_NEXUS_STATE, nullptr, &value), 1);
  EXPECT_EQ(value, 0);
  f.nexusState = 2;
  EXPECT_EQ(f.run(FSA_SDO_NEXUS_ON), 12);
  f.ctx()->accessMode = FSA_ACC_READ_ONLY;
  EXPECT_EQ(f.run(FSA_SDO_FORCE_DOWN_DEVICE), 122);
}

TEST(StorageDevice, SecureEraseNeedsTheFeatureAndAnIdleDrive) {
  Device f;
  FSA_STORAGE_DEVICE_PARAMS params;
  params.password = kFsaDefaultErasePassword;
  f.views.busy = true;
  EXPECT_EQ(f.run(FSA_SDO_SECURE_ERASE, &params), 270) << "a drive with tasks";
  f.views.busy = false;
  f.ctx()->supplementFeatureBits &= ~0x40u;
  EXPECT_EQ(f.run(FSA_SDO_SECURE_ERASE, &params), 31);
  EXPECT_TRUE(f.calls.empty());
  f.ctx()->supplementFeatureBits |= 0x40u;
  EXPECT_EQ(f.run(FSA_SDO_SECURE_ERASE, &params), 1);
  EXPECT_EQ(f.operations(), (std::vector<uint32_t>{13, 12, 11}));
}

}  // namespace secure_erase_test
