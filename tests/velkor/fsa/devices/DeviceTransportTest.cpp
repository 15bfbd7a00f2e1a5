// The device-command transport, and no trace file ever holding a drive
// security payload.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/DeviceTransport.h"
#include "velkor/fsa/transport/DebugFile.h"
#include "velkor/fsa/transport/Trace.h"

namespace {

using namespace fsatest;

struct StatusRow {
  uint32_t control;
  uint32_t firmware;
  uint32_t firstWord;
  FSA_STATUS expected;
};

// The firmware's answer status of a device command and the FSA status.
const StatusRow kStatuses[] = {
    {12, 0, 0, 1},       {12, 5, 0, 72},      {12, 17, 0, 703},   {12, 22, 0, 7},
    {12, 10001, 0, 9},   {12, 10004, 0, 31},  {12, 10012, 0, 659}, {12, 10017, 0, 706},
    {12, 3, 0, 72},      {82, 5, 9, 745},     {82, 5, 0, 1},      {82, 0, 9, 1},
    {82, 17, 0, 703},
};

TEST(DeviceTransport, FirmwareStatusMapsToFsaStatus) {
  for (const StatusRow& row : kStatuses) {
    SCOPED_TRACE(testing::Message() << row.control << "/" << row.firmware);
    ScopedFibDriver driver;
    OpenAdapter adapter;
    driver.os().script = [&](unsigned long, uint8_t* b, size_t) {
      put32(b, 32, row.firmware);
      put32(b, 52, row.firstWord);
      return 0;
    };
    uint8_t data[8] = {};
    EXPECT_EQ(SCSI_sendfib(&adapter.context(), 0, row.control, data, sizeof data, 0), row.expected);
  }
}

TEST(DeviceTransport, RequestLayoutAndAnswerCopiedBack) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  adapter.context().scsiMethod = 0x31;
  driver.os().script = [](unsigned long, uint8_t* b, size_t) {
    put32(b, 32, 0);
    b[52] = 0xC3;
    return 0;
  };
  std::vector<uint8_t> data(24, 0x11);
  ASSERT_EQ(SCSI_sendfib(&adapter.context(), 0x0105, 6, data.data(), 24, 1), 1);
  ASSERT_EQ(driver.os().calls.size(), 1u);
  const auto& b = driver.os().calls[0].bytes;
  EXPECT_EQ(driver.os().calls[0].request, FSACTL_SENDFIB);
  EXPECT_EQ(le16(b, 4), 500);
  EXPECT_EQ(b[6], 1);
  EXPECT_EQ(le16(b, 8), 44);  // payload + 20
  EXPECT_EQ(le16(b, 10), 512);
  EXPECT_EQ(le32(b, 32), 3u);
  EXPECT_EQ(le32(b, 36), 9u);
  EXPECT_EQ(le32(b, 40), 0x31u);
  EXPECT_EQ(le32(b, 44), 0x0105u);
  EXPECT_EQ(le32(b, 48), 6u);
  EXPECT_EQ(b[52], 0x11);
  EXPECT_EQ(b[75], 0x11);
  EXPECT_EQ(b[76], 0);
  EXPECT_EQ(data[0], 0xC3);
}

TEST(DeviceTransport, PayloadLimitIs456) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  driver.os().script = [](unsigned long, uint8_t* b, size_t) {
    put32(b, 32, 0);
    return 0;
  };
  std::vector<uint8_t> data(457, 1);
  EXPECT_EQ(SCSI_sendfib(&adapter.context(), 0, 48, data.data(), 456, 0), 1);
  EXPECT_EQ(SCSI_sendfib(&adapter.context(), 0, 48, data.data(), 457, 0), 71);
  EXPECT_EQ(driver.os().calls.size(), 1u);
}

