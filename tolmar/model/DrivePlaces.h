// Where each drive sits in a configuration: its disk-group number as the
// drive table shows it, the span (the array's place in its group) and the
// arm (the drive's row in the array). Built once per configuration by one
// walk of its disk groups, so that a table of n drives costs n lookups, not
// n walks.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace tolmar {

class RmCfg;
class RmData;
class Adapter;

struct DrivePlace {
  uint8_t group = 0;
  uint8_t span = 0;
  uint8_t arm = 0;
  uint8_t layout = 1;  // 0: an enhanced RAID 1E array came first; span and arm do not apply
};

class DrivePlaces {
 public:
  // Walks the configuration's disk groups in order. Groups are numbered in
  // list order, less one for each group whose array holds an EPD drive
  // before the drive; a drive listed twice keeps its first place. A walk
  // that fails part way keeps the places found so far and answers the
  // failure for every other drive.
  static DrivePlaces build(RmCfg* cfg, RmData* data, Adapter* adapter);

  // 0 with the drive's place; -1 for a drive that is in no array, with the
  // place the walk ended on (*complete true); the walk's failure otherwise.
  int32_t find(uint16_t deviceId, DrivePlace* out, bool* complete) const;

 private:
  std::unordered_map<uint16_t, DrivePlace> places_;
  DrivePlace end_;
  int32_t failure_ = -1;
  bool complete_ = false;
};

}  // namespace tolmar
