// The server firmware's side: physical memory, EFI and ROM variables, and
// the boot controller and boot device orders kept in them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "velkor/tavor/sys/BootOrder.h"
#include "velkor/tavor/sys/SystemMemory.h"
#include "velkor/tavor/sys/SystemVariables.h"

using Variables = Interface::SysMod::System;
using namespace Core::SysMod;

namespace server_firmware_test {

const char kCtrlConfig[] = "CtrlConfig-e85b6529-7f4b-4691-985b-980e87cd48d8";

// --- the agent library of legacy firmware, as a test double ---------------

std::map<std::string, std::vector<uint8_t>> variables;  // what the firmware holds
int reads = 0, writes = 0, oldFormCalls = 0;

int fakeOpen(const char* path, int) { return std::strcmp(path, "/dev/frwhealth/crom") == 0 ? 7 : -1; }
int fakeClose(int) { return 0; }
// Answers the length asked whatever the variable holds, writing only its bytes.
int answer(int command, uint8_t* block) {
  const std::string name(reinterpret_cast<char*>(block));
  uint32_t length = 0;
  std::memcpy(&length, block + 260, 4);
  if (command == 2) {
    ++writes;
    variables[name].assign(block + 264, block + 264 + length);
    return 0;
  }
  ++reads;
  auto it = variables.find(name);
  if (it == variables.end()) return 1;
  std::memcpy(block + 264, it->second.data(), std::min<std::size_t>(it->second.size(), length));
  return 0;
}
int fakeIoctl(int, int command, void* block, int) { return answer(command, static_cast<uint8_t*>(block)); }
int fakeIoctlOld(int, int command, void* block) {
  ++oldFormCalls;
  return answer(command, static_cast<uint8_t*>(block));
}

class FirmwareOs : public testsupport::RecordingOs {
 public:
  using RecordingOs::RecordingOs;
  void* dlopen(const char* path, int) override {
    ++dlopens;
    return std::string(path) == "/usr/lib64/libqarnelintrfc64.so" && libraryPresent ? &handle_ : nullptr;
  }
  void* dlsym(void*, const char* symbol) override {
    const std::string s = symbol;
    if (s == "ostrelOpenRequest") return reinterpret_cast<void*>(&fakeOpen);
    if (s == "ostrelCloseRequest") return reinterpret_cast<void*>(&fakeClose);
    if (s == "ostrelIoctlRequest")
      return oldForm ? reinterpret_cast<void*>(&fakeIoctlOld) : reinterpret_cast<void*>(&fakeIoctl);
    return nullptr;
  }
  int dlclose(void*) override { return 0; }
  uid_t geteuid() override { return ::geteuid(); }  // the owner of the machine's files
  int dlopens = 0;
  bool libraryPresent = true;
  bool oldForm = false;

 private:
  int handle_ = 0;
};

class Firmware : public ::testing::Test {
 protected:
  // version: the library link's target ("" for no library).
  void install(const std::string& description, const std::string& version = "") {
    machine_ = std::make_unique<testsupport::TempMachine>(description);
    if (!version.empty()) {
      const auto lib = machine_->path() / "root/usr/lib64";
      std::filesystem::create_directories(lib);
      std::filesystem::permissions(machine_->path() / "root/usr/lib64", std::filesystem::perms(0755));
      std::ofstream(lib / ("libqarnelintrfc64.so." + version)) << "library";
      std::filesystem::create_symlink("libqarnelintrfc64.so." + version, lib / "libqarnelintrfc64.so");
    }
    auto os = std::make_unique<FirmwareOs>(machine_->directory());
    os_ = os.get();
    os_->libraryPresent = !version.empty();
    os_->oldForm = version.rfind("2.", 0) == 0;
    previous_ = platform::setOs(std::move(os));
    LegacyEVInterface::instance().unload();
    BootUtils::Reset();
    BootOrder::Reset();
    variables.clear();
    reads = writes = oldFormCalls = 0;
  }
  ~Firmware() override {
    LegacyEVInterface::instance().unload();
    BootUtils::Reset();
    BootOrder::Reset();
    if (os_ != nullptr) platform::setOs(std::move(previous_));
  }
  nlohmann::json description() const { return nlohmann::json::parse(machine_->description()); }

