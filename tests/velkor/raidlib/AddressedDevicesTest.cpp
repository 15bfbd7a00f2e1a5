// Drive and enclosure firmware, pass-through, the enclosure configuration
// mode, controller statistics and hardware diagnostics through the frame.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/velkor/raidlib/TestLibrary.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/support/SCSICommand.h"
#include "velkor/support/SmpCommand.h"

namespace {

using raidlibtest::TestLibrary;

std::vector<std::string> gDeviceCalls;

Ret deviceApiResult(int code) {
  Ret r(Ret::kApiFailure);
  r.apiReturnCode = code;
  r.itemCodes = {code, 1};
  return r;
}

class DeviceDrive : public HardDrive {
 public:
  Ret upgradeSASDriveFirmware(const char* path, uint64_t chunk, uint8_t mode,
                              uint8_t bufferId) override {
    gDeviceCalls.push_back(std::string("sas ") + path + " " + std::to_string(chunk) + " " +
                           std::to_string(mode) + " " + std::to_string(bufferId));
    return deviceApiResult(591);
  }
  Ret scsiPassThruCommand(SCSICommand& command) override {
    gDeviceCalls.push_back("scsi");
    seen = &command;
    return Ret(0);
  }
  Ret sataPassThruCommand(SATACommand&) override {
    gDeviceCalls.push_back("sata");
    throw std::runtime_error("transport fault");
  }
  SCSICommand* seen = nullptr;
};

class DeviceEnclosure : public SES2EnclosureDevice {
 public:
  Ret upgradeSES2EnclosureFirmware(const char* path, EnumSES2EnclosureUpgradeType type,
                                   unsigned long chunk, unsigned char mode) override {
    gDeviceCalls.push_back(std::string("ses ") + path + " " + std::to_string(type) + " " +
                           std::to_string(chunk) + " " + std::to_string(mode));
    return Ret(0);
  }
  Ret setConfigurationMode(unsigned int mode) override {
    gDeviceCalls.push_back("mode " + std::to_string(mode));
    return deviceApiResult(7);
  }
};

void deviceDiagnosticProgress(HARDWARE_DIAG_STATUS_STRUCT*) {}

// A controller of the back end: it alone answers statistics.
class BackEndAdapter : public Adapter {
 public:
  bool isInstanceOf(const char* name) const override {
    return std::string(name) == "VelkAdapter" || Adapter::isInstanceOf(name);
  }
  Ret getAdapterStats(char* text) override {
    gDeviceCalls.push_back(std::string("stats ") + (text ? text : "(null)"));
    return Ret(0);
  }
  Ret runDiagnosticTest(EnumHardwareType hw, EnumHardwareDiagSubTask sub,
                        void (*cb)(HARDWARE_DIAG_STATUS_STRUCT*)) override {
    gDeviceCalls.push_back("diag " + std::to_string(hw) + " " + std::to_string(sub) +
                           (cb == &deviceDiagnosticProgress ? " callback" : " other"));
    return deviceApiResult(12);
  }
};

class DeviceSystem : public System {
 public:
  DeviceSystem() : System(KESTLIB_TYPE_VELK) {}
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {}
  int getControllerCount(Kestlib*, Ret&, bool) override { return 2; }
};

class AddressedDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    gDeviceCalls.clear();
    auto* system = new DeviceSystem();
    backEnd_ = new BackEndAdapter();
    backEnd_->getAddr2().setAdapterID(0);
    system->addChild(backEnd_);
    plain_ = new Adapter();
    plain_->getAddr2().setAdapterID(1);
    system->addChild(plain_);
    drive_ = new DeviceDrive();
    drive_->getAddr2().setChannelID(0);
    drive_->getAddr2().setDeviceID(2);
    backEnd_->addChild(drive_);
    enclosure_ = new DeviceEnclosure();
    enclosure_->getAddr2().setChannelID(0);
    enclosure_->getAddr2().setDeviceID(9);
    backEnd_->addChild(enclosure_);
    modelEnclosure_ = new SES2EnclosureDevice();
    modelEnclosure_->getAddr2().setChannelID(1);
    modelEnclosure_->getAddr2().setDeviceID(9);
    plain_->addChild(modelEnclosure_);
    volume_ = new LogicalDrive();
    volume_->getAddr2().setLogicalDriveID(4);
    backEnd_->addChild(volume_);
    lib_.setCurrentSystem(system);
  }
  Addr missing() const {
    Addr a(0);
    a.setChannelID(5);
    a.setDeviceID(77);
    return a;
  }
  TestLibrary lib_;
  BackEndAdapter* backEnd_ = nullptr;
  Adapter* plain_ = nullptr;
  DeviceDrive* drive_ = nullptr;
  DeviceEnclosure* enclosure_ = nullptr;
  SES2EnclosureDevice* modelEnclosure_ = nullptr;
  LogicalDrive* volume_ = nullptr;
};

