// The FIBs and driver calls of the enumeration and the open, answered byte
// for byte from the fixture adapter (tests/e2e/machines/velkor-fsa-healthy).
// Each expected answer is the record layout written out as offsets and
// bytes; every byte not named is zero.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "emulator/machine/Counters.h"
#include "emulator/machine/Machine.h"
#include "tests/emulator/fsa/FsaDriver.h"

namespace fsa_open_test {

using fsa_test::fib;
using Bytes = std::vector<uint8_t>;
using Layout = std::vector<std::pair<size_t, const char*>>;  // offset, hex bytes

using fsa_test::hex;

Bytes expected(size_t size, const Layout& layout) {
  Bytes b(size, 0);
  for (const auto& [offset, text] : layout) {
    Bytes v = hex(text);
    std::copy(v.begin(), v.end(), b.begin() + static_cast<long>(offset));
  }
  return b;
}

// Nine words per container-parameter group; an absent group is -1, -1.
std::string groupWords(std::vector<int32_t> words) {
  std::string s;
  for (int32_t w : words)
    for (int i = 0; i < 4; ++i) {
      char byte[4];
      std::snprintf(byte, sizeof byte, "%02x ", static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
      s += byte;
    }
  return s;
}

// Container-command answer head: VM status 0, echo, command status, words 1, 2, handle.
std::string head(const char* echo, const char* status, const char* w1 = "00 00 00 00",
                 const char* w2 = "00 00 00 00") {
  return std::string("00 00 00 00 ") + echo + " " + status + " " + w1 + " " + w2 + " ff ff ff ff";
}

struct Step {
  const char* what;
  Bytes request;   // the FIB as sent
  Layout answer;   // its data area (from FIB byte 32) as answered
  const char* counted;
};

class OpenSequence : public fsa_test::FsaAdapter {
 protected:
  void SetUp() override { openFixture(); }
};

TEST_F(OpenSequence, EveryFibOfTheOpenIsAnsweredFromTheFixture) {
  Bytes environment = fib(803, 4);
  fsa_test::putLe(&environment[32], 1, 4);
  Bytes checkRevision = fib(701, 12);
  fsa_test::putLe(&checkRevision[32], 4, 4);
  fsa_test::putLe(&checkRevision[36], 0x07040400, 4);
  fsa_test::putLe(&checkRevision[40], 20884, 4);
  Bytes dynamic = fib(500, 480);
  fsa_test::putLe(&dynamic[32], 25, 4);

  const std::string g0 = groupWords({1, 32, 32, 2048, 512, 2048, 0, 0, 256});
  const std::string g1 = groupWords({2, 32, 32, 2048, 512, 0, 0, 0, 256});
  const std::string g3 = groupWords({3, 32, 32, 2048, 512, 0, 0, 0, 256});
  const std::string g5 = groupWords({4, 128, 32, 2048, 512, 0, 0, 0, 256});
  const std::string x6 = groupWords({4, 32, 32, 2048, 512, 0, 0, 0, 256});
  const std::string absent = groupWords({-1, -1});
  const std::string h73 = head("49 00 00 00", "c0 00 00 00");
  const std::string h217 = head("d9 00 00 00", "da 00 00 00");
  const std::string h219 = head("db 00 00 00", "da 00 00 00");
  const std::string h4 = head("04 00 00 00", "40 00 00 00", "40 00 00 00", "20 00 00 00");
  const std::string h64 = head("40 00 00 00", "01 00 00 00");
  const std::string h87 = head("57 00 00 00", "cd 00 00 00");
  const std::string h190 = head("be 00 00 00", "01 00 00 00");
  const std::string h193 = head("c1 00 00 00", "01 00 00 00");

  const Step steps[] = {
      {"704 IsAdapterPaused: running", fib(704, 4), {}, "fib 704"},
      {"701 CheckRevision: compatible, firmware 7.4.4-0 build 20885", checkRevision,
       {{0, "01 00 00 00 00 04 04 07 95 51 00 00"}}, "fib 701"},
      {"703 RequestAdapterInfo", fib(703, 4),
       {{4, "02 00 00 00"}, {8, "01 00 00 00"}, {12, "b0 04 00 00"}, {16, "00 00 00 04"},
        {20, "00 00 00 20"}, {24, "00 00 00 40"}, {28, "00 04 04 07 95 51 00 00"},
        {36, "00 04 04 07 95 51 00 00"}, {44, "01 02 23 81 00 00 00 00"},
        {52, "00 04 04 07 95 51 00 00"}, {68, "01 00 52 4b 42 00 00 00"},
        {80, "00 88 09 00 01 00 00 00"}},
       "fib 703"},
      {"706 RequestSupplementAdapterInfo", fib(706, 4),
       // The fixture reports its configuration as logical and physical
       // devices: feature bits 9 (logical-device commands) and 21 (wide
       // device handles), second options word bit 3.
       {{0, "4b 52 2d 38 69"}, {28, "08 00 00 00 10 00 00 00 11 02 21 02 04"},
        {56, "02 00"}, {60, "41 53 2d 31 32 33 34"}, {68, "46 52 55 2d 37 37"},
        {76, "42 41 54 2d 39"}, {84, "45 43 2d 32"}, {112, "9b 4f 0f 00"},
        {136, "50 01 89 a7 f5 af 00 00"}, {144, "08"}, {160, "03 08 40 1f"}},
       "fib 706"},
      {"906 GetMfgPcbaSN: valid, serial words and the manufacturing word", fib(906, 4),
       {{0, "01 00 00 00 01 00 52 4b 42 00 00 00 31 30 30 30"}}, "fib 906"},
      {"803 AdapterEnvironmentInfo: 48 degrees, thresholds 0 and 95", environment,
       {{36, "30 00"}, {42, "5f 00"}}, "fib 803"},
      {"707 RequestSupplementAdapterInfoExt: the two expanders' names", fib(707, 4),
       {{0, "00 10 af f5 a7 89 01 50 00 20 af f5 a7 89 01 50"}}, "fib 707"},
      {"916 OBSI configuration: settings 0x2B, address 0x50", fib(916, 480), {{4, "2b 50"}},
       "fib 916"},
      {"CT 64 GET_SCSI_METHOD", fsa_test::containerCommand(64), {{0, h64.c_str()}}, "ct 64"},
      {"CT 73 CONTAINER_OPTIONS: groups 0-5, 6 and 7 absent", fsa_test::containerCommand(73),
       {{0, h73.c_str()}, {32, g0.c_str()}, {32 + 36, g1.c_str()}, {32 + 72, g1.c_str()},
        {32 + 108, g3.c_str()}, {32 + 144, g1.c_str()}, {32 + 180, g5.c_str()},
        {32 + 216, absent.c_str()}, {32 + 252, absent.c_str()}},
       "ct 73"},
      {"CT 217 CONTAINER_OPTIONS_500: RAID 6, 5EE, 1E", fsa_test::containerCommand(217),
       {{0, h217.c_str()}, {32, x6.c_str()}, {32 + 36, x6.c_str()}, {32 + 72, g3.c_str()},
        {32 + 108, absent.c_str()}, {32 + 144, absent.c_str()}, {32 + 180, absent.c_str()}},
       "ct 217"},
      {"CT 193 GET_EE_OEM_ID", fsa_test::containerCommand(193), {{0, h193.c_str()}}, "ct 193"},
      {"CT 190 ALARM_GET_STATE", fsa_test::containerCommand(190, 1), {{0, h190.c_str()}},
       "ct 190"},
      {"CT 87 GET_MISC_STATUS: 48 bytes, serial at 4", fsa_test::containerCommand(87),
       {{0, h87.c_str()}, {36, "01 00 52 4b 42 00 00 00"}}, "ct 87"},
      {"CT 4 GET_CONTAINER_COUNT: 64, limits 64 and 32, extended limits",
       fsa_test::containerCommand(4),
       {{0, h4.c_str()},
        {32, "01 00 40 00 40 00 40 00 40 00 40 00 40 00 40 00 40 00 40 00 00 01 80 00 80 00 "
             "40 00 08 00 20 00 20 00 20 00 20 00 10 00"}},
       "ct 4"},
      {"CT 219 GET_RAID6_OPTIONS_500", fsa_test::containerCommand(219),
       {{0, h219.c_str()}, {36, "01 00 00 00 02 00 00 00 02 00 00 00 01 00 00 00"},
        {32 + 84, "04 02 10 00 05 02 20 00"}, {32 + 212, "08 04 40 00"}},
       "ct 219"},
      {"device 12 EnhancedGetBusInfo: one SAS bus", fsa_test::deviceCommand(12, 156),
       {{4, "09 00 00 00 01 00 00 00 00 00 00 00 0c 00 00 00"},
        {20 + 4, "01 00 00 00 80 00 00 00 07"}, {20 + 22, "01"}, {20 + 32, "04 00 00 00 0c"},
        {20 + 76, "08"}, {20 + 86, "b0 04"}},
       "device 12"},
      {"VM 25 dynamic properties: task priority valid", dynamic,
       {{4, "01"}, {44, "02 00 00 00"}}, "vm 25"},
  };
  const int fd = openNode(0);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Bytes f = s.request;
    ASSERT_EQ(send(fd, f), 0);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 32), Bytes(s.request.begin(), s.request.begin() + 32))
        << "the header is left as sent";
    EXPECT_EQ(Bytes(f.begin() + 32, f.end()), expected(480, s.answer));
    EXPECT_EQ(machine().counters().opcodeCount("fsa", s.counted), 1u);
  }
}

