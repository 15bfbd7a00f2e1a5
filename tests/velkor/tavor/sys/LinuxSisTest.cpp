// The first family's driver as the second line's library uses it: the
// adapter's node, its virtual SCSI address and revision (against the
// emulated first-family adapters), and the raw SCSI request block.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Os.h"
#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "tests/velkor/tavor/sys/SysFixture.h"
#include "velkor/tavor/sys/LinuxSis.h"

using namespace Core::SysMod;
using Interface::SysMod::Command::TRANSFER_IN;
using Interface::SysMod::Command::TRANSFER_NONE;

namespace linux_sis_test {

std::string adapter(unsigned node, unsigned host, const std::string& pci,
                    const std::string& extra = "") {
  return R"({"family": "fsa", "node": )" + std::to_string(node) + R"(, "host": )" +
         std::to_string(host) + R"(, "pci": {"address": ")" + pci + R"("})" + extra + "}";
}

const char kOtherHost[] =
    R"("files": {"/sys/class/scsi_host/host1/proc_name": "mptfoo\n"})";

std::string threeAdapters(const std::string& fsa = "") {
  return R"({"controllers": [)" + adapter(0, 0, "0000:03:00.0") + "," +
         adapter(1, 2, "0000:04:00.0") + "," + adapter(2, 5, "0000:05:00.0") + "], " + kOtherHost +
         fsa + "}";
}

TEST(KelNode, AdaptersAreNumberedByTheirHostsAndTheirNodeIsMade) {
  testsupport::BmicMachine m(threeAdapters());
  FMDirectory directory("/sys/devices/pci0000:00/0000:05:00.0");
  std::string node;
  ASSERT_TRUE(GetKELNodeName(directory, node));
  EXPECT_EQ(node, "/dev/kel2");
  struct stat st {};
  ASSERT_EQ(platform::os().stat("/dev/kel2", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(major(st.st_rdev), 250u);
  EXPECT_EQ(minor(st.st_rdev), 2u);
}

TEST(KelNode, NodeOfAnotherDeviceIsMadeAgain) {
  testsupport::BmicMachine m(threeAdapters(R"(, "fsa": {"nodes": [{"index": 0, "major": 99}]})"));
  FMDirectory directory("/sys/devices/pci0000:00/0000:03:00.0");
  std::string node;
  ASSERT_TRUE(GetKELNodeName(directory, node));
  EXPECT_EQ(node, "/dev/kel0");
  struct stat st {};
  ASSERT_EQ(platform::os().stat("/dev/kel0", &st), 0);
  EXPECT_EQ(major(st.st_rdev), 250u);
  EXPECT_EQ(minor(st.st_rdev), 0u);
}

TEST(KelNode, NoHostOrNoDriverFindsNoNode) {
  testsupport::BmicMachine m(R"({"controllers": [)" + adapter(0, 0, "0000:03:00.0") +
                             R"(], "fsa": {"registered": false}})");
  std::string node;
  FMDirectory noHost("/sys/devices/pci0000:00");
  EXPECT_FALSE(GetKELNodeName(noHost, node));
  FMDirectory unregistered("/sys/devices/pci0000:00/0000:03:00.0");
  EXPECT_FALSE(GetKELNodeName(unregistered, node));
  EXPECT_EQ(node, "/dev/kel0");  // written before the driver's major was looked for
}

// A first-family node answering the adapter-information blocks: 703 with
// the options word, 706 with the virtual device address, the revision check.
struct ScriptedAdapter {
  uint32_t options = 0;
  uint16_t bus = 0, target = 0, lun = 0;
  std::vector<std::vector<uint8_t>> headers;  // the first 32 bytes of each block
  int revisions = 0;

  void install(testsupport::ScriptedMachine& machine) {
    machine.os().nodes["/dev/kel0"].other = [this](unsigned long request, uint8_t* b) {
      if (request == 0x420EC) {
        ++revisions;
        b[7] = 7, b[6] = 4, b[4] = 4;
        b[8] = 0x95, b[9] = 0x51;  // 20885
        return 0;
      }
      if (request != 0x42008) return ENOTTY;
      headers.emplace_back(b, b + 32);
      const uint16_t command = static_cast<uint16_t>(b[4] | b[5] << 8);
      uint8_t* data = b + 32;
      if (command == 703) std::memcpy(data + 80, &options, 4);
      if (command == 706) {
        std::memcpy(data + 200, &bus, 2);
        std::memcpy(data + 202, &target, 2);
        std::memcpy(data + 204, &lun, 2);
      }
      return 0;
    };
  }
};

void sisFields(HandleFields& fields) {
  fields[FIELD_UNIQUE_KEY] = "/sys/devices/pci0000:00/0000:03:00.0";
  fields[FIELD_NODE] = "/dev/kel0";
  fields[FIELD_PROTOCOL] = "2";
}

// The supplement's virtual device address, or none; the revision only
// with an address.
TEST(SisAdapterInfo, AddressFromTheSupplementAndTheRevision) {
  struct Case {
    uint32_t options;
    uint16_t bus, target;
    bool found;
    const char* address;
    const char* revision;
    std::size_t blocks;
  } cases[] = {
      {0x10000, 1, 5, true, "SCSI:1:5:0", "7.4.4.20885", 2},
      {0x10000, 0, 0, false, "SCSI:0:0:0", "", 2},
      {0, 1, 5, false, "", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    testsupport::ScriptedMachine machine;
    ScriptedAdapter kel;
    kel.options = c.options;
    kel.bus = c.bus;
    kel.target = c.target;
    kel.install(machine);
    HandleFields fields;
    sisFields(fields);
    EXPECT_EQ(GetSISAdapterInfo(fields), c.found);
    EXPECT_EQ(fields[FIELD_ADDRESS], c.address);
    EXPECT_EQ(fields[FIELD_PARENT_ADDRESS], c.address);
    EXPECT_EQ(fields[FIELD_DRIVER_VERSION], c.revision);
    EXPECT_EQ(kel.revisions, c.found ? 1 : 0);
    ASSERT_EQ(kel.headers.size(), c.blocks);
    // Transfer state 1, command, structure type 4, 4, sender size 512.
    EXPECT_EQ(testsupport::hexOf(kel.headers[0]),
              "01 00 00 00 BF 02 04 00 04 00 00 02 00 00 00 00 00 00 00 00 00 00 00 00 "
              "00 00 00 00 00 00 00 00");
    if (c.blocks == 2) EXPECT_EQ(kel.headers[1][4] | kel.headers[1][5] << 8, 706);
  }
}

TEST(SisAdapterInfo, VirtualEnclosureDeviceGivesTheAddress) {
  struct Case {
    const char* name;
    const char* model;
    const char* address;
  } cases[] = {{"4:2:1:0", "Vantle Adapter  \n", "SCSI:1:1:0"},
               {"4:0:1:0", "Vantle Adapter\n", "SCSI:0:1:0"},
               {"4:0:2:0", "Other Box\n", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dev = std::string("/sys/devices/pci0000:00/0000:03:00.0/host4/target4/") + c.name;
    // The class entry leads to the scsi_device directory below the device,
    // whose "device" link leads back to the device.
    const std::string entry = dev + "/scsi_device/" + c.name;
    std::string model = c.model;
    model.replace(model.size() - 1, 1, "\\n");
    testsupport::ScriptedMachine machine(
        R"({"files": {")" + dev + R"(/type": "13\n", ")" + dev + R"(/model": ")" + model +
        R"(", ")" + entry + R"(/dev": "1\n"}, "symlinks": {"/sys/class/scsi_device/)" + c.name +
        R"(": ")" + entry + R"(", ")" + entry + R"(/device": ")" + dev + R"("}})");
    ScriptedAdapter kel;
    kel.install(machine);
    HandleFields fields;
    sisFields(fields);
    EXPECT_EQ(GetSISAdapterInfo(fields), *c.address != 0);
    EXPECT_EQ(fields[FIELD_ADDRESS], c.address);
  }
}

// The raw request block as the driver receives it, and its reply.
TEST(RawRequest, BlockAndReply) {
  testsupport::ScriptedMachine machine;
  auto& kel = machine.os().nodes["/dev/kel0"];
  std::vector<uint8_t> sent;
  kel.other = [&sent](unsigned long request, uint8_t* b) {
    if (request != 0x4204C) return ENOTTY;
    const uint32_t s = b[24];
    sent.assign(b, b + s);
    uint8_t* reply = b + s;
    reply[4] = 1;     // SRB status: success
    reply[8] = 2;     // CHECK CONDITION
    reply[12] = 36;   // transferred
    reply[16] = 64;   // sense length reported
    for (int i = 0; i < 32; ++i) reply[20 + i] = static_cast<uint8_t>(0x70 + i);
    return 0;
  };
  OpenDeviceNode node(std::string("/dev/kel0"), false);
  ASSERT_TRUE(node.isOpen());
  const uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
  uint8_t data[36];
  uint8_t sense[96] = {};
  uint32_t transferred = 0, senseLength = 0, error = 0;
  uint8_t status = 0, srb = 0;
  EXPECT_TRUE(SendVELKSCSIPassthrough(node, 0, 5, 0, 6, cdb, transferred, data, sizeof data,
                                      TRANSFER_IN, senseLength, sense, sizeof sense, status, srb,
                                      error));
  ASSERT_EQ(sent.size(), 68u);
  EXPECT_EQ(testsupport::hexOf({sent.begin(), sent.begin() + 56}),
            "00 00 00 00 00 00 00 00 05 00 00 00 00 00 00 00 00 00 00 00 40 00 00 00 "
            "44 00 00 00 00 00 00 00 06 00 00 00 12 00 00 00 24 00 00 00 00 00 00 00 "
            "00 00 00 00 01 00 00 00");
  EXPECT_EQ(sent[64], 36);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(transferred, 36u);
  EXPECT_EQ(senseLength, 32u);
  EXPECT_EQ(sense[31], 0x70 + 31);
  EXPECT_EQ(sense[32], 0);

  // No data: the 56-byte request, its reply at 56.
  sent.clear();
  EXPECT_TRUE(SendVELKSCSIPassthrough(node, 0, 5, 0, 6, cdb, transferred, nullptr, 0,
                                      TRANSFER_NONE, senseLength, sense, sizeof sense, status, srb,
                                      error));
  EXPECT_EQ(sent.size(), 56u);
}

TEST(RawRequest, RefusedOrFailedRequestsKeepAnError) {
  testsupport::ScriptedMachine machine;
  uint8_t srbStatus = 1;
  machine.os().nodes["/dev/kel0"].other = [&srbStatus](unsigned long, uint8_t* b) {
    b[b[24] + 4] = srbStatus;
    return 0;
  };
  OpenDeviceNode node(std::string("/dev/kel0"), false);
  const uint8_t cdb[20] = {0x12};
  uint8_t data[36];
  uint32_t transferred = 0, senseLength = 0, error = 0;
  uint8_t status = 0, srb = 0;
  // A 20-byte command block, or data in without a buffer: nothing is sent.
  EXPECT_FALSE(SendVELKSCSIPassthrough(node, 0, 5, 0, 20, cdb, transferred, data, sizeof data,
                                       TRANSFER_IN, senseLength, nullptr, 0, status, srb, error));
  EXPECT_FALSE(SendVELKSCSIPassthrough(node, 0, 5, 0, 6, cdb, transferred, nullptr, 0, TRANSFER_IN,
                                       senseLength, nullptr, 0, status, srb, error));
  EXPECT_TRUE(machine.os().received.empty());
  // A selection timeout (SRB status 0x0A) reached no device.
  srbStatus = 0x0A;
  EXPECT_FALSE(SendVELKSCSIPassthrough(node, 0, 5, 0, 6, cdb, transferred, data, sizeof data,
                                       TRANSFER_IN, senseLength, nullptr, 0, status, srb, error));
  EXPECT_EQ(error, 0x0Au);
}

TEST(RawRequest, DriverWithoutRawRequestsFails) {
  testsupport::BmicMachine m(R"({"controllers": [)" + adapter(0, 0, "0000:03:00.0") + "]}");
  platform::os().mknod("/dev/kel0", S_IFCHR, makedev(250, 0));
  OpenDeviceNode node(std::string("/dev/kel0"), false);
  ASSERT_TRUE(node.isOpen());
  const uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
  uint8_t data[36];
  uint32_t transferred = 0, senseLength = 0, error = 0;
  uint8_t status = 0, srb = 0;
  EXPECT_FALSE(SendVELKSCSIPassthrough(node, 0, 5, 0, 6, cdb, transferred, data, sizeof data,
                                       TRANSFER_IN, senseLength, nullptr, 0, status, srb, error));
  EXPECT_EQ(error, static_cast<uint32_t>(ENOTTY));
}

}  // namespace linux_sis_test
