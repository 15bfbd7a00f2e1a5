// A small configuration tree for the information commands: one controller
// with a SAS channel of three drives and three logical drives, a library
// whose current tree it is, and a way to run a command line and catch what
// it prints.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/cli/display/DeviceBlockFixture.h"
#include "velkor/cli/base/OryxFunction.h"
#include "velkor/model/Channel.h"
#include "velkor/model/System.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli::infotest {

using fixture::Controller;
using fixture::Drive;
using fixture::Volume;

// A controller whose identity the test sets.
class InfoController : public Controller {
 public:
  explicit InfoController(bool vantle, bool velk = true) : Controller(vantle, velk) {
    std::snprintf(deviceVendor_, sizeof deviceVendor_, "%s", "Acme");
    std::snprintf(deviceName_, sizeof deviceName_, "%s", "KR-8i");
    std::snprintf(serialNumString_, sizeof serialNumString_, "%s", "ab12cd34");
    std::snprintf(controllerWWN_, sizeof controllerWWN_, "%s", "50000d1e0012ab00");
    std::snprintf(firmwareVersion_, sizeof firmwareVersion_, "%s", "7.4-0");
    std::snprintf(biosVersion_, sizeof biosVersion_, "%s", "7.4-1");
    std::snprintf(deviceDriverVersion_, sizeof deviceDriverVersion_, "%s", "1.2-3");
    std::snprintf(firmwareBootVersion_, sizeof firmwareBootVersion_, "%s", "7.4-2");
    fwBuildNum_ = 20885;
    biosBuildNum_ = 20886;
    driverBuildNum_ = 30001;
    fwBootBuildNum_ = 20887;
    physicalSlot_ = 4;
    mode(4);
    limits(64, 32);
  }
  void status(int s) { setAdapterStatus(static_cast<EnumControllerStatus>(s)); }
  void cpld(int load, int flash) {
    setFeature(featCpldUpdate, 1);
    cpldLoadVersion_ = load;
    cpldFlashVersion_ = flash;
  }
  void seeprom(int load, int flash) {
    setFeature(featSeepromVersion, 1);
    seepromLoadVersion_ = load;
    seepromFlashVersion_ = flash;
  }
  void backupUnit(int fuel, int unit, int storage, int temperature, int threshold) {
    setFeature(featSuperCapManager, 1);
    buFuelStatus_ = fuel;
    buStatus_ = unit;
    buStorageStatus_ = storage;
    buFuelPresentTemperature_ = temperature;
    buFuelTemperatureThreshold_ = threshold;
  }
  void temperatures(long current, long high) {
    hSTemperature_ = current;
    hSThresholdHi_ = high;
  }
  void serial(const char* text) {
    std::snprintf(serialNumString_, sizeof serialNumString_, "%s", text);
  }
  void wwn(const char* text) { std::snprintf(controllerWWN_, sizeof controllerWWN_, "%s", text); }

  // The SMART statistics documents and results the controller answers.
  Ret getSmartStats(char* text, unsigned long& size, bool force) override {
    return answer(sataStats, sataAnswer, text, size, force);
  }
  Ret getSASSmartStats(char* text, unsigned long& size, bool force) override {
    return answer(sasStats, sasAnswer, text, size, force);
  }
  std::string sataStats = "<SATA/>";
  std::string sasStats = "<SAS/>";
  Ret sataAnswer{0};
  Ret sasAnswer{0};
  std::vector<bool> forced;

 private:
  Ret answer(const std::string& doc, const Ret& result, char* text, unsigned long& size,
             bool force) {
    forced.push_back(force);
    if (doc.size() + 1 > size) return Ret(Ret::kOutputOverflow);
    std::memcpy(text, doc.c_str(), doc.size() + 1);
    size = doc.size();
    return result;
  }
};

// A logical drive with a name, and Quickstow when asked.
class NamedVolume : public Volume {
 public:
  NamedVolume(Adapter* adapter, unsigned long number, int level, const char* name,
              bool quickstow = false)
      : Volume(adapter, number, level, true) {
    name_ = name;
    isQuickstow_ = quickstow;
  }
  void state(int s, int sub = 0x7FFFFFFF) {
    state_ = static_cast<EnumLogicalDeviceState>(s);
    setSubState(static_cast<EnumLogicalDeviceSubState>(sub));
  }
};