// VM 28: not supported unless the machine states the parameters; then the
// mode asked for is echoed beside them.
TEST_F(OpenSequence, PerformanceParametersWhenTheMachineStatesThem) {
  int fd = openNode(0);
  auto ask = [&](uint8_t mode) {
    Bytes f = fib(500, 96);
    fsa_test::putLe(&f[32], 28, 4);
    f[36] = 1;
    f[37] = mode;
    EXPECT_EQ(send(fd, f), 0);
    return Bytes(f.begin() + 32, f.begin() + 128);
  };
  EXPECT_EQ(ask(2), expected(96, {{0, "14 27 00 00"}})) << "ST_NOTSUPP";

  nlohmann::json d = nlohmann::json::parse(machine_->description());
  d["controllers"][0]["performanceParameters"] = {
      {"flags", 0x0102}, {"presenceMask", 0x00001FFF000000FFull}, {"values", "aa bb cc"}};
  guard_.reset();
  fds_.clear();
  machine_->setDescription(d.dump());
  guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
  fd = openNode(0);
  EXPECT_EQ(ask(3), expected(96, {{4, "01 03 02 01 ff 00 00 00 ff 1f 00 00"}, {28, "aa bb cc"}}));
}

TEST_F(OpenSequence, TheDriversOwnCallsAnswerFromTheFixture) {
  platform::Os& os = platform::os();
  const int fd = openNode(0);
  Bytes rev(12, 0);
  fsa_test::putLe(&rev[0], 4, 4);
  fsa_test::putLe(&rev[4], 0x07040400, 4);
  fsa_test::putLe(&rev[8], 20884, 4);
  ASSERT_EQ(os.ioctl(fd, 0x420EC, rev.data()), 0);
  EXPECT_EQ(rev, hex("01 00 00 00 00 04 04 07 95 51 00 00"));

  Bytes hba(208, 0xEE);
  ASSERT_EQ(os.ioctl(fd, 0x42198, hba.data()), 0);
  EXPECT_EQ(hba, expected(208, {{51, "03 00"}, {60, "0a 1f 00 00 85 02 00 00 0a 1f 00 00 00 08"}}));

  Bytes pci(8, 0xEE);
  ASSERT_EQ(os.ioctl(fd, 0x4211C, pci.data()), 0);
  EXPECT_EQ(pci, hex("03 00 00 00 00 00 00 00"));
  EXPECT_EQ(machine().counters().opcodeCount("fsa", "ioctl 0x420EC"), 1u);

  Bytes version(144, 0xEE);
  ASSERT_EQ(os.ioctl(fd, 0x42164, version.data()), 0);
  EXPECT_EQ(version, expected(144, {{0, "02"}}));
}

