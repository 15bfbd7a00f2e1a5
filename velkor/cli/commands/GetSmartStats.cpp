// GETSMARTSTATS: the controller's SMART statistics of its SATA and SAS
// drives, one query each.
#include <cstdio>
#include <vector>

#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/SmartStatsCommand.h"
#include "velkor/cli/display/XmlTablePrinter.h"
#include "velkor/model/Adapter.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

constexpr unsigned long kSmartBufferSize = 0x300000;  // 3 MiB

}  // namespace

int GetSmartStats::loadArguments(char** words, int count, KestlibPlugin* lib) {
  tabular_ = false;
  forceSpinUp_ = false;
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  if (findController(lib, index) == nullptr) return 6;
  adapterNumber_ = index;
  for (int i = 3; i < count; ++i) {
    if (wordIs(words[i], "TABULAR")) {
      tabular_ = true;
    } else if (wordIs(words[i], "FORCESPINUP")) {
      forceSpinUp_ = true;
    } else {
      return 3;
    }
  }
  traceArgumentsValid("GETSMARTSTATS");
  return 0;
}

int GetSmartStats::execute(KestlibPlugin* lib) {
  traceExecuting("GETSMARTSTATS");
  if (lib == nullptr || lib->getCurrentSystem() == nullptr) return 1;
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return 6;
  if (!forceSpinUp_ && adapter->getFeature(featSmartPoll) == 1) {
    const int setting = static_cast<int>(adapter->getSmartPollSetting());
    if (setting == 3 || setting == 2) {
      std::printf(
          "\nTo read SMART statistics from Raw drives when SMART poll is disabled\nuse "
          "'forcespinup' command line option.\n");
    }
  }
  const Addr addr(static_cast<uint64_t>(adapterNumber_));
  std::vector<char> buffer(kSmartBufferSize, '\0');
  auto show = [&]() {
    buffer.back() = '\0';
    if (tabular_) {
      printXML(buffer.data(), nullptr);
    } else {
      std::printf("%s\n", buffer.data());
    }
  };

  std::printf("\nSMART STATS FOR SATA:\n---------------------\n\n");
  unsigned long size = kSmartBufferSize;
  const Ret sata = lib->getSmartStats(addr, buffer.data(), size, forceSpinUp_);
  returnCodes = sata;
  show();

  std::printf("\nSMART STATS FOR SAS:\n--------------------\n\n");
  std::fill(buffer.begin(), buffer.end(), '\0');
  size = kSmartBufferSize;
  const Ret sas = lib->getSASSmartStats(addr, buffer.data(), size, forceSpinUp_);
  returnCodes = sas;
  show();
  // The first failure is the one reported: a SAS query that worked (or
  // failed later) never hides a failing SATA query.
  if (sata.GetReturnCode() != 0) returnCodes = sata;
  return kResultLibraryFailure;
}

}  // namespace velkor::cli