class SpareDrive : public Drive {
 public:
  SpareDrive(Adapter* adapter, Channel* channel, unsigned long device, int spareType,
             std::vector<int32_t> pool)
      : Drive(adapter, channel, device, 4) {
    setSpareTypeProperty(static_cast<EnumSpareType>(spareType));
    setSpareList(std::move(pool));
  }
};

class InfoSystem : public System {
 public:
  using Build = std::function<void(InfoSystem&, Ret&)>;
  explicit InfoSystem(Build build = nullptr) : System(KESTLIB_TYPE_VELK), build_(std::move(build)) {}
  ~InfoSystem() override { deleteAllChildren(); }
  void buildChildren(Kestlib*, Ret& ret, EnumGetSystemConfigType) override {
    if (build_) build_(*this, ret);
  }
  int getControllerCount(Kestlib*, Ret&, bool) override {
    int n = 0;
    for (RaidObject* o : childList()) n += o->isInstanceOf("Adapter") ? 1 : 0;
    return n;
  }

 private:
  Build build_;
};

// The library of a test: its current tree is the one the test builds; a
// fresh discovery builds the same tree again (or fails as the test says).
class InfoLibrary : public KestlibPlugin {
 public:
  explicit InfoLibrary(InfoSystem::Build build) : KestlibPlugin(KESTLIB_TYPE_VELK), build_(build) {
    auto* system = new InfoSystem(build_);
    Ret ret(0);
    system->buildChildren(this, ret, static_cast<EnumGetSystemConfigType>(5));
    setCurrentSystem(system);
  }
  // Null when the test wants a discovery that cannot even start.
  System* newSystem() override { return discoveryFails ? nullptr : new InfoSystem(build_); }
  Adapter* controller() const { return getAdapter(0); }

  bool discoveryFails = false;

 private:
  InfoSystem::Build build_;
};

// The standard tree: controller 1 with drives 0,0 (online), 0,1 (global
// spare) and 0,2 (ready); logical drives 0 (RAID 5, "Data"), 1 (RAID 1,
// "Logs") and 2 (the Quickstow drive, RAID 1).
inline void buildStandard(InfoSystem& system, bool vantle, bool velk = true) {
  auto* adapter = new InfoController(vantle, velk);
  system.addChild(adapter);
  auto* channel = new SASChannel(adapter, 0, static_cast<EnumSpeed>(12));
  adapter->addChild(channel);
  channel->addChild(new Drive(adapter, channel, 0, 1));
  channel->addChild(new SpareDrive(adapter, channel, 1, 1, {0}));
  channel->addChild(new Drive(adapter, channel, 2, 0));
  adapter->addChild(new NamedVolume(adapter, 0, 5, "Data"));
  adapter->addChild(new NamedVolume(adapter, 1, 1, "Logs"));
  adapter->addChild(new NamedVolume(adapter, 2, 1, "QS", true));
}

struct RunResult {
  int load = -1;
  int result = -1;  // the execute result, -1 when it did not run
  std::string out;
};

// Runs "velkor <words...>" through the command's two steps.
inline RunResult runCommand(OryxFunction& command, KestlibPlugin& lib,
                            std::vector<std::string> words) {
  words.insert(words.begin(), {"velkor", "CMD"});
  std::vector<std::vector<char>> storage;
  std::vector<char*> argv;
  for (const std::string& w : words) {
    storage.emplace_back(w.begin(), w.end());
    storage.back().push_back('\0');
  }
  for (auto& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  RunResult r;
  command.setKestlibObject(&lib);
  ::testing::internal::CaptureStdout();
  r.load = command.loadArguments(argv.data(), static_cast<int>(words.size()), &lib);
  if (r.load == 0) r.result = command.execute(&lib);
  r.out = ::testing::internal::GetCapturedStdout();
  return r;
}

}  // namespace velkor::cli::infotest
