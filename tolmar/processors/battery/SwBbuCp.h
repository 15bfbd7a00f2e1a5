// The battery and Holdwell-module show processor of RAID controllers. The
// controller show and show-all processors make one with create and call
// handleBbuShowInfo for the battery summary of the controller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/ByteView.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/infra/Json.h"
#include "tolmar/processors/battery/BatteryRecords.h"

namespace tolmar {

class Adapter;
class CpController;

class SwBbuCp : public MWCliRootCp {
 public:
  explicit SwBbuCp(uint16_t kindCode);
  ~SwBbuCp() override;
  SwBbuCp(const SwBbuCp&) = delete;
  SwBbuCp& operator=(const SwBbuCp&) = delete;

  // A processor for RAID controllers (kind 7); null for any other kind.
  static std::unique_ptr<SwBbuCp> create(uint16_t kindCode);

  // The battery show commands are not served by this build: the run is
  // refused with "Un-supported command" and -1.
  int32_t process(CpController* controller, CmdObject* command) override;

  // Puts the one-row summary of the controller's battery ("BBU_Info") or
  // Holdwell module ("Holdwell_Info"), and the selected mode's description
  // ("Legacy Message"), into `out`. Returns 0 when every read succeeded;
  // 34 or 1 when the status read says the controller has no battery (`out`
  // untouched, nothing printed); otherwise the code of the latest failed
  // read, whose error row stays in the error rows. When the RAID
  // manager or the adapter cannot be had, the failure has been printed
  // already. It re-initialises the controller's RAID manager: adapters and
  // drives the caller took from it before are gone afterwards.
  int32_t handleBbuShowInfo(CpController* controller, json::Object& out);

  // Description of the selected battery mode in two lines: 1 when the
  // properties and the mode list were read (lines untouched when no mode is
  // selected), 0 otherwise.
  int32_t printBbuDesignMode(CpController* controller, std::string* line1, std::string* line2);

  // One direct read of the controller into `buffer` (at least the opcode's
  // length): 0, the firmware's status, or the transport's failure code.
  int32_t sendCmd(uint32_t opcode, void* buffer, CpController* controller);

  // Builds `row` (code 0: "Property", "Value") or `errorRow` (otherwise:
  // "Ctrl", "Status", "Property", "ErrMsg", "ErrCd"); appends nothing.
  void fillPropertyRow(int32_t code, const std::string& property, const std::string& value,
                       const std::string& errorMessage);
  void fillPropertyRowNumber(int32_t code, const std::string& property, int32_t value,
                             const std::string& errorMessage);

  // A firmware time stamp (seconds from 2000-01-01, or seconds since the
  // controller started when the top byte is 0xFF) as
  // "YYYY/MM/DD  hh:mm:ss"; "None" for 0.
  static std::string formatLearnTime(uint32_t stamp);
  // The daylight-saving shift of the machine's time zone in seconds (0 for a
  // zone without daylight saving).
  static int64_t getDstOffset();

  const json::Object& getRow() const { return row_; }
  const json::Object& getErrorRow() const { return errorRow_; }
  const json::Array& getErrorRows() const { return errorRows_; }
  uint8_t getCtrlNumber() const { return ctrlNumber_; }
  void setCtrlNumber(uint8_t number) { ctrlNumber_ = number; }

 private:
  // Reports a failure through the framework and returns the code.
  int32_t reportFailure(int32_t code, const std::string& text);
  void keepErrorRow() { errorRows_.Insert(errorRow_); }
  // Steps of the mode description after the properties record is at hand.
  int32_t describeMode(CpController* controller, common::ByteView properties, std::string* line1,
                       std::string* line2);

  Adapter* adapter_ = nullptr;  // the RAID manager's, not owned
  uint8_t bbuStatus_[bbu::kStatusSize] = {};
  uint8_t designInfo_[bbu::kDesignSize] = {};
  uint8_t capacityInfo_[bbu::kCapacitySize] = {};
  uint8_t mfcMfg2_[bbu::kMfcMfg2Size] = {};
  uint8_t properties_[bbu::kPropertiesSize] = {};
  uint8_t fmmMfgInfo_[bbu::kMfgInfoSize] = {};
  uint8_t scapMfgInfo_[bbu::kMfgInfoSize] = {};
  bool designInfoValid_ = true;
  bool capacityInfoValid_ = true;
  bool mfcMfg2Valid_ = true;
  bool propertiesValid_ = true;
  bool fmmMfgInfoValid_ = false;
  bool scapMfgInfoValid_ = false;
  uint8_t ctrlNumber_ = 0;
  json::Object errorRow_;
  json::Object row_;
  json::Array errorRows_;
  json::Array rows_;
  std::string stateText_;
  std::string message_;
  uint32_t oem_ = 0;
  bool isHoldwell_ = false;
};

}  // namespace tolmar
