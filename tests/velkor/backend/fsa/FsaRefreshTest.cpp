// The refresh of a first-family controller: the general information read
// again (cached) into the changeable properties, and a failed read that
// closes the adapter and is reported.
#include <gtest/gtest.h>

#ifdef TESTS_WITH_EMULATOR

#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/fsa/adapter/AdapterFixture.h"
#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/fsa/adapter/AdapterEnum.h"

namespace fsa_refresh_test {

using namespace testsupport;

FSA_STATUS collect(FSA_STATUS code, _tagFSA_ADAPTER_ENUM_INFO* record, void* data) {
  if (code == 1 && record != nullptr) static_cast<std::vector<_tagFSA_ADAPTER_ENUM_INFO>*>(data)->push_back(*record);
  return 1;
}

// A healthy adapter with the out-of-band interface (options 5 bit 5), whose
// settings the general-information read asks for with FIB 916.
ScriptedAdapter obsiAdapter() {
  ScriptedAdapter a = healthyAdapter();
  a.fibReplies[706] = healthySupplement(0, 0, 1u << 5);
  return a;
}

std::unique_ptr<VelkAdapter> build(KelMachine& m, const ScriptedAdapter& a) {
  m.os().adapters[0] = a;
  std::vector<_tagFSA_ADAPTER_ENUM_INFO> records;
  FsaEnumAdaptersA(nullptr, "", &records, collect);
  if (records.size() != 1) return nullptr;
  Ret ret(0);
  auto adapter = FsaAdapterLine::create(records[0], nullptr, 0, nullptr, FsaOpenSettings{}, &ret);
  if (ret.GetReturnCode() != 0) return nullptr;
  return adapter;
}

int fibCount(const KelMachine& m, const std::string& fib) {
  int n = 0;
  for (const std::string& line : const_cast<KelMachine&>(m).os().log)
    if (line.rfind(fib, 0) == 0) ++n;
  return n;
}

TEST(FsaRefresh, ReadsTheCachedGeneralInformation) {
  KelMachine m;
  auto adapter = build(m, obsiAdapter());
  ASSERT_TRUE(adapter);
  m.os().clearLog();
  const Ret ret = adapter->updateAdapterDynamicProperties();
  EXPECT_EQ(ret.GetReturnCode(), 0);
  EXPECT_EQ(ret.GetAPIReturnCode(), 0);
  EXPECT_TRUE(adapter->isOpen());
  EXPECT_EQ(static_cast<int>(adapter->getAdapterStatus()), 0);
  EXPECT_EQ(adapter->getFeature(featOBSISupport), 1);
  // Cached only: neither the adapter information nor its supplement is
  // asked for again.
  EXPECT_EQ(fibCount(m, "FIB 703"), 0);
  EXPECT_EQ(fibCount(m, "FIB 706"), 0);
  EXPECT_EQ(fibCount(m, "FIB 916"), 1);
}

TEST(FsaRefresh, AFailedReadClosesTheAdapterAndIsReported) {
  KelMachine m;
  auto adapter = build(m, obsiAdapter());
  ASSERT_TRUE(adapter);
  EXPECT_EQ(m.os().openNodes(), 1);
  m.os().adapters[0].failingFibs.insert(916);

  const Ret ret = adapter->updateAdapterDynamicProperties();
  EXPECT_EQ(ret.GetReturnCode(), -5);
  EXPECT_EQ(ret.GetAPIReturnCode(), 479);  // the transport's failed ioctl
  EXPECT_FALSE(adapter->isOpen());
  EXPECT_EQ(static_cast<int>(adapter->getAdapterStatus()), 5);  // Inaccessible
  EXPECT_EQ(m.os().openNodes(), 0);
  EXPECT_FALSE(m.lockHeld("kel0"));

  // Without a handle a refresh reads nothing and answers success.
  m.os().clearLog();
  const Ret again = adapter->updateAdapterDynamicProperties();
  EXPECT_EQ(again.GetReturnCode(), 0);
  EXPECT_TRUE(m.os().log.empty());
  EXPECT_EQ(static_cast<int>(adapter->getAdapterStatus()), 5);
}

TEST(FsaRefresh, FirstFamilyControllersGetNoAlerts) {
  KelMachine m;
  auto adapter = build(m, healthyAdapter());
  ASSERT_TRUE(adapter);
  EXPECT_EQ(adapter->getDeviceAlerts().GetReturnCode(), -1);
  EXPECT_TRUE(adapter->isControllerHBAOnly());
  for (RaidObject* c : adapter->childList()) EXPECT_FALSE(c->isInstanceOf("DeviceAlerts"));
}

}  // namespace fsa_refresh_test

#endif  // TESTS_WITH_EMULATOR
