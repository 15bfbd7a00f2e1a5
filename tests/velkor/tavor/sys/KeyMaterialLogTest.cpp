// Data read by commands that move key material never reaches the debug log;
// the data of other commands does, so the trace stays useful.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/SysFixture.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/OutputStream.h"
#include "velkor/tavor/sys/Command.h"
#include "velkor/tavor/sys/KeyMaterial.h"

using namespace Interface::SysMod::Command;

namespace {

std::string controllerHandle() {
  Core::SysMod::HandleFields fields;
  fields[3] = "/sys/devices/pci0000:3a/0000:3a:00.0/0000:3b:00.0";
  fields[4] = "/dev/sg3";
  fields[20] = "1";
  fields[21] = "CISS:0000000000000000";
  fields[23] = "ARRAY_CONTROLLER";
  return Core::SysMod::toDeviceInfo(fields);
}

// Every answer starts with a recognisable run of bytes: "KEYK" repeated.
uint8_t keyPattern(const std::vector<uint8_t>&, uint8_t* data, uint32_t length) {
  static const char kText[] = "KEYK";
  for (uint32_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(kText[i % 4]);
  return 0;
}

std::string logOfRead(uint8_t opcode) {
  testsupport::ScriptedMachine m;
  m.os().nodes["/dev/sg3"].scsi = keyPattern;
  auto* buffer = new Common::OutputStreamToBuffer;
  Common::DebugLogger::RegisterDebugOutputStream(0xFFFF, Common::shared_ptr<Common::OutputStream>(buffer));
  std::vector<uint8_t> data(64);
  BMICRequest r{};
  r.direction = TRANSFER_IN;
  r.timeout = 60;
  r.command = opcode;
  r.dataBuffer = data.data();
  r.dataLength = static_cast<uint32_t>(data.size());
  const bool sent = SendBMICCommand(controllerHandle(), r);
  std::string text = buffer->buffer();
  Common::DebugLogger::UnRegisterAllDebugOutputStreams();
  EXPECT_TRUE(sent);
  EXPECT_EQ(data[0], 'K');  // the caller still gets its data
  return text;
}

TEST(KeyMaterialLog, KeyRecordsAreWithheldOtherDataIsDumped) {
  const std::string pattern = "4B 45 59 4B";  // "KEYK" in the hex dump
  struct Case {
    uint8_t opcode;
    bool withheld;
  } cases[] = {{0x11, false}, {0x1E, true}, {0x73, true}, {0x74, true}};
  for (const Case& c : cases) {
    const std::string log = logOfRead(c.opcode);
    EXPECT_EQ(log.find(pattern) == std::string::npos, c.withheld) << int(c.opcode) << "\n" << log;
    EXPECT_EQ(log.find("KEYK") == std::string::npos, c.withheld) << int(c.opcode);
    EXPECT_EQ(log.find("key material withheld") != std::string::npos, c.withheld) << int(c.opcode);
  }
}

TEST(KeyMaterialLog, CommandBlocksThatCarryKeys) {
  struct Case {
    std::vector<uint8_t> cdb;
    bool keys;
  } cases[] = {
      {{0x26, 0, 0, 0, 0, 0, 0x73, 0, 0x40, 0}, true},
      {{0x27, 0, 0, 0, 0, 0, 0x1E, 0, 0x40, 0}, true},
      {{0x26, 0, 0, 0, 0, 0, 0x11, 0, 0x40, 0}, false},
      {{0x26, 0, 0, 0, 0, 0}, false},  // too short to name a BMIC opcode
      {{0x86, 0, 0, 0}, true},
      {{0xA2, 0, 0, 0}, true},
      {{0xB5, 0, 0, 0}, true},
      {{0x12, 0, 0, 0, 0x24, 0}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Core::SysMod::carriesKeyMaterial(c.cdb.data(), static_cast<uint32_t>(c.cdb.size())), c.keys)
        << (c.cdb.empty() ? -1 : int(c.cdb[0]));
  }
}

}  // namespace
