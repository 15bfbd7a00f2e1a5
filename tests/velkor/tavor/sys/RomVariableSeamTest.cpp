// Legacy ROM variables kept by the emulated machine itself: served through
// the OS seam, with no agent library loaded; a write lands in the machine's
// description, where the next run finds it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "velkor/tavor/sys/BootOrder.h"
#include "velkor/tavor/sys/SystemVariables.h"

namespace rom_variable_seam_test {

using Variables = Interface::SysMod::System;

class CountingDlopenOs : public testsupport::RecordingOs {
 public:
  using RecordingOs::RecordingOs;
  void* dlopen(const char* path, int flags) override {
    ++dlopens;
    return RecordingOs::dlopen(path, flags);
  }
  int dlopens = 0;
};

class ServedVariables : public ::testing::Test {
 protected:
  void install(const std::string& firmware) {
    machine_ = std::make_unique<testsupport::TempMachine>(R"({"controllers": [], "bmic": {)" + firmware + "}}");
    auto os = std::make_unique<CountingDlopenOs>(machine_->directory());
    os_ = os.get();
    previous_ = platform::setOs(std::move(os));
    LegacyEVInterface::instance().unload();
    Core::SysMod::BootUtils::Reset();
  }
  ~ServedVariables() override {
    LegacyEVInterface::instance().unload();
    Core::SysMod::BootUtils::Reset();
    if (os_ != nullptr) platform::setOs(std::move(previous_));
  }
  nlohmann::json description() const { return nlohmann::json::parse(machine_->description()); }

  std::unique_ptr<testsupport::TempMachine> machine_;
  CountingDlopenOs* os_ = nullptr;
  std::unique_ptr<platform::Os> previous_;
};

TEST_F(ServedVariables, ReadAndWrittenWithoutALibrary) {
  install(R"("romVariables": {"KVHORD": "ab cd 56 78 03 00 00 01"})");
  ASSERT_TRUE(Variables::IsLegacyEVSupported());
  uint8_t data[16] = {};
  int size = 16;
  ASSERT_TRUE(LegacyEVInterface::instance().ReadEV("KVHORD", data, size));
  EXPECT_EQ(size, 8);
  EXPECT_EQ(testsupport::hexOf(std::vector<uint8_t>(data, data + 8)), "AB CD 56 78 03 00 00 01");
  int small = 2;
  ASSERT_TRUE(LegacyEVInterface::instance().ReadEV("KVHORD", data, small));
  EXPECT_EQ(small, 2);
  int none = 4;
  EXPECT_FALSE(LegacyEVInterface::instance().ReadEV("KVHIPL", data, none));

  EXPECT_TRUE(Core::SysMod::BootUtils::IsBootController(3, 0xABCD5678));
  EXPECT_FALSE(Core::SysMod::BootUtils::IsBootController(3, 0xABCD5679));

  const uint8_t written[] = {1, 2, 3};
  EXPECT_TRUE(Variables::WriteLegacyEV("KVHIPL", written, 3));
  EXPECT_EQ(description()["bmic"]["romVariables"]["KVHIPL"], "01 02 03");
  EXPECT_EQ(os_->dlopens, 0);
}

TEST_F(ServedVariables, UefiOrNoVariablesMeanNoLegacyInterface) {
  for (const char* firmware : {R"("uefi": true, "romVariables": {})", R"("uefi": false)"}) {
    SCOPED_TRACE(firmware);
    install(firmware);
    EXPECT_FALSE(Variables::IsLegacyEVSupported());
    EXPECT_EQ(os_->dlopens, 0);
  }
}

}  // namespace rom_variable_seam_test
