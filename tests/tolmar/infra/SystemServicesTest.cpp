#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/TempMachine.h"
#include "tolmar/infra/System.h"

namespace {

std::string dotted(const uint8_t a[4]) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, a, text, sizeof text);
  return text;
}

TEST(SystemServices, IpAddressIsTheFirstIpv4InterfaceThatIsNotLoopback) {
  struct Case {
    const char* network;
    std::string expected;
  } cases[] = {
      {"", "127.0.0.1"},  // only the loopback interface
      {R"("network": {"interfaces": [{"name": "lo", "ipv4": "127.0.0.1"}]},)", "127.0.0.1"},
      {R"("network": {"interfaces": [{"name": "lo", "ipv4": "127.0.0.1"},
                                       {"name": "eth0", "ipv6": "fe80::1"},
                                       {"name": "eth0", "ipv4": "192.0.2.7"},
                                       {"name": "eth1", "ipv4": "198.51.100.9"}]},)",
       "192.0.2.7"},
  };
  for (const Case& c : cases) {
    testsupport::TempMachine machine(std::string("{") + c.network + R"("controllers": []})");
    testsupport::EmulatedOsGuard guard(machine.directory());
    uint8_t address[4] = {};
    EXPECT_EQ(tolmar::System::getInstance().getIpAddress(address), 0);
    EXPECT_EQ(dotted(address), c.expected) << c.network;
  }
}

TEST(SystemServices, UnreadableInterfaceListFails) {
  testsupport::TempMachine machine(R"({"network": {"interfaces": 7}, "controllers": []})");
  testsupport::EmulatedOsGuard guard(machine.directory());
  uint8_t address[4] = {1, 2, 3, 4};
  EXPECT_EQ(tolmar::System::getInstance().getIpAddress(address), -1);
}

TEST(SystemServices, SystemLogLevelsAndIdentity) {
  testsupport::TempMachine machine(R"({"pid": 77, "controllers": []})");
  {
    testsupport::EmulatedOsGuard guard(machine.directory());
    for (unsigned level : {0u, 1u, 2u, 3u, 4u, 9u})
      tolmar::System::getInstance().logToSystem(level, ("level " + std::to_string(level)).c_str());
  }
  // user facility (1); priorities: info 6, warning 4, critical 2, emergency 0.
  EXPECT_EQ(machine.hostFile("/var/log/syslog"),
            "QV_MONITOR[77]: facility=1 priority=6: level 0\n"
            "QV_MONITOR[77]: facility=1 priority=4: level 1\n"
            "QV_MONITOR[77]: facility=1 priority=2: level 2\n"
            "QV_MONITOR[77]: facility=1 priority=0: level 3\n"
            "QV_MONITOR[77]: facility=1 priority=0: level 4\n"
            "QV_MONITOR[77]: facility=1 priority=4: level 9\n");
}

TEST(SystemServices, LibrariesLoadOnlyFromTheInstallDirectoryByPlainName) {
  testsupport::TempMachine machine(R"({"controllers": []})");
  testsupport::EmulatedOsGuard guard(machine.directory());
  struct Case {
    const char* name;
    const char* printed;
  } cases[] = {
      {"hbalib", "/opt/Zorvath/Brintcli/libhbalib.so: cannot open shared object file: No such "
                 "file or directory\n"},
      {"../../tmp/evil", "../../tmp/evil: not a library name\n"},
      {"a/b", "a/b: not a library name\n"},
      {"", ": not a library name\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    void* handle = tolmar::System::getInstance().loadLibrary(c.name);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(handle, nullptr) << c.name;
    EXPECT_EQ(out, c.printed) << c.name;
  }
}

}  // namespace