TEST_F(OpenSequence, TheEventChannelOpensPollsEmptyAndCloses) {
  platform::Os& os = platform::os();
  const int fd = openNode(0);
  uint64_t handle = 0;
  ASSERT_EQ(os.ioctl(fd, 0x420D0, &handle), 0);
  std::vector<uint8_t> aif(512, 0);
  struct {
    uint32_t handle, wait;
    void* buffer;
  } next{static_cast<uint32_t>(handle), 0, aif.data()};
  errno = 0;
  EXPECT_EQ(os.ioctl(fd, 0x420D4, &next), -1);
  EXPECT_EQ(errno, EAGAIN) << "no event is queued";
  EXPECT_EQ(os.ioctl(fd, 0x420D8, reinterpret_cast<void*>(static_cast<uintptr_t>(handle))), 0);
  errno = 0;
  EXPECT_EQ(os.ioctl(fd, 0x420D4, &next), -1);
  EXPECT_EQ(errno, EINVAL) << "a closed channel is unknown";
}

// The paused answer is scripted through the fault plan: the first two 704s
// of the run answer paused, the third running.
TEST_F(OpenSequence, PausedForTheFirstOpensThroughTheFaultPlan) {
  nlohmann::json d = nlohmann::json::parse(machine_->description());
  d["faults"] = {{{"family", "fsa"}, {"opcode", "fib 704"}, {"status", 1}, {"count", 2}}};
  guard_.reset();
  machine_->setDescription(d.dump());
  guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
  const int fd = openNode(0);
  for (uint32_t expectedWord : {1u, 1u, 0u}) {
    Bytes f = fib(704, 4);
    ASSERT_EQ(send(fd, f), 0);
    EXPECT_EQ(fsa_test::le32(&f[32]), expectedWord);
  }
}