TEST(DeviceTransport, ResentOnceAfterATransportFailure) {
  for (int failures : {1, 2}) {
    SCOPED_TRACE(failures);
    ScopedFibDriver driver;
    OpenAdapter adapter;
    int left = failures;
    driver.os().script = [&](unsigned long, uint8_t* b, size_t) {
      if (left-- > 0) {
        // A failing driver call may leave anything in the buffer.
        std::memset(b + 32, 0xFF, 64);
        errno = EIO;
        return -1;
      }
      put32(b, 32, 0);
      return 0;
    };
    uint8_t data[4] = {1, 2, 3, 4};
    EXPECT_EQ(SCSI_sendfib(&adapter.context(), 7, 12, data, 4, 0), failures == 1 ? 1 : 479);
    ASSERT_EQ(driver.os().calls.size(), 2u);
    EXPECT_EQ(driver.os().calls[0].bytes, driver.os().calls[1].bytes);  // the same FIB again
  }
}

TEST(DeviceTransport, RaisesWhenAsked) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  driver.os().script = [](unsigned long, uint8_t* b, size_t) {
    put32(b, 32, 10004);
    return 0;
  };
  try {
    SCSI_sendfib(&adapter.context(), 0, 11, nullptr, 0, 1);
    ADD_FAILURE() << "not raised";
  } catch (const FsaRaised& r) {
    EXPECT_EQ(r.status, 31);
  }
}

// Every file below the directory, concatenated.
std::string everyFile(const std::filesystem::path& root) {
  std::string all;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) all += testsupport::readFile(e.path());
  }
  return all;
}

TEST(DeviceTransport, NoTraceFileHoldsADriveSecurityPayload) {
  ScopedFibDriver driver;
  driver.createLog("fsaapi.txt");
  driver.createLog("fsafibs.txt");
  FsaUxDbgFileSetLevel(5);
  FsaUxDbgFileSetAll();
  OpenAdapter adapter;
  driver.os().script = [](unsigned long, uint8_t* b, size_t) {
    put32(b, 32, 0);
    return 0;
  };
  const std::string password = "Xq7-secret-Pw";
  std::vector<uint8_t> payload(56, 0);
  payload[0] = 11;  // erase
  std::memcpy(payload.data() + 23, password.data(), password.size());
  {
    FsaApiEntryExit trace("SCSI_StartSecureErase");
    EXPECT_EQ(SCSI_sendfib(&adapter.context(), 0, kDcDriveSecurity, payload.data(), 56, 0), 1);
  }
  FsaUxDbgFileSetLevel(0);
  FsaUxDbgFileClrModule(~0ull);
  // The driver received it; the traces were written, without it.
  ASSERT_EQ(driver.os().calls.size(), 1u);
  const auto& sent = driver.os().calls[0].bytes;
  EXPECT_EQ(std::string(sent.begin() + 52 + 23, sent.begin() + 52 + 23 + password.size()), password);
  EXPECT_NE(driver.logFile("fsafibs.txt").find("ContainerCommand(500) - Unknown(52)"),
            std::string::npos);
  EXPECT_NE(driver.logFile("fsaapi.txt").find("SCSI_StartSecureErase In"), std::string::npos);
  EXPECT_FALSE(driver.logFile("dbg.api").empty());
  const std::string all = everyFile(driver.dir().path());
  EXPECT_EQ(all.find(password), std::string::npos);
  EXPECT_EQ(all.find("Xq7"), std::string::npos);
}

TEST(DeviceTransport, DisablingTheDebugLogsStopsBothTracesForGood) {
  EXPECT_EXIT(
      {
        ScopedFibDriver driver;
        driver.createLog("fsaapi.txt");
        driver.createLog("fsafibs.txt");
        OpenAdapter adapter;
        driver.os().script = [](unsigned long, uint8_t* b, size_t) {
          put32(b, 32, 0);
          return 0;
        };
        if (FsaDisableDebugLogs() != 1) ::_exit(2);
        {
          FsaApiEntryExit trace("Probe");
          SCSI_sendfib(&adapter.context(), 0, 12, nullptr, 0, 0);
        }
        const bool quiet = driver.logFile("fsaapi.txt").empty() && driver.logFile("fsafibs.txt").empty();
        ::_exit(quiet ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
