// The call trace (/var/log/fsaapi.txt), the FIB trace (/var/log/fsafibs.txt),
// the FIB trace's code names and the debug file's switches.
#include <gtest/gtest.h>

#include <string>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/transport/DebugFile.h"
#include "velkor/fsa/transport/FibTrace.h"
#include "velkor/fsa/transport/Trace.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

using namespace fsatest;

// The test seam's clock: 2026-01-01 00:00:00.000 UTC, process id 4242.
const std::string kPrefix = "4242 | 00:00:00.000 | ";

TEST(CallTrace, WrittenOnlyWhileTheFileExists) {
  ScopedFibDriver driver;
  { FsaApiEntryExit scope("FsaProbe"); }
  EXPECT_FALSE(std::filesystem::exists(driver.dir().path() / "var/log/fsaapi.txt"));
  EXPECT_EQ(FsaDebugPrintf("x"), 0);
  driver.createLog("fsaapi.txt");
  { FsaApiEntryExit scope("FsaProbe"); }
  EXPECT_EQ(driver.logFile("fsaapi.txt"), kPrefix + " FsaProbe In\n" + kPrefix + " FsaProbe Out\n");
}

TEST(CallTrace, NestedScopesIndentByDepth) {
  ScopedFibDriver driver;
  driver.createLog("fsaapi.txt");
  {
    FsaApiEntryExit outer("Outer");
    {
      FsaApiEntryExit inner("Inner");
      inner.logToFile("message");
    }
    { FsaApiEntryExit quiet("Quiet"); }
  }
  const std::string expected = kPrefix + " Outer In\n" +            //
                               kPrefix + "   Inner In\n" +          //
                               kPrefix + "     Inner message\n" +   //
                               kPrefix + "   Inner Out\n" +         //
                               kPrefix + "   Quiet In\n" +          //
                               kPrefix + "   Quiet Out\n" +         //
                               kPrefix + " Outer Out\n";
  EXPECT_EQ(driver.logFile("fsaapi.txt"), expected);
}

TEST(CallTrace, IndentationStopsAtFifteenLevels) {
  ScopedFibDriver driver;
  driver.createLog("fsaapi.txt");
  std::vector<std::unique_ptr<FsaApiEntryExit>> scopes;
  for (int i = 0; i < 18; ++i) scopes.push_back(std::make_unique<FsaApiEntryExit>("L"));
  while (!scopes.empty()) scopes.pop_back();
  const std::string log = driver.logFile("fsaapi.txt");
  EXPECT_NE(log.find(kPrefix + std::string(30, ' ') + " L In\n"), std::string::npos);
  EXPECT_EQ(log.find(kPrefix + std::string(32, ' ') + " L"), std::string::npos);
  // Back at depth 0 at the end.
  EXPECT_EQ(log.substr(log.size() - (kPrefix.size() + 7)), kPrefix + " L Out\n");
}

TEST(CallTrace, FreeLinesAndTheErrorFile) {
  ScopedFibDriver driver;
  driver.createLog("fsaapi.txt");
  EXPECT_GT(FsaDebugPrintf("count=%d", 3), 0);
  {
    FsaApiEntryExit scope("FsaGetLogicalDevices");
    scope.logToSpecifiedFile("fsaerror.txt", "hLogDev=%d", 0);
  }
  EXPECT_EQ(driver.logFile("fsaapi.txt").substr(0, 22), "00:00:00.000 count=3\n" + kPrefix.substr(0, 1));
  EXPECT_EQ(driver.logFile("fsaerror.txt"), kPrefix + "\t\t  FsaGetLogicalDevices hLogDev=0\n");
}

