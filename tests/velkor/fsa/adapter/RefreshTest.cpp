// The general-information refresh: what is read again, and the dynamic
// adapter properties as callers see them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/fsa/adapter/AdapterFixture.h"
#include "velkor/fsa/adapter/GeneralInfo.h"
#include "velkor/fsa/adapter/OpenAdapter.h"

namespace {

using namespace testsupport;

FsaHandle openForRefresh() {
  FsaHandle h = nullptr;
  EXPECT_EQ(FsaOpenAdapter2A("kel0", nullptr, 20884, 0, 1, nullptr, nullptr, &h, nullptr, 1), 1);
  return h;
}

TEST(Refresh, DynamicPropertiesAndReReads) {
  KelMachine m;
  ScriptedAdapter a = healthyAdapter();
  a.fibReplies[706] = healthySupplement(1u << 16);
  a.dynamicProperties.assign(480, 0);
  common::ByteWriter w(a.dynamicProperties);
  w.u8(4, 0x09);     // validity 4.0 and 4.3
  w.u32le(44, 5);    // task priority word: p = 2
  w.u8(52, 3);       // cache policy
  m.os().adapters[0] = a;
  FsaHandle h = openForRefresh();
  m.os().clearLog();
  auto info = std::make_unique<FSA_GENERAL_INFO2>();
  FsaGetGeneralInformation2(h, info.get(), 0);
  EXPECT_EQ(m.os().log, (std::vector<std::string>{"FIB 706", "VM 25"}));
  EXPECT_EQ(info->defaultTaskPriority, 0u);
  EXPECT_EQ(info->cachePolicy, 3u);
  EXPECT_EQ(info->supportedExtras & 1u, 1u);
  m.os().clearLog();
  FsaGetGeneralInformation2(h, info.get(), 1);
  EXPECT_EQ(m.os().log, (std::vector<std::string>{"VM 25"}));

  // A refused reply keeps the last good copy.
  m.os().adapters[0].dynamicProperties[0] = 1;
  FsaGetGeneralInformation2(h, info.get(), 1);
  EXPECT_EQ(info->cachePolicy, 3u);

  EXPECT_EQ(FsaGetGeneralInformation2Ex(h, 0, info.get(), 1), 1);
  EXPECT_EQ(FsaGetGeneralInformation2Ex(h, 1, info.get(), 1), 3);
  EXPECT_EQ(FsaGetGeneralInformation2Ex(fsaHandleFromValue(5), 0, info.get(), 1), 9);
  FSA_GENERAL_INFO older{};
  FsaGetGeneralInformation(h, &older);
  EXPECT_EQ(std::memcmp(older.bytes, info.get(), sizeof older.bytes), 0);
  FsaCloseAdapter(h);
}

TEST(Refresh, WithoutDynamicPropertiesNoneIsAsked) {
  KelMachine m;
  m.os().adapters[0] = healthyAdapter();
  FsaHandle h = openForRefresh();
  m.os().clearLog();
  auto info = std::make_unique<FSA_GENERAL_INFO2>();
  FsaGetGeneralInformation2(h, info.get(), 0);
  EXPECT_EQ(m.os().log, (std::vector<std::string>{"FIB 706"}));
  EXPECT_EQ(info->backupUnitFlags, 0);
  EXPECT_EQ(info->fairnessValid, 0u);
  EXPECT_EQ(info->customDefaultsSetting, -1);
  EXPECT_EQ(info->smartPollSetting, -1);
  FsaCloseAdapter(h);
}

}  // namespace
