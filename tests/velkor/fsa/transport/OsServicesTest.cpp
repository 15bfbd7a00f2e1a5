// OS services, driver queries and the small adapter calls.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/OsServices.h"

namespace {

using namespace fsatest;

TEST(OsServices, TimeInUtcWithMilliseconds) {
  ScopedFibDriver driver;
  driver.os().nowSeconds = 1709622489;  // 2024-03-05 07:08:09 UTC, a Tuesday
  driver.os().nowMicros = 123000;
  FAOS_TIME_INFO t;
  faos_GetTime(1, &t);
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.dayOfWeek, 2);
  EXPECT_EQ(t.day, 5);
  EXPECT_EQ(t.hour, 7);
  EXPECT_EQ(t.minute, 8);
  EXPECT_EQ(t.second, 9);
  EXPECT_EQ(t.millisecond, 123);
}

TEST(OsServices, EpochTimeAndBiasWestOfUtc) {
  ScopedFibDriver driver;
  driver.os().minutesWest = 300;
  unsigned time = 0;
  int bias = 0;
  ASSERT_EQ(faos_GetEpochTimeAndBias(0, &time, &bias), 0);
  EXPECT_EQ(bias, -300);
  EXPECT_EQ(time, static_cast<unsigned>(driver.os().nowSeconds - 18000));
  ASSERT_EQ(faos_GetEpochTimeAndBias(1, &time, &bias), 0);
  EXPECT_EQ(bias, 0);
  EXPECT_EQ(time, static_cast<unsigned>(driver.os().nowSeconds));
}

TEST(OsServices, SleepRunsOnTheClock) {
  ScopedFibDriver driver;
  faos_Sleep(2500);
  EXPECT_EQ(driver.os().sleptMicros, 2500000);
  EXPECT_EQ(faos_GetOSType(), 5);
}

TEST(OsServices, HostNameLengthRule) {
  ScopedFibDriver driver;
  wchar_t name[300];
  unsigned length = 256;
  ASSERT_EQ(faos_GetHostName(name, &length), 1);
  EXPECT_LT(length, 256u);
  EXPECT_EQ(name[length], L'\0');
  unsigned shortLength = 1;
  wchar_t two[2] = {L'x', L'x'};
  ASSERT_EQ(faos_GetHostName(two, &shortLength), 1);
  EXPECT_EQ(shortLength, length == 0 ? 0u : 1u);
  EXPECT_EQ(two[shortLength], L'\0');
}

struct VersionRow {
  bool fails;
  uint32_t word;
  uint32_t expected;
};

TEST(DriverQueries, VersionStatus) {
  const VersionRow rows[] = {{false, 1, 0}, {false, 2, 1}, {false, 3, 2}, {false, 0, 2}, {true, 1, 2}};
  for (const VersionRow& row : rows) {
    ScopedFibDriver driver;
    OpenAdapter adapter;
    driver.os().script = [&](unsigned long request, uint8_t* b, size_t size) {
      EXPECT_EQ(request, 0x42164u);
      EXPECT_EQ(size, 144u);
      if (row.fails) {
        errno = EIO;
        return -1;
      }
      put32(b, 0, row.word);
      return 0;
    };
    FSA_CODE_VERSION_STATUS out;
    EXPECT_EQ(faos_GetVersionStatus(&adapter.context(), &out), 1);
    EXPECT_EQ(out.status, row.expected) << row.word;
  }
  FSAAPI_CONTEXT bare;
  FSA_CODE_VERSION_STATUS out;
  EXPECT_EQ(faos_GetVersionStatus(&bare, &out), 9);
}

