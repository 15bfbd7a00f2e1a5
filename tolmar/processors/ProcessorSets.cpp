#include "tolmar/processors/ProcessorSets.h"

#include "tolmar/cli/HelpCp.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/processors/ctrlshow/SwCtAlCp.h"
#include "tolmar/processors/ctrlshow/SwCtPrCp.h"
#include "tolmar/processors/system/ShowSystemCp.h"

namespace tolmar {

namespace {

const std::vector<uint16_t> kRaid = {7};
const std::vector<uint16_t> kHba = {15, 16};
const std::vector<uint16_t> kIt = {15};
const std::vector<uint16_t> kNone = {0};
const std::vector<uint16_t> kAny = {};

ProcessorEntry root() {
  return {"MWCliRootCp", true, MWCliRootCp::getCpidList(), kNone, &MWCliRootCp::create};
}

ProcessorEntry systemShow() {
  return {"ShowSystemCp", false, ShowSystemCp::getCmdIds(), kNone, &ShowSystemCp::create};
}

ProcessorEntry help() { return {"HelpCp", false, {1}, kAny, &HelpCp::create}; }

// Classes that are not built yet stay unregistered: their commands are
// answered "Un-supported command".
ProcessorEntry pending(const char* name, std::vector<uint16_t> ids, std::vector<uint16_t> kinds) {
  return {name, false, std::move(ids), std::move(kinds), nullptr};
}

void registerEntries(const std::vector<ProcessorEntry>& set) {
  for (const ProcessorEntry& entry : set) {
    if (entry.factory == nullptr) continue;
    for (uint16_t id : entry.ids) {
      if (entry.root) {
        CpRegistry::getInstance().add(id, entry.factory);
      } else {
        CpSubRegistry::getInstance().add(id, entry.factory);
      }
    }
  }
}

}  // namespace

const std::vector<ProcessorEntry>& raidProcessorSet() {
  static const std::vector<ProcessorEntry> set = {
      pending("SwEvtCp", {7}, kRaid),
      pending("CtFlshCp", {105}, kRaid),
      pending("DrvOrEncFWDwnldCp", {45}, kRaid),
      pending("NvmeErrorHandlerCp", {103}, kRaid),
      root(),
      {"SwCtPrCp", false, SwCtPrCp::getCmdIds(), kRaid, &SwCtPrCp::create},
      pending("StCtPrCp", {27}, kRaid),
      pending("ResCtrP", {6}, kRaid),
      pending("StopCtrP", {8}, kRaid),
      pending("StrtCtrP", {10}, kRaid),
      pending("SusCtrP", {9}, kAny),
      pending("ScrtyCp", {43}, kRaid),
      {"SwCtAlCp", false, SwCtAlCp::getCmdIds(), kRaid, &SwCtAlCp::create},
      pending("SwAliLogCp", {91}, kRaid),
      pending("StBbuCp", {30}, kRaid),
      pending("SwBbuCp", {29}, kRaid),
      systemShow(),
      pending("ShowVdInfoCp", {26}, kRaid),
      pending("ShowDriveCp", {15}, kRaid),
      pending("AddHSPCp", {16}, kRaid),
      pending("DeleteHSPCp", {17}, kRaid),
      pending("StartDrvOps", {19}, kRaid),
      pending("StopDrvOps", {20}, kRaid),
      pending("PauseDrvOps", {21}, kRaid),
      pending("ResumeDrvOps", {24}, kRaid),
      pending("ShowDrvOpStatus", {18}, kRaid),
      pending("CpDelVD", {4}, kRaid),
      pending("CpShowFreeSpc", {5}, kRaid),
      pending("CpShowDgrp", {3}, kRaid),
      pending("AddVDCp", {2}, kRaid),
      pending("ForeignCp", {32}, kRaid),
      help(),
      pending("SetDrvStateCp", {33}, kRaid),
      pending("InsertDrvCp", {34}, kRaid),
      pending("SetVdPropCp", {35}, kRaid),
      pending("StartVdOpCp", {37}, kRaid),
      pending("StopVdOpCp", {38}, kRaid),
      pending("SuspendVdOpCp", {39}, kRaid),
      pending("ResumeVdOpCp", {40}, kRaid),
      pending("ExpandVdCp", {44}, kRaid),
      pending("CtPhyCp", {110}, kRaid),
      pending("CtLaneCp", {111}, kRaid),
      pending("PreservedCacheCp", {46}, kRaid),
      pending("ShowEncInfoCp", {25}, kRaid),
      pending("ShwMcCp", {98}, kAny),
      pending("FlushCacheCp", {48}, kRaid),
      pending("FlashEraseCp", {49}, kRaid),
      pending("DownGradeCp", {53}, kRaid),
      pending("RestartCp", {50}, kRaid),
      pending("SetDgCp", {36}, kRaid),
      pending("CtModeMuxCp", {23}, kRaid),
      pending("ShutDownCp", {55}, kRaid),
      pending("SetFacDefaultsCp", {60}, kRaid),
      pending("BbmtCp", {69}, kRaid),
      pending("TrmLgCP", {41}, kRaid),
      pending("MirrorCp", {72}, kRaid),
      pending("SetGetConfigCp", {92}, kRaid),
      pending("CtProfileCp", {90}, kRaid),
      pending("ShowEpdInfoCp", {78}, kRaid),
      pending("SetPersonalityCp", {77}, kRaid),
      pending("StartDiagCp", {56}, kRaid),
      pending("ResetDrvPhyErrorCcounters", {51}, kRaid),
      pending("CtGGFlashCp", {73}, kRaid),
      pending("DeqLgCp", {42}, kRaid),
      pending("StatdumpCp", {112}, kRaid),
      pending("SystemGetCp", {95}, kNone),
      pending("GetVPDCp", {84}, kRaid),
      pending("DpmStatCp", {102}, kRaid),
      pending("SetShowOobCp", {94}, {7, 15, 16}),
      pending("SpdmSecurityCp", {114}, {7, 15}),
  };
  return set;
}

const std::vector<ProcessorEntry>& itProcessorSet() {
  static const std::vector<ProcessorEntry> set = {
      systemShow(),
      root(),
      pending("ITCtFlshCp", {105}, kHba),
      pending("ITSwCtPrCp", {12}, kHba),
      pending("ITStCtPrCp", {27}, kHba),
      pending("ITRestartCp", {50}, kHba),
      pending("ITSwCtAlCp", {47}, kHba),
      pending("ITStopDrCp", {20}, kHba),
      pending("ITStVpdCp", {86, 89}, kHba),
      pending("ITtestCp", {81}, kHba),
      pending("ITShwEncCp", {25}, kHba),
      pending("ITShwDrvCp", {15}, kHba),
      pending("ITGetImageCp", {74}, kHba),
      pending("ITDrlocateCp", {19, 20}, kHba),
      pending("ITCtPhyCp", {110}, kHba),
      pending("ITCtLaneCp", {111}, kIt),
      pending("ITStBootDevCp", {33}, kHba),
      pending("ITEraseCp", {76}, kIt),
      pending("ITDrEnFwCp", {45}, kHba),
      pending("ITStEncCp", {104}, kHba),
      help(),
      pending("SetShowOobCp", {94}, {7, 15, 16}),
      pending("SpdmSecurityCp", {114}, {7, 15}),
      pending("ITSwEvtCp", {7}, kIt),
      pending("SystemGetCp", {95}, kNone),
      pending("ITDiagBuf", {115}, kHba),
  };
  return set;
}

void registerRaidSet() {
  static bool pendingRegistration = true;
  if (!pendingRegistration) return;
  pendingRegistration = false;
  registerEntries(raidProcessorSet());
}

void registerItSet() {
  static bool pendingRegistration = true;
  if (!pendingRegistration) return;
  pendingRegistration = false;
  registerEntries(itProcessorSet());
}

void installProcessorSets() {
  processorSets().registerRaid = &registerRaidSet;
  processorSets().registerIt = &registerItSet;
}

}  // namespace tolmar
