// The processor behind "/cx show" on RAID controllers: the controller
// summary, or one row per property keyword.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/infra/Json.h"

namespace tolmar {

class Adapter;
class KeyValueListRef;
class SnapShotVuruZivager;

class SwCtPrCp : public MWCliRootCp {
 public:
  explicit SwCtPrCp(uint16_t kindCode) : MWCliRootCp(kindCode) {}

  // A processor for kind 7 controllers; null for any other kind.
  static std::unique_ptr<CommandProcessor> create(uint16_t kindCode);
  static std::vector<uint16_t> getCmdIds();

  int32_t process(CpController* controller, CmdObject* command) override;

  // The controller status block: "Ctrl", "Status", "ErrCd", "ErrMsg".
  static void crtDtldStatusForCtrl(uint8_t ctrlNum, int32_t status, const std::string& message,
                                   json::Object& row);
  // A property row, or a property failure row when status is non-zero.
  static void crtCtrlPropEntry(uint8_t ctrlNum, int32_t status, const std::string& name,
                               const std::string& text, json::Object& row);

  // Summary tables; each writes its members only when it has rows.
  int32_t getDGInfo(SnapShotVuruZivager* manager);
  int32_t getMissingDrvTable(SnapShotVuruZivager* manager);
  int32_t getVDInfoTable(SnapShotVuruZivager* manager);
  // The drives behind JBOD and emulated-drive volumes, then the drives in
  // firmware state JBOD: both write "JBOD Drives" and "JBOD LIST", so the
  // later table's values win when both have rows.
  int32_t getEPDInfoTable(SnapShotVuruZivager* manager);
  int32_t getJbodInfoTable(SnapShotVuruZivager* manager);
  int32_t getPDInfoTable(SnapShotVuruZivager* manager);
  // The enclosures of the controller, partner enclosures left out.
  int32_t getEncInfoTable(CpController* controller);
  // The battery summary; a controller without a battery is no failure.
  int32_t getBBUInfoTable(CpController* controller);
  // Sorts drive lists: enclosure first, then slot.
  static int comparePdByEnclSlot(const void* left, const void* right);

  // Records a failed summary step: the status-detail array keeps only the
  // latest failure, with the firmware's text for the status or the fallback.
  static void recordStepFailure(uint8_t ctrlNum, int32_t status, const std::string& fallback,
                                json::Array& detailedStatus);

  // Security protocol text from the controller information record, or empty
  // when the record asks for the manufacturing pages.
  static std::string securityProtocolText(const uint8_t* ctrlInfo);

 private:
  struct PropertyRows {
    json::Array shown;
    json::Array failed;
    bool anyFailed = false;
    bool unsupported = false;  // a row of a capability the controller lacks
    // A property row when status is 0, else a failure row.
    void add(uint8_t ctrlNum, int32_t status, const std::string& label, const std::string& text);
  };
  // One row per property word, in the order given.
  int32_t showProperties(Adapter* adapter, const uint8_t* ctrlInfo,
                         const std::vector<uint16_t>& words);
  // The words with steps of their own; false for any other key.
  bool showOwnStepProperty(uint16_t key, Adapter* adapter, const uint8_t* ctrlInfo,
                           PropertyRows& rows, int32_t* status);
  // Property words shown as blocks of several rows; each answers false for a
  // word it does not show.
  bool showPropertyBlockFirstGroups(uint16_t key, Adapter* adapter, const uint8_t* ctrlInfo,
                                    PropertyRows& rows, int32_t* status);
  bool showPropertyBlockLinksAndChecks(uint16_t key, Adapter* adapter, const uint8_t* ctrlInfo,
                                       PropertyRows& rows, int32_t* status);
  int32_t showSummary(SnapShotVuruZivager* manager, const uint8_t* ctrlInfo,
                      CpController* controller, const KeyValueListRef& options);

  bool showLegacyLegend_ = false;
  // The OEM code the run read once at its start; the blocks that word their
  // rows by it take it from here.
  int32_t runOem_ = 0;
};

}  // namespace tolmar
