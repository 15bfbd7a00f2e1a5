#include "velkor/cli/display/CacheSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/Golden.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"

namespace velkor::cli {
namespace {

class CacheController : public Adapter {
 public:
  explicit CacheController(bool vantle) {
    setFeatures(std::make_unique<AdapterFeatures>());
    setFeature(featVantleArrayController, vantle ? 1 : 0);
  }
  void name(const char* n) { extendedControllerName_ = n; }
  void cache(int status, const char* state, int bypass) {
    setFeature(featCacheSupport, 1);
    setCacheStatus(static_cast<EnumCacheStatus>(status));
    cacheState_ = state;
    writeCacheBypassThreshold_ = static_cast<decltype(writeCacheBypassThreshold_)>(bypass);
  }
  void mode(int m) { functionalMode_ = static_cast<EnumFunctionalMode>(m); }
  void pool(unsigned long long blocks) {
    quickstowReadCachePoolSizeSupported_ = true;
    quickstowReadCachePoolSize_ = static_cast<decltype(quickstowReadCachePoolSize_)>(blocks);
  }
  void fairness(int mode, uint32_t params, bool feature) {
    fairnessMode_ = static_cast<decltype(fairnessMode_)>(mode);
    fairnessParameterDetails_ = static_cast<decltype(fairnessParameterDetails_)>(params);
    setFeature(featFairnessParamSupport, feature ? 1 : 0);
  }
};

template <typename F>
std::string captureCache(F print) {
  StringDisplayStream s;
  CONFIGOUT = &s;
  print();
  CONFIGOUT = standardOutputStream();
  return s.text();
}

TEST(CacheSection, ControllerCache) {
  CacheController a(true);
  a.cache(3, "Temporarily disabled", 64);
  std::string text = captureCache([&] { printAdapterCacheProperties(&a); });
  EXPECT_NE(text.find("Cache State Details"), std::string::npos);
  EXPECT_NE(text.find(": 1024 KB\n"), std::string::npos);
  CacheController quiet(true);
  quiet.cache(1, "Not Applicable", 0);
  quiet.name("Ctrl BRUND 16i");
  std::string named = captureCache([&] { printAdapterCacheProperties(&quiet); });
  EXPECT_EQ(named.find("Cache Properties"), std::string::npos);
  EXPECT_EQ(named.find("Cache State"), std::string::npos);
  EXPECT_NE(named.find("Cache Serial Number"), std::string::npos);
  EXPECT_GOLDEN(text + "====\n" + named, "velkor/display/cache_properties.txt");
}

TEST(CacheSection, QuickstowPool) {
  resetGlobals();
  CacheController a(false);
  a.setFeature(featQuickstowSupport, 1);
  a.setFeature(featQuickstowWriteCacheSupport, 1);
  a.setFeature(featQuickstowRWFactor, 1);
  a.pool(2097152);
  std::string text = captureCache([&] { printAdapterQuickstowProperties(&a); });
  EXPECT_NE(text.find(": 1.000 GB\n"), std::string::npos);
  EXPECT_NE(text.find("Quickstow Dirty Page Threshold"), std::string::npos);
  EXPECT_EQ(text.find("flush and fetch"), std::string::npos);
  a.mode(4);
  std::string volume = captureCache([&] { printAdapterQuickstowProperties(&a); });
  EXPECT_EQ(volume.find(": 0\n"), std::string::npos) << "every row reads Not Applicable";
  EXPECT_NE(volume.find("Quickstow Read Cache Pool Size             : Not Applicable"),
            std::string::npos);
  controllerMode = 3;
  EXPECT_EQ(captureCache([&] { printAdapterQuickstowProperties(&a); }), "");
  resetGlobals();
  CacheController v(true);
  v.setFeature(featVantleCacheSupport, 1);
  v.setFeature(featHBAMode, 1);
  v.mode(2);
  EXPECT_EQ(captureCache([&] { printAdapterQuickstowProperties(&v); }), "");
}

TEST(CacheSection, Fairness) {
  CacheController a(true);
  a.fairness(2, 0x04030201, true);
  std::string text = captureCache([&] { displayFairnessParameters(&a); });
  std::string six(6, ' ');
  EXPECT_NE(text.find(six + "IOREAD256KTO512K" + std::string(24, ' ') + ": 1\n" + six +
                      "IOWRITE256KTO512K" + std::string(23, ' ') + ": 2\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(": 4\n"), std::string::npos);
  a.fairness(2, 0x04030201, false);
  EXPECT_EQ(captureCache([&] { displayFairnessParameters(&a); }),
            "\n   Fairness Mode" + std::string(30, ' ') + ": Enabled (Default)\n\n");
  a.fairness(1, 0, true);
  EXPECT_EQ(captureCache([&] { displayFairnessParameters(&a); }),
            "\n   Fairness Mode" + std::string(30, ' ') + ": Disabled\n");
}

}  // namespace
}  // namespace velkor::cli