// A general-information read that fails after the open: the driver call of
// the 3rd supplement request of the run fails (EIO) and every later one.
TEST_F(OpenSequence, ADriverFailureFromTheNthCommand) {
  nlohmann::json d = nlohmann::json::parse(machine_->description());
  d["controllers"][0]["ioctlFailures"] = {{{"command", "fib 706"}, {"from", 3}, {"errno", "EIO"}}};
  guard_.reset();
  machine_->setDescription(d.dump());
  guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
  const int fd = openNode(0);
  for (int expectedResult : {0, 0, -1, -1}) {
    Bytes f = fib(706, 4);
    errno = 0;
    EXPECT_EQ(send(fd, f), expectedResult);
    if (expectedResult != 0) {
      EXPECT_EQ(errno, EIO);
    }
  }
  Bytes other = fib(703, 4);
  EXPECT_EQ(send(fd, other), 0) << "other commands still pass";
}

// A controller's "statuses" answer in place of the command: a container
// command gets it as its command status.
TEST_F(OpenSequence, AControllersStatusIsTheContainerCommandsStatus) {
  nlohmann::json d = nlohmann::json::parse(machine_->description());
  d["controllers"][0]["statuses"] = {{"ct 73", 117}};
  guard_.reset();
  machine_->setDescription(d.dump());
  guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
  const int fd = openNode(0);
  Bytes f = fsa_test::containerCommand(73);
  ASSERT_EQ(send(fd, f), 0);
  const std::string h = head("49 00 00 00", "75 00 00 00");
  EXPECT_EQ(Bytes(f.begin() + 32, f.end()), expected(480, {{0, h.c_str()}}));
}

// The three-adapter fixture: each adapter's first "pausedOpens" queries
// answer paused, counted per adapter; a second-line controller's supplement
// carries its virtual device address at 200-205.
TEST_F(OpenSequence, PausedOpensAreCountedPerAdapter) {
  guard_.reset();
  machine_->setDescription(R"({"controllers": [
      {"family": "fsa", "node": 0, "host": 2, "pausedOpens": 2,
       "generalInfo": {"virtualDeviceAddress": 1108152157446}},
      {"family": "fsa", "node": 1, "host": 3, "pausedOpens": 1}]})");
  guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
  const int kel0 = openNode(0);
  const int kel1 = openNode(1);
  const std::pair<int, uint32_t> answers[] = {{kel0, 1}, {kel1, 1}, {kel0, 1}, {kel1, 0},
                                              {kel0, 0}, {kel0, 0}};
  for (const auto& [fd, paused] : answers) {
    Bytes f = fib(704, 4);
    ASSERT_EQ(send(fd, f), 0);
    EXPECT_EQ(fsa_test::le32(&f[32]), paused);
  }
  Bytes supplement = fib(706, 4);
  ASSERT_EQ(send(kel0, supplement), 0);
  EXPECT_EQ(Bytes(supplement.begin() + 32 + 200, supplement.begin() + 32 + 206),
            hex("06 05 04 03 02 01"));
}

}  // namespace fsa_open_test
