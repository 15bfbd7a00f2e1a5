// The processor behind the system show, which names no controller: "show"
// (one overview row per controller), "show all" (the same with the drives
// that need attention), "show ctrlcount" and "show file=<filepath>".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tolmar/cli/CpController.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/infra/Json.h"

namespace tolmar {

class PhysicalDevice;

class ShowSystemCp : public MWCliRootCp {
 public:
  explicit ShowSystemCp(uint16_t kindCode) : MWCliRootCp(kindCode) {}
  ~ShowSystemCp() override;

  // A processor for the plain controller kind (0); null for any other kind.
  static std::unique_ptr<CommandProcessor> create(uint16_t kindCode);
  static std::vector<uint16_t> getCmdIds();

  int32_t process(CpController* controller, CmdObject* command) override;

  // The members every status of the command starts with.
  static void getHeadline(json::Object& status);
  void PrintCtrlCount(uint8_t count);
  void ShowSystemSummary(uint8_t count);
  void ShwSystemOverview(uint8_t count);
  // "Number of Controllers", host name, operating system and the library
  // versions; the host queries' result.
  int32_t GetBasicSystemInfo(uint8_t count, json::Object& out);
  int32_t getDVITVersion(std::string* out);
  int32_t getDVIR3Version(std::string* out);

  // Overview rows: one RAID row when the one-shot flag is set, else one HBA
  // row for library types 15 and 16. 0 or the failing query's code (the row
  // is then left out).
  int32_t GetBasicCtrlInfo(uint32_t ctrlType, CpController* controller, json::Array& rows);
  int32_t GetCtrlInfo(CpController* controller, json::Object& row);
  int32_t GetITCtrlInfo(uint32_t libType, CpController* controller, json::Object& row);
  int32_t getITPciInfo(uint32_t libType, uint32_t libCtrlId, uint8_t* buffer);
  // Need-attention drives of every RAID controller, one member per controller.
  int32_t GetNAPdInfo(json::Object& out);
  int32_t getNAPdList(CpController* controller, json::Array& rows);
  static int comparePdByEnclSlot(const void* left, const void* right);
  static std::string getOverviewLegend();

  // Set just before a RAID row is asked for; cleared by GetBasicCtrlInfo.
  static bool IStarsk;

  // The chip name of an HBA by PCI device id (the number of PHYs tells two
  // chips of one id apart); "UNKNOWN" outside the table.
  static std::string chipName(uint16_t deviceId, uint8_t phyCount);
  // The legend under the drive rows of the need-attention table.
  static std::string driveLegend();

 private:
  std::vector<std::unique_ptr<CpController>> controllers_;
  PhysicalDevice* lastNeedAttention_ = nullptr;
};

}  // namespace tolmar