TEST(FibTrace, OneLinePerFibWithNamesAndResult) {
  ScopedFibDriver driver;
  driver.createLog("fsafibs.txt");
  OpenAdapter adapter;
  driver.os().script = [](unsigned long, uint8_t* b, size_t) {
    put32(b, 32, 0);
    put32(b, 36, 1);
    return 0;
  };
  Fib ct = Fib::request(500, 480);
  ct.setDataU32(0, 2);
  ct.setDataU32(4, 4);
  FsaInternalSendReceiveFib(&adapter.context(), ct, 0);
  Fib info = Fib::request(703, 4);
  FsaInternalSendReceiveFib(&adapter.context(), info, 0);
  Fib bus = Fib::request(500, 480);
  bus.setDataU32(0, 3);
  bus.setDataU32(16, 12);
  FsaInternalSendReceiveFib(&adapter.context(), bus, 0);
  Fib aif = Fib::request(700, 72);
  aif.setDataU32(0, 100);
  FsaInternalSendReceiveFib(&adapter.context(), aif, 0);
  Fib encl = Fib::request(500, 480);
  encl.setDataU32(0, 12);
  encl.setDataU32(4, (9u << 16) | 1154u);
  FsaInternalSendReceiveFib(&adapter.context(), encl, 0);
  Fib vm = Fib::request(500, 480);
  vm.setDataU32(0, 25);
  FsaInternalSendReceiveFib(&adapter.context(), vm, 0);
  const std::string t = "00:00:00.000";
  EXPECT_EQ(driver.logFile("fsafibs.txt"),
            t + " ContainerCommand(500) - CT_GET_CONTAINER_COUNT(4), ST_OK(0) " + t + "\n" +
                t + " RequestAdapterInfo(703) - NA(-1), NA(-1) " + t + "\n" +
                t + " ContainerCommand(500) - EnhancedGetBusInfo(12), ST_OK(0) " + t + "\n" +
                t + " AifRequest(700) - AifReqJobList(100), AifStsSuccess(1) ST_OK(0) " + t + "\n" +
                t + " ContainerCommand(500) - EM_GET_SLOT_INFO/EM_SUB_SLOT_STATUS(590978), ST_OK(0) " + t + "\n" +
                t + " ContainerCommand(500) - KM_GetDynAdapProps(25), ST_OK(0) " + t + "\n");
  EXPECT_EQ(debugFibCounter.load(), 6);
}

TEST(FibTrace, NothingWrittenOrCreatedWithoutTheFile) {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  Fib fib = Fib::request(703, 4);
  FsaInternalSendReceiveFib(&adapter.context(), fib, 0);
  EXPECT_FALSE(std::filesystem::exists(driver.dir().path() / "var/log/fsafibs.txt"));
}

struct NameRow {
  const char* (*lookup)(int);
  int code;
  const char* name;
};

// Written from the trace's name tables.
const NameRow kNames[] = {
    {FSA_API_XLATE_FIB_CMD, 500, "ContainerCommand"},
    {FSA_API_XLATE_FIB_CMD, 105, "ReinitAdapNormCommandQueue"},
    {FSA_API_XLATE_FIB_CMD, 106, "Unknown"},
    {FSA_API_XLATE_FIB_CMD, 0, "Unknown"},
    {FSA_API_XLATE_FIB_CMD, 908, "AtaPassThruFIB"},
    {FSA_API_XLATE_FIB_CMD, 612, "SasRequestPhyInfo"},
    {FSA_API_XLATE_CTVM_SUBCMD, 2, "KM_ContainerConfig"},
    {FSA_API_XLATE_CTVM_SUBCMD, 29, "KM_SetSPMParameters"},
    {FSA_API_XLATE_CTVM_SUBCMD, 24, "MAX_VMCOMMAND_NUM"},
    {FSA_API_XLATE_CTVM_SUBCMD, 30, "MAX_VMCOMMAND_NUM"},
    {FSA_API_XLATE_CTVM_SUBCMD, -1, "MAX_VMCOMMAND_NUM"},
    {FSA_API_XLATE_CT_SUBCMD, 0, "CT_Null"},
    {FSA_API_XLATE_CT_SUBCMD, 4, "CT_GET_CONTAINER_COUNT"},
    {FSA_API_XLATE_CT_SUBCMD, 73, "CT_CONTAINER_OPTIONS"},
    {FSA_API_XLATE_CT_SUBCMD, 83, "CT_CONTINUE_DATA"},
    {FSA_API_XLATE_CT_SUBCMD, 84, "CT_STOP_DATA"},
    {FSA_API_XLATE_CT_SUBCMD, 217, "CT_CONTAINER_OPTIONS_500"},
    {FSA_API_XLATE_CT_SUBCMD, 219, "CT_GET_RAID6_OPTIONS_500"},
    {FSA_API_XLATE_CT_SUBCMD, 229, "CT_GET_CONTAINER_LIST"},
    {FSA_API_XLATE_CT_SUBCMD, 234, "CT_GET_LOGDEV_INFO"},
    {FSA_API_XLATE_CT_SUBCMD, 257, "CT_SET_WEAROUT_PARAMS"},
    {FSA_API_XLATE_CT_SUBCMD, 258, "CT_UNKNOWN"},
    {FSA_API_XLATE_CT_SUBCMD, -1, "CT_UNKNOWN"},
    {FSA_API_XLATE_IOCTL_SUBCMD, 112, "CsmiGetPhyInfo"},
    {FSA_API_XLATE_IOCTL_SUBCMD, 52, "Unknown"},
    {FSA_API_XLATE_EM_CMD, 101, "EM_CMD_END"},
    {FSA_API_XLATE_EM_SUBCMD, 640, "EM_SUB_ENCL_ALL_STATUS"},
    {FSA_API_XLATE_EM_SUBCMD, 65536 + 640, "Unknown"},
    {FSA_API_XLATE_CT_RESULTS, 10004, "ST_NOTSUPP"},
    {FSA_API_XLATE_CT_RESULTS, 3, "Unknown"},
    {FSA_API_XLATE_CL_SUBCMD, 769, "CL_LAST_COMMAND"},
    {FSA_API_XLATE_CL_RESULTS, 0, "CL_STATUS_UNKNOWN"},
    {FSA_API_XLATE_AIF_SUBCMD, 111, "AifReqTerminatePendJob"},
    {FSA_API_XLATE_AIF_RESULTS, 0, "Unknown"},
    {FSA_API_XLATE_AIF_RESULTS, 9, "AifStsAPIJobNoStart"},
};

