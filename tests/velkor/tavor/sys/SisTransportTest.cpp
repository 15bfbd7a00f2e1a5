// Commands to a controller of the second line that sits behind a
// first-family adapter: raw SCSI requests to the adapter's virtual device,
// the tunnel when the target cannot be addressed directly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "tests/velkor/tavor/sys/DiscoveryHelpers.h"
#include "tests/velkor/tavor/sys/SysFixture.h"
#include "velkor/tavor/sys/Command.h"

using namespace Interface::SysMod::Command;
using testsupport::hexOf;

namespace sis_transport_test {

struct Srb {
  uint32_t bus, target, lun, flags;
  std::vector<uint8_t> cdb;
};

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

TEST(SisTransport, RawRequestsAndTheTunnel) {
  struct Case {
    const char* what;
    const char* address;
    const char* parent;
    const char* target;  // bus/target/lun the request went to
    const char* cdb;
    uint32_t flags;
  } cases[] = {
      {"own SCSI address", "SCSI:0:5:0", "SCSI:0:5:0", "0/5/0", "12 00 00 00 24 00", 0x40},
      {"a drive the adapter addresses directly", "CISS:0000000000000501", "SCSI:1:5:0", "1/5/0",
       "12 00 00 00 24 00", 0x40},
      {"a drive behind the controller", "CISS:0000000000000701", "SCSI:1:5:0", "1/5/0",
       "27 00 00 00 00 18 68 01 98 00 00 00 00 00 00 00", 0xC0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScriptedMachine machine;
    std::vector<Srb> sent;
    machine.os().nodes["/dev/kel0"].other = [&sent](unsigned long request, uint8_t* b) {
      if (request != 0x4204C) return ENOTTY;
      Srb s{le32(b + 4), le32(b + 8), le32(b + 12), le32(b + 20), {}};
      s.cdb.assign(b + 36, b + 36 + le32(b + 32));
      sent.push_back(s);
      const uint32_t size = le32(b + 24);
      b[size + 4] = 1;  // SRB status: success
      return 0;
    };
    std::vector<uint8_t> data(36);
    uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
    SCSIRequest r{};
    r.direction = TRANSFER_IN;
    r.timeout = 20;
    r.cdb = cdb;
    r.cdbLength = 6;
    r.dataBuffer = data.data();
    r.dataLength = 36;
    EXPECT_TRUE(SendSCSICommand(testsupport::handle({{4, "/dev/kel0"}, {20, "2"}, {21, c.address},
                                                     {23, "PHYSICAL_DRIVE"}, {24, c.parent}}),
                                r));
    EXPECT_EQ(r.lowLevelStatus, 0u);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::to_string(sent[0].bus) + "/" + std::to_string(sent[0].target) + "/" +
                  std::to_string(sent[0].lun),
              c.target);
    EXPECT_EQ(hexOf(sent[0].cdb), c.cdb);
    EXPECT_EQ(sent[0].flags, c.flags);
  }
}

// A BMIC command to such a controller is a raw request to its own address;
// a failed raw request keeps an error.
TEST(SisTransport, BmicCommandAsARawRequest) {
  testsupport::ScriptedMachine machine;
  std::vector<uint8_t> cdb;
  int answers = 0;
  machine.os().nodes["/dev/kel0"].other = [&](unsigned long, uint8_t* b) {
    cdb.assign(b + 36, b + 36 + le32(b + 32));
    b[le32(b + 24) + 4] = answers++ == 0 ? 1 : 0x0A;  // success, then selection timeout
    return 0;
  };
  std::vector<uint8_t> data(512);
  BMICRequest r{};
  r.direction = TRANSFER_IN;
  r.timeout = 20;
  r.command = 0x11;
  r.dataBuffer = data.data();
  r.dataLength = 512;
  const std::string handle = testsupport::handle({{4, "/dev/kel0"}, {20, "2"}, {21, "SCSI:1:5:0"}});
  EXPECT_TRUE(SendBMICCommand(handle, r));
  EXPECT_EQ(hexOf(cdb), "26 00 00 00 00 00 11 02 00 00");
  EXPECT_FALSE(SendBMICCommand(handle, r));
  EXPECT_EQ(r.lowLevelStatus, 0x0Au);
}

}  // namespace sis_transport_test