TEST(DriverQueries, PciLocationFromTheHbaRecordThenThePciRecord) {
  for (int failing : {0, 1, 2}) {
    SCOPED_TRACE(failing);
    ScopedFibDriver driver;
    OpenAdapter adapter;
    driver.os().script = [&](unsigned long request, uint8_t* b, size_t) {
      if (request == 0x42198) {
        if (failing >= 1) return errno = EIO, -1;
        b[51] = 4;
        b[52] = 9;
        put32(b, 60, 0x19001234);
        put32(b, 64, 0x0285);
        put32(b, 68, 0x9005);
        put32(b, 72, 0x0800);
        return 0;
      }
      if (failing >= 2) return errno = EIO, -1;
      put32(b, 0, 7);
      put32(b, 4, 3);
      return 0;
    };
    short bus = 0, slot = 0;
    FSA_PCI_ELEMENT ids;
    faos_GetPCIBusAndSlotInfo(&adapter.context(), &bus, &slot, &ids);
    if (failing == 0) {
      EXPECT_EQ(bus, 4);
      EXPECT_EQ(slot, 9);
      EXPECT_EQ(ids.vendorId, 0x1234);  // kept as 16 bits
      EXPECT_EQ(ids.deviceId, 0x0285);
      EXPECT_EQ(ids.subVendorId, 0x9005);
      EXPECT_EQ(ids.subDeviceId, 0x0800);
    } else if (failing == 1) {
      EXPECT_EQ(bus, 7);
      EXPECT_EQ(slot, 3);
      EXPECT_EQ(ids.vendorId, 0xFFFF);
    } else {
      EXPECT_EQ(static_cast<uint16_t>(bus), 0xFFFF);
      EXPECT_EQ(static_cast<uint16_t>(slot), 0xFFFF);
    }
  }
}

struct HandleRow {
  bool wide;
  int handle;
  unsigned bus, target, lun;
};

const HandleRow kHandles[] = {
    {false, 0xA5, 1, 5, 2},
    {false, 4 << 7, 255, 0xFFFF, 255},
    {false, -1, 255, 0xFFFF, 255},
    {true, 0x02030010, 2, 0x10, 3},
    {true, 0x04000001, 255, 0xFFFF, 255},
};

TEST(DeviceHandles, BothLayouts) {
  for (const HandleRow& row : kHandles) {
    SCOPED_TRACE(row.handle);
    FSAAPI_CONTEXT ctx;
    ctx.supplementFeatureBits = row.wide ? 0x200000 : 0;
    EXPECT_EQ(FsaApiGetBusFromDeviceHandle(&ctx, row.handle), row.bus);
    EXPECT_EQ(FsaApiGetTargetFromDeviceHandle(&ctx, row.handle), row.target);
    EXPECT_EQ(FsaApiGetLunFromDeviceHandle(&ctx, row.handle), row.lun);
    if (row.bus != 255) {
      EXPECT_EQ(FsaApiGetDevtFromBLT(&ctx, static_cast<int>(row.bus), static_cast<int>(row.target),
                                     static_cast<int>(row.lun)),
                row.handle);
    }
  }
  FSAAPI_CONTEXT ctx;
  EXPECT_EQ(FsaApiGetDevtFromBLT(&ctx, 255, 0xFFFF, 255), -1);
}

TEST(Translations, PlatformToAdapterType) {
  struct Row {
    unsigned platform, oem, type;
  };
  const Row rows[] = {{1, 0, 1},   {5, 0, 4},   {6, 0, 4},   {7, 0, 3},   {8, 0, 6},   {9, 0, 5},
                      {10, 0, 7},  {12, 0, 8},  {13, 2, 9},  {13, 1, 0},  {14, 2, 14}, {15, 1, 15},
                      {16, 1, 16}, {17, 2, 0},  {18, 2, 13}, {19, 2, 10}, {19, 3, 11}, {19, 0, 12},
                      {20, 1, 18}, {20, 0, 0},  {21, 7, 21}, {21, 0, 19}, {22, 0, 20}, {11, 0, 0},
                      {23, 0, 0}};
  for (const Row& r : rows) EXPECT_EQ(TranslatePLATtoAT(r.platform, r.oem), r.type) << r.platform;
  wchar_t text[21];
  TranslateAdapterTypeToText(0, 0, text);
  EXPECT_EQ(std::wstring(text), L"No Info");
  TranslateAdapterTypeToText(1, 0, text);
  EXPECT_EQ(std::wstring(text), L"SW Simulator");
  TranslateAdapterTypeToText(2, 0, text);
  EXPECT_EQ(std::wstring(text), L"Hardware");
  TranslateAdapterTypeToText(22, 0, text);
  EXPECT_EQ(std::wstring(text), L"Unknown");
  EXPECT_EQ(TranslateFwBusTypeToFsaChannel(13), 13u);
  EXPECT_EQ(TranslateFwBusTypeToFsaChannel(14), 0u);
  EXPECT_EQ(TranslateFwDevTypeToFsaDevType(1), 0u);
  EXPECT_EQ(TranslateFwDevTypeToFsaDevType(4), 4u);
  EXPECT_EQ(TranslateFwDevTypeToFsaDevType(9), 1u);
}

