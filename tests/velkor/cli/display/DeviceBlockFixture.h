// Small configuration trees for the device, logical-drive and Quickstow
// block tests: a controller whose stored properties a test can set, drives
// and volumes with the back end's class names, and a way to catch what a
// printer writes.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/support/Progress.h"

namespace velkor::cli::fixture {

// Runs the printer with the display stream pointed at a string.
inline std::string captureDisplay(const std::function<void()>& print) {
  StringDisplayStream out;
  CONFIGOUT = &out;
  print();
  CONFIGOUT = standardOutputStream();
  return out.text();
}

class Controller : public Adapter {
 public:
  explicit Controller(bool vantle, bool velk = false) : velk_(velk) {
    setFeatures(std::make_unique<AdapterFeatures>());
    setFeature(featVantleArrayController, vantle ? 1 : 0);
    getAddr2().setAdapterID(0);
    functionalMode_ = static_cast<EnumFunctionalMode>(0);
  }
  ~Controller() override { deleteAllChildren(); }
  bool isInstanceOf(const char* n) const override {
    return (velk_ && std::strcmp(n, "VelkAdapter") == 0) || Adapter::isInstanceOf(n);
  }
  void mode(int m) { functionalMode_ = static_cast<EnumFunctionalMode>(m); }
  void smartPoll(int setting) { smartPollSetting_ = static_cast<EnumSmartPollSetting>(setting); }
  void sataNcq(bool on) { sataNCQSupported_ = on; }
  void cryptoOfficer(bool on) { encryptionCryptoOfficerPasswordConfigured_ = on; }
  void reservedAtStart(int blocks) { reservedInBeginning_ = blocks; }
  void limits(int topLevel, int simpleVolumes) {
    maxTopLevelLogicalDrives_ = topLevel;
    maxSimpleVolumes_ = simpleVolumes;
  }
  void quickstowDirty(bool on) { quickstowDirty_ = on; }
  void quickstowBackgroundCheck(bool on) { quickstowBgCheckEnabled_ = on; }

 private:
  bool velk_;
};

class Drive : public HardDrive {
 public:
  Drive(Adapter* adapter, Channel* channel, unsigned long device, int state,
        unsigned long long blocks = 2097152)
      : HardDrive(adapter, channel, device, blocks, static_cast<EnumPhysicalDeviceState>(state),
                  "VENDOR", "MODEL-1", "SN-1", "FW1", false, static_cast<EnumHardDriveCacheMode>(0),
                  true, false, false, "", false) {
    blockSize_ = 512;
    setInterfaceType(static_cast<EnumChannelType>(4));
    unsupportedReason_ = "Not Applicable";
  }
  uint64_t getPfaWarn() override { return pfaWarnings; }
  void speeds(uint32_t programmed, uint32_t negotiated) {
    enumProgrammedMaxSpeed_ = programmed;
    enumNegotiatedSpeed_ = negotiated;
  }
  void wwnWords(uint64_t first, uint64_t second) {
    wwn0_ = first;
    wwn1_ = second;
  }
  void sataPort(int32_t port) { sataPort_ = port; }
  void unsupportedReason(uint64_t reason) { unsupportedDeviceReason_ = reason; }
  void controllerPhys(std::vector<uint32_t> ids) { controllerPhyIds_ = std::move(ids); }
  uint64_t pfaWarnings = 0;
};

// A volume with the class names of either back end, whose controller
// answers (task list, single task, dirty-data query) the test scripts.
class Volume : public BasicLogicalDrive {
 public:
  Volume(Adapter* adapter, unsigned long number, int level, bool velk)
      : BasicLogicalDrive(adapter, nullptr, number, LD_OPTIMAL, static_cast<EnumRaidLevel>(level),
                          4194304, 0, false, static_cast<EnumLogicalDriveCacheMode>(0), false,
                          false),
        velk_(velk) {
    blockSize_ = 512;
  }
  bool isInstanceOf(const char* n) const override {
    if (std::strcmp(n, velk_ ? "VelkBasicLogicalDrive" : "OrlikBasicLogicalDrive") == 0) {
      return true;
    }
    return BasicLogicalDrive::isInstanceOf(n);
  }
  Ret getProgress(ProgressCollection& progress) override {
    ++taskQueries;
    for (const Progress& p : tasks) progress.add(p);
    return taskAnswer;
  }
  Ret getProgress(Progress& progress) override {
    ++taskQueries;
    if (!tasks.empty()) progress = tasks.front();
    return taskAnswer;
  }
  Ret isQuickstowHasDirtyData() override {
    Ret r(-5);
    r.apiReturnCode = dirtyAnswer;
    return r;
  }
  int getInterfaceType() const override { return interfaceType; }

  std::vector<Progress> tasks;
  Ret taskAnswer{0};
  int taskQueries = 0;
  int dirtyAnswer = 0;
  int interfaceType = 3;

 private:
  bool velk_;
};

inline Progress task(int type, int status, int percent, uint64_t detail = 0x7FFFFFFF) {
  Progress p;
  p.setType(static_cast<EnumTaskType>(type));
  p.setStatus(static_cast<EnumTaskState>(status));
  p.setPercent(static_cast<uint64_t>(percent));
  p.setDetailedStatus(detail);
  return p;
}

}  // namespace velkor::cli::fixture
