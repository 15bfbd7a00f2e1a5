#include "velkor/cli/commands/CatalogueCommand.h"

#include <strings.h>

#include <cstdio>
#include <stdexcept>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/Commands.h"

namespace velkor::cli {

CatalogueCommand::CatalogueCommand(const char* keyword) : entry_(findCatalogueEntry(keyword)) {
  if (entry_ == nullptr) throw std::logic_error("no catalogue entry for a command keyword");
}

int CatalogueCommand::hasName(const char* word) {
  return word != nullptr && strcasecmp(word, entry_->keyword) == 0 ? 1 : 0;
}

void CatalogueCommand::menuEntry() { std::fputs(menuLine(*entry_).c_str(), stdout); }

std::string CatalogueCommand::helpText() const {
  std::unique_ptr<ControllerFacts> f = facts();
  UsageContext context;
  context.controllerType = controllerType;
  context.controllerMode = controllerMode;
  context.swRaid = isControllerSWRAID;
  context.adapter = adapterNumber_ >= 0 ? adapterNumber_ : -1;
  context.facts = f.get();
  return entry_->usage(context);
}

void CatalogueCommand::displayHelp() { std::fputs(helpText().c_str(), stdout); }

int CatalogueCommand::isHidden() {
  std::unique_ptr<ControllerFacts> f = facts();
  HideInput in;
  in.facts = f.get();
  in.adapter = adapterNumber_ >= 0 ? adapterNumber_ : -1;
  return entry_->hidden(in) ? 1 : 0;
}

int CatalogueCommand::loadArguments(char**, int, KestlibPlugin*) { return 0; }

int CatalogueCommand::execute(KestlibPlugin*) {
  if (ORYX_DEBUG) std::fprintf(stderr, "%s: EXECUTING\n", entry_->keyword);
  returnCodes = Ret(Ret::kNotSupported);
  return kResultLibraryFailure;
}

std::vector<std::unique_ptr<OryxFunction>> makeCommands() {
  std::vector<std::unique_ptr<OryxFunction>> commands;
  commands.push_back(std::make_unique<AtaPassword>());
  commands.push_back(std::make_unique<Backup>());
  commands.push_back(std::make_unique<BackupUnit>());
  commands.push_back(std::make_unique<BootDevice>());
  commands.push_back(std::make_unique<BuFlashUpdate>());
  commands.push_back(std::make_unique<ClearNvsRam>());
  commands.push_back(std::make_unique<DataScrub>());
  commands.push_back(std::make_unique<Copyback>());
  commands.push_back(std::make_unique<Cpld>());
  commands.push_back(std::make_unique<Create>());
  commands.push_back(std::make_unique<Delete>());
  commands.push_back(std::make_unique<ErrorTunable>());
  commands.push_back(std::make_unique<ExpanderList>());
  commands.push_back(std::make_unique<ExpanderUpgrade>());
  commands.push_back(std::make_unique<FailOver>());
  commands.push_back(std::make_unique<Fairness>());
  commands.push_back(std::make_unique<GetConfig>());
  commands.push_back(std::make_unique<GetException>());
  commands.push_back(std::make_unique<GetLogs>());
  commands.push_back(std::make_unique<GetObsiConfig>());
  commands.push_back(std::make_unique<GetPerform>());
  commands.push_back(std::make_unique<GetSmartStats>());
  commands.push_back(std::make_unique<GetStatus>());
  commands.push_back(std::make_unique<GetVersions>());
  commands.push_back(std::make_unique<GetXML>());
  commands.push_back(std::make_unique<GetConfigJSON>());
  commands.push_back(std::make_unique<Identify>());
  commands.push_back(std::make_unique<ImageUpdate>());
  commands.push_back(std::make_unique<QuickstowWrite>());
  commands.push_back(std::make_unique<MfgUpdate>());
  commands.push_back(std::make_unique<List>());
  commands.push_back(std::make_unique<Sealvault>());
  commands.push_back(std::make_unique<SealvaultAccounts>());
  commands.push_back(std::make_unique<SealvaultKey>());
  commands.push_back(std::make_unique<Modify>());
  commands.push_back(std::make_unique<Passthrough>());
  commands.push_back(std::make_unique<PhyErrorLog>());
  commands.push_back(std::make_unique<PlayConfig>());
  commands.push_back(std::make_unique<PreserveCache>());
  commands.push_back(std::make_unique<Requery>());
  commands.push_back(std::make_unique<Rescan>());
  commands.push_back(std::make_unique<Reset>());
  commands.push_back(std::make_unique<ResetStatisticsCounters>());
  commands.push_back(std::make_unique<Restore>());
  commands.push_back(std::make_unique<RomUpdate>());
  commands.push_back(std::make_unique<SaveConfig>());
  commands.push_back(std::make_unique<SaveSupportArchive>());
  commands.push_back(std::make_unique<Seeprom>());
  commands.push_back(std::make_unique<SetAlarm>());
  commands.push_back(std::make_unique<SetArrayParam>());
  commands.push_back(std::make_unique<SetBiosParams>());
  commands.push_back(std::make_unique<SetBoot>());
  commands.push_back(std::make_unique<SetCache>());
  commands.push_back(std::make_unique<SetConfig>());
  commands.push_back(std::make_unique<SetConnectorMode>());
  commands.push_back(std::make_unique<SetFunctionalMode>());
  commands.push_back(std::make_unique<SetControllerParam>());
  commands.push_back(std::make_unique<SetCustomMode>());
  commands.push_back(std::make_unique<SetLogicalDeviceParam>());
  commands.push_back(std::make_unique<SetQuickstow>());
  commands.push_back(std::make_unique<SetMonitorLogSeverity>());
  commands.push_back(std::make_unique<SetName>());
  commands.push_back(std::make_unique<SetNCQ>());
  commands.push_back(std::make_unique<SetObsiConfig>());
  commands.push_back(std::make_unique<SetPerform>());
  commands.push_back(std::make_unique<SetPhy>());
  commands.push_back(std::make_unique<SetPower>());
  commands.push_back(std::make_unique<SetPriority>());
  commands.push_back(std::make_unique<SetState>());
  commands.push_back(std::make_unique<SetStatisticDataCollection>());
  commands.push_back(std::make_unique<SlotConfig>());
  commands.push_back(std::make_unique<SmartStats>());
  commands.push_back(std::make_unique<Smp>());
  commands.push_back(std::make_unique<SplitMirror>());
  commands.push_back(std::make_unique<Task>());
  commands.push_back(std::make_unique<SaveCustomDefaults>());
  commands.push_back(std::make_unique<UART>());
  commands.push_back(std::make_unique<Uninit>());
  commands.push_back(std::make_unique<VerifyWrite>());
  return commands;
}

}  // namespace velkor::cli