  std::unique_ptr<testsupport::TempMachine> machine_;
  FirmwareOs* os_ = nullptr;
  std::unique_ptr<platform::Os> previous_;
};

std::string uefi(const std::string& variables = "") {
  return R"({"controllers": [], "bmic": {"uefi": true, "efiVariables": {)" + variables + "}}}";
}

TEST_F(Firmware, UefiKeepsTheRomVariableInCtrlConfig) {
  install(uefi(std::string("\"") + kCtrlConfig + "\": \"07 00 00 00\""));
  EXPECT_TRUE(Variables::IsUEFISystemBIOS());
  EXPECT_FALSE(Variables::IsLegacyEVSupported());
  EXPECT_EQ(os_->dlopens, 0);

  const uint8_t value = 0x5A;
  ASSERT_TRUE(Variables::WriteLegacyEV("KVHRRAC", &value, 1));
  EXPECT_EQ(description()["bmic"]["efiVariables"][kCtrlConfig],
            "07 00 00 00 5a" + [] { std::string z; for (int i = 0; i < 39; ++i) z += " 00"; return z; }());
  uint8_t read[4] = {};
  ASSERT_TRUE(Variables::ReadLegacyEV("KVHRRAC", read, 4));
  EXPECT_EQ(read[0], 0x5A);

  uint8_t untouched[4] = {1, 2, 3, 4};
  EXPECT_FALSE(Variables::ReadLegacyEV("KVHORD", untouched, 4));
  EXPECT_EQ(untouched[3], 4);
  EXPECT_FALSE(Variables::WriteLegacyEV("KVHIPL", untouched, 4));
}

TEST_F(Firmware, LongerEfiVariableIsCutToItsRecord) {
  std::string data = "07 00 00 00";
  for (int i = 0; i < 50; ++i) data += " 11";
  install(uefi(std::string("\"") + kCtrlConfig + "\": \"" + data + "\""));
  uint8_t buffer[40] = {};
  Interface::SysMod::efi_var var{};
  var.name = "CtrlConfig";
  var.guid = {0xE85B6529, 0x7F4B, 0x4691, {0x98, 0x5B, 0x98, 0x0E, 0x87, 0xCD, 0x48, 0xD8}};
  var.length = sizeof buffer;
  var.data = buffer;
  EXPECT_EQ(Variables::readEFIVar(&var), 0u);
  EXPECT_EQ(var.length, 40u);
  EXPECT_EQ(var.attributes, 7u);
  EXPECT_EQ(buffer[39], 0x11);
  var.name = nullptr;
  EXPECT_EQ(Variables::readEFIVar(&var), Interface::SysMod::EFI_INVALID_PARAMETER);
}

TEST_F(Firmware, MissingEfiVariableIsAFailedWrite) {
  install(uefi());
  const uint8_t value = 1;
  EXPECT_FALSE(Variables::WriteLegacyEV("KVHRRAC", &value, 1));
  uint8_t read[1];
  EXPECT_FALSE(Variables::ReadLegacyEV("KVHRRAC", read, 1));
}

TEST_F(Firmware, AgentLibraryVersionChoosesTheIoctlForm) {
  for (const char* version : {"2.5", "10.0"}) {
    SCOPED_TRACE(version);
    install(R"({"controllers": []})", version);
    ASSERT_TRUE(Variables::IsLegacyEVSupported());
    variables["KVHRRAC"] = {9};
    uint8_t value[1] = {};
    ASSERT_TRUE(Variables::ReadLegacyEV("KVHRRAC", value, 1));
    EXPECT_EQ(value[0], 9);
    EXPECT_EQ(oldFormCalls > 0, std::string(version) == "2.5");
  }
}

TEST_F(Firmware, LegacyReadFindsTheVariableSize) {
  install(R"({"controllers": []})", "3.1");
  variables["KVHORD"] = std::vector<uint8_t>(10, 0x42);
  uint8_t data[256] = {};
  int size = 256;
  ASSERT_TRUE(LegacyEVInterface::instance().ReadEV("KVHORD", data, size));
  EXPECT_EQ(size, 10);
  int one = 1;
  EXPECT_FALSE(LegacyEVInterface::instance().WriteEV("KVHORD", "0x1", one));    // odd digits
  int two = 4;
  EXPECT_FALSE(LegacyEVInterface::instance().WriteEV("KVHORD", "0xZZ", two));  // not hex
  int four = 4;
  EXPECT_TRUE(LegacyEVInterface::instance().WriteEV("KVHORD", "0x0102", four));
  EXPECT_EQ(variables["KVHORD"], (std::vector<uint8_t>{1, 2}));
}

TEST_F(Firmware, NoLibraryNoLegacyVariables) {
  install(R"({"controllers": []})");
  EXPECT_FALSE(Variables::IsUEFISystemBIOS());
  EXPECT_FALSE(Variables::IsLegacyEVSupported());
}

// --- physical memory ----------------------------------------------------------

TEST_F(Firmware, PhysicalMemoryReads) {
  install(R"({"controllers": [], "bmic": {"memory": {"0xF0000": "24 49 50 4C", "0xDFFF0": "AA"}}})");
  struct Case {
    uint64_t address, length;
    bool ok;
    uint8_t first;
  } cases[] = {{0xF0000, 0x10000, true, 0x24},
               {0xF0001, 0x10000, false, 0},  // runs past the image's end
               {0xDFFF0, 32, true, 0xAA},
               {0xF0002, 2, true, 0x50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::vector<uint8_t> buffer(c.length, 0);
    EXPECT_EQ(System::Memory::Read(c.address, buffer.data(), c.length, false), c.ok);
    if (c.ok) EXPECT_EQ(buffer[0], c.first);
  }
  uint8_t one[1];
  EXPECT_TRUE(System::Memory::Read(0xF0000, one, 1, true));
  EXPECT_EQ(one[0], 0x24);
}

TEST_F(Firmware, NoMemoryDeviceNoRead) {
  install(R"({"controllers": []})");
  uint8_t one[1];
  EXPECT_FALSE(System::Memory::Read(0xF0000, one, 1, false));
}

// --- boot orders ----------------------------------------------------------------

// An IPL table at 0xF0100: entries 0 to 6 of types 1, 1, 2, 3, 4, 5, 6.
std::string iplImage() {
  std::string hex = "24 49 50 4C";
  for (int type : {1, 1, 2, 3, 4, 5, 6}) {
    char entry[64];
    std::snprintf(entry, sizeof entry, " %02X 00", type);
    hex += entry;
    for (int i = 0; i < 14; ++i) hex += " 00";
  }
  return R"({"controllers": [], "bmic": {"memory": {"0xF0100": ")" + hex + "\"}}}";
}

TEST_F(Firmware, BootDeviceOrderOverTheIplTable) {
  install(iplImage(), "3.0");
  variables["KVHIPL"] = {2, 3, 255, 6};
  const Common::list<std::string> order = BootOrder::GetOrder();
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.end()),
            (std::vector<std::string>{"ATTR_VALUE_BOOT_DEVICE_ORDER_HD", "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM",
                                      "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"}));
  ASSERT_TRUE(BootOrder::SetFirstBootDevice("ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM"));
  EXPECT_EQ(variables["KVHIPL"], (std::vector<uint8_t>{3, 2, 255, 6}));
  EXPECT_FALSE(BootOrder::SetFirstBootDevice("ATTR_VALUE_BOOT_DEVICE_ORDER_USB"));
}