// Each operation on a missing object, on an object of a wrong class and on
// its own object: the codes of the frame, then the object's own result.
TEST_F(AddressedDevices, EachOperationFindsChecksAndCalls) {
  SCSICommand scsi;
  char statsText[] = "stats-buffer";
  const auto upgradeSas = [&](const Addr& a) {
    return lib_.upgradeSASDriveMicrocode(a, "/fw/sas.bin", 65536, 7);
  };
  const auto upgradeSes = [&](const Addr& a) {
    return lib_.upgradeSES2EnclosureFirmware(a, "/fw/ses.bin", SES2_UPGRADE_CPLD_IMAGE, 4096, 5);
  };
  const auto passScsi = [&](const Addr& a) { return lib_.scsiPassThruCommand(a, scsi); };
  const auto configMode = [&](const Addr& a) { return lib_.setConfigurationMode(a, 3); };
  const auto stats = [&](const Addr& a) { return lib_.getControllerStats(a, statsText); };
  const auto diag = [&](const Addr& a) {
    return lib_.runDiagnosticTest(a, static_cast<EnumHardwareType>(2),
                                  static_cast<EnumHardwareDiagSubTask>(1),
                                  &deviceDiagnosticProgress);
  };
  struct Case {
    const char* name;
    std::function<Ret(const Addr&)> call;
    RaidObject* right;
    RaidObject* wrong;
    int code;
    int api;
    const char* called;
  };
  const Case cases[] = {
      {"sas microcode", upgradeSas, drive_, enclosure_, -5, 591, "sas /fw/sas.bin 65536 7 255"},
      {"enclosure firmware", upgradeSes, enclosure_, drive_, 0, 0, "ses /fw/ses.bin 3 4096 5"},
      {"scsi pass-through", passScsi, drive_, volume_, 0, 0, "scsi"},
      {"configuration mode", configMode, enclosure_, drive_, -5, 7, "mode 3"},
      {"controller statistics", stats, backEnd_, plain_, 0, 0, "stats stats-buffer"},
      {"diagnostic test", diag, backEnd_, drive_, -5, 12, "diag 2 1 callback"},
  };
  for (const Case& c : cases) {
    gDeviceCalls.clear();
    EXPECT_EQ(c.call(missing()).GetReturnCode(), -12) << c.name;
    Ret wrong = c.call(c.wrong->getAddr());
    EXPECT_EQ(wrong.GetReturnCode(), -2) << c.name;
    EXPECT_EQ(wrong.GetSignedReturnValue(), 0) << c.name;
    EXPECT_TRUE(gDeviceCalls.empty()) << c.name << ": nothing is called on a refused object";
    Ret right = c.call(c.right->getAddr());
    EXPECT_EQ(right.GetReturnCode(), c.code) << c.name;
    EXPECT_EQ(right.GetAPIReturnCode(), c.api) << c.name;
    if (c.code == -5) {
      EXPECT_EQ(right.itemCodes, (std::vector<int32_t>{c.api, 1})) << c.name << ": whole record";
    }
    EXPECT_EQ(gDeviceCalls, (std::vector<std::string>{c.called})) << c.name;
  }
  EXPECT_EQ(drive_->seen, &scsi) << "the caller's command is the one filled";
}

TEST_F(AddressedDevices, ModelEnclosureRefusesAsNotSupported) {
  EXPECT_EQ(lib_.setConfigurationMode(modelEnclosure_->getAddr(), 1).GetReturnCode(), -1);
  EXPECT_EQ(lib_.upgradeSES2EnclosureFirmware(modelEnclosure_->getAddr(), "/fw/x",
                                              SES2_UPGRADE_EXPANDER_FIRMWARE, 1, 1)
                .GetReturnCode(),
            -1);
}

TEST_F(AddressedDevices, StatisticsNeedTheBackEndControllerClass) {
  char text[8] = "";
  Ret r = lib_.getControllerStats(plain_->getAddr(), text);
  EXPECT_EQ(r.GetReturnCode(), -2) << "a plain model controller is not the back end's";
  EXPECT_TRUE(gDeviceCalls.empty());
}

TEST_F(AddressedDevices, ExceptionInThePassThroughIsCaught) {
  SATACommand command;
  Ret r = lib_.sataPassThruCommand(drive_->getAddr(), command);
  EXPECT_EQ(r.GetReturnCode(), -13);
  EXPECT_EQ(gDeviceCalls, (std::vector<std::string>{"sata"}));
  EXPECT_EQ(lib_.sataPassThruCommand(volume_->getAddr(), command).GetReturnCode(), -2);
}

}  // namespace