TEST(FibTrace, CodeNames) {
  for (const NameRow& row : kNames) EXPECT_STREQ(row.lookup(row.code), row.name) << row.code;
}

TEST(DebugFile, LevelAndModulesFilterLines) {
  ScopedFibDriver driver;
  FsaUxDbgFileSetLevel(2);
  FsaUxDbgFileSetAdapter();
  FsaUxDbgFilePrintf(kDbgFib, 3, "three\n");
  FsaUxDbgFilePrintf(kDbgFib, 2, "two\n");
  FsaUxDbgFilePrintf(kDbgLock, 1, "lock\n");
  FsaUxDbgFileSetLevel(0);
  FsaUxDbgFileClrModule(~0ull);
  EXPECT_EQ(driver.logFile("dbg.api"), " 4242  1 FIB   two\n");
}

TEST(DebugFile, CommandLineSwitches) {
  char l9[] = "-l9";
  EXPECT_EQ(FsaUxParseCmdLineArg(l9), 0);
  EXPECT_EQ(FsaUxDbgFileGetLevel(), 0);
  char madapter[] = "-madapter";
  EXPECT_EQ(FsaUxParseCmdLineArg(madapter), 1);
  EXPECT_TRUE(FsaUxDbgFileTstModule(kDbgIoctl));
  EXPECT_FALSE(FsaUxDbgFileTstModule(kDbgLock));
  char mall2[] = "-mAll2";
  EXPECT_EQ(FsaUxParseCmdLineArg(mall2), 0);
  char l3[] = "-l3";
  EXPECT_EQ(FsaUxParseCmdLineArg(l3), 1);
  EXPECT_EQ(FsaUxDbgFileGetLevel(), 3);
  FsaUxDbgFileSetLevel(0);
  FsaUxDbgFileClrModule(~0ull);
  EXPECT_STREQ(fauxDbgFileModuleName(kDbgText), "TEXT");
  EXPECT_STREQ(fauxDbgFileModuleName(0x3), "????");
}

}  // namespace

namespace {

TEST(FibTrace, ContainerCommandTextForTheDebugFile) {
  struct Row {
    uint16_t command;
    uint16_t size;
    uint32_t word;
    const char* text;
  };
  const Row rows[] = {
      {500, 480, 4, "GET_CONTAINER_COUNT"},
      {500, 480, 5, "[unknown CTCOMMAND:5]"},
      {500, 480, 124, "[unknown CTCOMMAND:124]"},
      {500, 480, 179, "CREATE_CONTAINER"},
      {500, 480, 266, "LAST_COMMAND"},
      {500, 12, 1, "KM_NameServe"},
      {500, 12, 2, "[unknown MNTINFO:VMCOMMAND:2]"},
      {500, 96, 2, "[unknown TFib, Header.Size:96]"},
      {703, 480, 4, ""},
  };
  for (const Row& row : rows) {
    Fib fib = Fib::request(row.command, row.size);
    fib.setDataU32(0, row.word);
    EXPECT_STREQ(fauxAscii_FSA_TFibCommand(fib), row.text) << row.word;
  }
}

}  // namespace