TEST_F(Firmware, UnreadableOrderListsNothing) {
  install(iplImage());  // no agent library: the variables cannot be read
  EXPECT_EQ(BootOrder::GetOrder().size(), 0u);
  EXPECT_FALSE(BootOrder::SetFirstBootDevice("ATTR_VALUE_BOOT_DEVICE_ORDER_HD"));
}

TEST_F(Firmware, ControllerRecords) {
  install(R"({"controllers": []})", "3.0");
  // No variable yet: the first record goes to index 0.
  BootUtils::UpdateRecords();
  EXPECT_EQ(BootUtils::AddControllerToBootRecords(0xABCD5678, 3, 0x3B, 0), 0);
  EXPECT_EQ(BootUtils::recordsLength(), 8);
  EXPECT_EQ(testsupport::hexOf(variables["KVHORD"]), "AB CD 56 78 03 3B 00 01");
  EXPECT_EQ(BootUtils::AddControllerToBootRecords(0xABCD5679, 4, 0x5E, 0), 1);
  EXPECT_TRUE(BootUtils::IsBootController(3, 0xABCD5678));
  const int written = writes;
  EXPECT_TRUE(BootUtils::SetBootController(3, 0xABCD5678));  // already first: nothing written
  EXPECT_EQ(writes, written);
  EXPECT_TRUE(BootUtils::SetBootController(4, 0xABCD5679));
  EXPECT_EQ(BootUtils::GetIndexInBootRecord(3, 0xABCD5678), 1);
  std::string text;
  EXPECT_EQ(BootUtils::GetBootControlerPciID(text), 0xABCD5679u);
  EXPECT_FALSE(BootUtils::SetBootController(9, 1));
}

TEST_F(Firmware, FullTableMovesAndRefusals) {
  install(R"({"controllers": []})", "3.0");
  std::vector<uint8_t> full(256);
  for (int i = 0; i < 32; ++i) full[i * 8 + 3] = static_cast<uint8_t>(i + 1), full[i * 8 + 4] = static_cast<uint8_t>(i);
  variables["KVHORD"] = full;
  BootUtils::UpdateRecords();
  EXPECT_EQ(BootUtils::AddControllerToBootRecords(0x99, 1, 1, 1), 0xFFFF);
  BootUtils::FixupBootRecords(31);
  const uint8_t* r = BootUtils::records();
  EXPECT_EQ(r[4], 31);
  for (int i = 1; i < 32; ++i) EXPECT_EQ(r[i * 8 + 4], i - 1);
}

// A write the firmware did not take adds nothing.
TEST_F(Firmware, RecordNotWrittenIsNotAdded) {
  install(uefi());  // UEFI: "KVHORD" is not served
  BootUtils::UpdateRecords();
  EXPECT_EQ(BootUtils::AddControllerToBootRecords(0xABCD5678, 3, 0x3B, 0), 0xFFFF);
  EXPECT_EQ(BootUtils::recordsLength(), 256);
  EXPECT_EQ(BootUtils::records()[0], 0);
}

}  // namespace server_firmware_test