TEST(AdapterCalls, ConnectorMapPausedStatusAndStubs) {
  ScopedFibDriver driver;
  OpenAdapter adapter(FSA_ACC_READ_WRITE);
  unsigned size = 99;
  EXPECT_EQ(FsaGetConnectorMapSize(adapter.handle(), &size), 1);
  EXPECT_EQ(size, 0u);
  uint8_t buffer[64];
  EXPECT_EQ(FsaGetConnectorMap(adapter.handle(), buffer), 6);
  adapter.context().connectorMap.assign(32, 0x42);
  EXPECT_EQ(FsaGetConnectorMap(adapter.handle(), nullptr), 6);
  EXPECT_EQ(FsaGetConnectorMap(adapter.handle(), buffer), 1);
  EXPECT_EQ(buffer[31], 0x42);
  int status = 0;
  EXPECT_EQ(FsaPauseResumeIoStatus(adapter.handle(), &status), 1);
  EXPECT_EQ(status, 299);
  adapter.context().pausedFlag = 1;
  EXPECT_EQ(FsaPauseResumeIoStatus(adapter.handle(), &status), 1);
  EXPECT_EQ(status, 129);
  EXPECT_EQ(FsaPauseResumeIoStatusEx(adapter.handle(), 0, &status), 129);  // the frame's check
  adapter.context().pausedFlag = 0;
  EXPECT_EQ(FsaPauseResumeIoStatus(fsaHandleFromValue(3), &status), 9);
  int usage = 0;
  EXPECT_EQ(FsaGetDriveLetterUsage(adapter.handle(), &usage), 514);
  EXPECT_EQ(FsaGetDriveLetterUsageEx(adapter.handle(), 1, &usage), 3);
  EXPECT_EQ(FsaNTLinkForContainer(adapter.handle(), 2, 0, 0), 514);
  EXPECT_EQ(FsaLinkForContainerExInternal(adapter.handle(), 0x1234, 1, 0, 0), 514);
  OpenAdapter readOnly(FSA_ACC_READ_ONLY);
  EXPECT_EQ(FsaNTLinkForContainer(readOnly.handle(), 2, 0, 0), 122);
  EXPECT_EQ(FsaNTLinkForContainer(readOnly.handle(), 5, 0, 0), 514);
  OpenAdapter unknownMode(7);
  EXPECT_EQ(FsaGetConnectorMapSize(unknownMode.handle(), &size), 123);
}

TEST(AdapterCalls, IsAdapterPausedAsksFib704) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  driver.os().script = [](unsigned long, uint8_t* b, size_t) {
    put32(b, 32, 1);
    return 0;
  };
  EXPECT_EQ(FsaIsAdapterPaused(&adapter.context()), 1);
  const auto& b = driver.os().calls.at(0).bytes;
  EXPECT_EQ(le16(b, 4), 704);
  EXPECT_EQ(le16(b, 8), 4);
  EXPECT_EQ(driver.os().calls[0].request, 0x42008u);
}

}  // namespace
