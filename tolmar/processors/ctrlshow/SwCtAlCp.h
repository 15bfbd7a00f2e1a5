// The processor behind "/cx show all" on RAID controllers: every property
// section of the controller, its security sections and the tables of drive
// groups, virtual drives and drives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/infra/Json.h"

namespace tolmar {

class Adapter;
class SnapShotVuruZivager;

class SwCtAlCp : public MWCliRootCp {
 public:
  explicit SwCtAlCp(uint16_t kindCode) : MWCliRootCp(kindCode) {}

  // A processor for kind 7 controllers; null for any other kind.
  static std::unique_ptr<CommandProcessor> create(uint16_t kindCode);
  static std::vector<uint16_t> getCmdIds();

  int32_t process(CpController* controller, CmdObject* command) override;

  // Tables; each adds its count, list and legend only when it has rows.
  int32_t getDGInfo(SnapShotVuruZivager* manager);
  int32_t getVDInfoTable(SnapShotVuruZivager* manager);
  // The drives behind JBOD and emulated-drive volumes: "Emulated Physical
  // Drives" and "EPD LIST" in the emulated-drive mode, else "JBOD Drives" and
  // "JBOD LIST" (which the drives in firmware state JBOD replace when they
  // have rows).
  int32_t getEPDInfoTable(SnapShotVuruZivager* manager, bool epdMode);
  int32_t getJBODInfoTable(SnapShotVuruZivager* manager);
  int32_t getPDInfoTable(SnapShotVuruZivager* manager);
  // The battery summary; a controller without a battery is no failure.
  int32_t getBBUInfoTable(CpController* controller);

  // The emulated-drive mode: the controller does not support JBOD and its
  // automatic configuration makes emulated drives.
  static bool isEpdMode(Adapter* adapter);
  // Enclosure first, then slot; a drive whose place cannot be read sorts first.
  static int comparePdByEnclSlot(const void* left, const void* right);
  // "Ctrl", "Status", "ErrCd", "ErrMsg" ("-" on success).
  static void buildStatusEntry(uint8_t ctrlNum, int32_t status, const std::string& text,
                               json::Object& entry);
  // A strip size code as shown: "512Bytes" for 0, else 2^(n-1) KB in units.
  static std::string stripSizeText(uint8_t code);

 private:
  // Records a failure: "Detailed Status" keeps only the latest one.
  void reportFailure(int32_t status, const std::string& text);
  int32_t showSections(Adapter* adapter, const std::vector<uint8_t>& ctrlInfo);

  bool failed_ = false;
  std::string errorText_;
};

}  // namespace tolmar
