// The command trace lines, and their order around one BMIC command.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "tests/velkor/tavor/sys/DiscoveryHelpers.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/sys/Command.h"
#include "velkor/tavor/sys/CommandLog.h"

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;

namespace command_log_test {

// The captured lines without their time stamps.
class Trace {
 public:
  explicit Trace(int mask) {
    buffer_ = new Common::OutputStreamToBuffer;
    Common::DebugLogger::RegisterDebugOutputStream(mask, Common::shared_ptr<Common::OutputStream>(buffer_));
  }
  ~Trace() { Common::DebugLogger::UnRegisterAllDebugOutputStreams(); }
  std::string lines() const {
    std::istringstream in(buffer_->buffer());
    std::string line, out;
    while (std::getline(in, line)) {
      const std::size_t stamp = line.rfind("] ", 22);
      out += (line.rfind('[', 0) == 0 && stamp != std::string::npos ? line.substr(stamp + 2) : line) + "\n";
    }
    return out;
  }

 private:
  Common::OutputStreamToBuffer* buffer_;
};

TEST(CommandLog, LinesOfEachKind) {
  testsupport::BmicMachine m(testsupport::machineWith({}));
  Trace trace(0x70);
  ASSERT_TRUE(CheckCommandLogActive());
  BMICRequest bmic{};
  bmic.direction = TRANSFER_IN;
  bmic.command = 0x11;
  bmic.dataLength = 1024;
  BeginLogBMICCommand(&bmic);
  bmic.blockCount = 2;
  BeginLogBMICCommand(&bmic);
  bmic.command = 0x27;
  EndLogBMICCommand(true, &bmic, 0);
  EndLogBMICCommand(false, &bmic, 5);
  uint8_t inquiry[6] = {0x12, 0, 0, 0, 0x24, 0};
  SCSIRequest scsi{};
  scsi.cdb = inquiry;
  scsi.cdbLength = 6;
  scsi.scsiStatus = 2;
  BeginLogSCSICommand(&scsi);
  EndLogSCSICommand(true, &scsi);
  BeginLogPTSCSICommand(TRANSFER_IN_OUT, inquiry, 6, 36, 32);
  BeginLogPTSCSICommand(TRANSFER_READ_MESSAGE, inquiry, 6, 36, 32);
  EndLogPTSCSICommand(false, inquiry, 6, 36, 16);
  EndLogPTSCSICommand(true, inquiry, 6, 36, 0);
  const uint8_t sas[8] = {0x50, 0x00, 0xC5, 0x00, 0x12, 0x34, 0x56, 0x78};
  BeginLogPTCSMICommand(3, sas, TRANSFER_OUT, inquiry, 6, 36, 40);
  EndLogPTCSMICommand(true, inquiry, 6, 36, 0, 0);
  EXPECT_EQ(trace.lines(), testsupport::golden("command-log.txt"));
}

TEST(CommandLog, ABmicReadIsTracedAroundItsPassThrough) {
  testsupport::BmicMachine m(testsupport::machineWith({testsupport::referenceController("sg")}));
  Trace trace(0x30);
  std::vector<uint8_t> data(512);
  uint8_t sense[32];
  BMICRequest r{};
  r.direction = TRANSFER_IN;
  r.timeout = 20;
  r.command = 0x11;
  r.dataBuffer = data.data();
  r.dataLength = 512;
  r.senseBuffer = sense;
  r.senseLength = sizeof sense;
  const std::string handle = testsupport::handle({{4, "/dev/sg3"}, {20, "1"}, {21, "CISS:0000000000000000"}});
  ASSERT_TRUE(SendBMICCommand(handle, r));
  EXPECT_EQ(trace.lines(), testsupport::golden("command-log-bmic-read.txt"));
}

TEST(CommandLog, InactiveWithoutAnOutputStream) {
  Common::DebugLogger::UnRegisterAllDebugOutputStreams();
  EXPECT_FALSE(CheckCommandLogActive());
}

}  // namespace command_log_test
