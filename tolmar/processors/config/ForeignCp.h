// The foreign-configuration processor: the summary of the foreign
// configurations of a controller and their full topology. The controller
// shows call its summary so that a controller listing also shows any
// foreign configuration.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tolmar/cli/MWCliRootCp.h"

namespace tolmar {

class KeyValueListRef;
class SnapShotVuruZivager;

class ForeignCp : public MWCliRootCp {
 public:
  explicit ForeignCp(uint16_t kindCode) : MWCliRootCp(kindCode) {}

  // A processor for a supported controller kind (7), else null.
  static std::unique_ptr<ForeignCp> create(uint16_t kindCode);
  static std::vector<uint16_t> getCpidList();

  // Settles the status text, stores code and text as the command status and
  // returns the code.
  int32_t setCmdStatus(int32_t code, const std::string& message);

  // The summary ("FOREIGN CONFIGURATION"), or with "all" (key 299) among the
  // options the topology. Writes into the shared response data of the
  // running command; adds nothing when the controller has no foreign
  // configuration. 0, or the status of the failing step (never 0 on failure).
  int32_t process_show(const KeyValueListRef& options, bool fromShow);
  // The topology ("Foreign Topology", "Foreign VD List").
  int32_t process_show_all(const KeyValueListRef& options);

  // Counts as the controller reported them in the last display.
  uint8_t foreignCfgCount() const { return foreignCfgCount_; }

 private:
  SnapShotVuruZivager* manager() const;
  // "NoVDs - Number of VD in Drive Group" and the topology legend.
  void setLegend(const std::string& topologyLegend);
  std::string totalMemberName() const;

  bool securityEnabled_ = false;
  bool lockKeyFailed_ = false;
  bool lockKeyAssigned_ = false;
  bool newForeignApi_ = false;
  uint8_t foreignCfgCount_ = 0;
  uint8_t lockedForeignPdCount_ = 0;
  uint8_t foreignPdCount_ = 0;
  bool allSelected_ = false;
  bool ctrlPiSupported_ = false;
  std::string legend_;  // text of the "Legacy Message" member
};

}  // namespace tolmar
