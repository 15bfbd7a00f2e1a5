#include "tolmar/cli/DriveSelection.h"

#include <algorithm>

#include "tolmar/cli/CmdObject.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Messages.h"

namespace tolmar {

namespace {

constexpr uint16_t kTokenObjEnclosure = 655;
constexpr uint16_t kTokenObjSlot = 656;
constexpr uint16_t kTokenErrorCounters = 940;
const char kNoDriveFound[] = "No drive found!";

bool contains(const std::vector<uint16_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::string slotText(int ctrlNum, int32_t enclosure, int32_t slot) {
  if (enclosure == kNoEnclosure) return formatText("/c%d/s%d", ctrlNum, slot);
  return formatText("/c%d/e%d/s%d", ctrlNum, enclosure, slot);
}

}  // namespace

DrivePath drivePathOf(const KeyValueListRef& options) {
  DrivePath path;
  for (int i = 0; i < options.getCount(); ++i) {
    KeyValue* option = options.at(i);
    if (option == nullptr) continue;
    if (option->getKey() == kTokenObjEnclosure) path.enclosures.push_back(option->getValueAsInt());
    if (option->getKey() == kTokenObjSlot) path.slots.push_back(option->getValueAsInt());
    if (option->getKey() == kTokenErrorCounters) path.errorCounters = true;
  }
  return path;
}

void sortByEnclosureAndSlot(std::vector<DriveEntry>* drives) {
  std::stable_sort(drives->begin(), drives->end(), [](const DriveEntry& a, const DriveEntry& b) {
    return a.enclosure != b.enclosure ? a.enclosure < b.enclosure : a.slot < b.slot;
  });
}

DriveSelection selectRaidDrives(std::vector<DriveEntry> drives, const std::vector<uint16_t>& full,
                                const std::vector<uint16_t>& extracted, const DrivePath& path,
                                int ctrlNum) {
  DriveSelection result;
  sortByEnclosureAndSlot(&drives);
  bool allSlots = path.allSlots();
  bool missed = false;
  auto reportMissing = [&](int32_t enclosure, int32_t slot) {
    missed = true;
    if (path.errorCounters) {
      result.missing.push_back({static_cast<uint16_t>(enclosure), static_cast<uint16_t>(slot), 0});
    } else {
      result.rows.push_back({slotText(ctrlNum, enclosure, slot), "Drive not found"});
    }
  };

  if (path.noEnclosure()) {
    for (const DriveEntry& d : drives) {
      if (d.enclosure != kNoEnclosure || d.deviceId == kNoEnclosure) continue;
      if (allSlots) result.selected.push_back(d);
    }
    if (!allSlots) {
      for (int32_t slot : path.slots) {
        bool found = false;
        for (const DriveEntry& d : drives) {
          if (d.enclosure == kNoEnclosure && d.slot == slot && d.deviceId != kNoEnclosure) {
            result.selected.push_back(d);
            found = true;
          }
        }
        if (!found) reportMissing(kNoEnclosure, slot);
      }
      if (missed) {
        result.status = -1;
        return result;
      }
    }
    if (result.selected.empty()) {
      if (allSlots) result.rows.push_back({formatText("/c%d/sALL", ctrlNum), "Drives not found"});
      result.failure = kNoDriveFound;
      result.status = -1;
    }
    return result;
  }

  std::vector<int32_t> enclosures = path.enclosures;
  if (path.allEnclosures()) {
    enclosures.erase(enclosures.begin());
    for (uint16_t e : full) enclosures.push_back(e);
  }
  logDebugMessage(4, "MWCliRootCp::extractDriveList allEnclosures=%d allSlots=%d",
                  path.allEnclosures() ? 1 : 0, allSlots ? 1 : 0);
  for (int32_t e : enclosures) {
    if (!contains(full, e)) {
      std::string text = formatText("Enclosure %d not found", e);
      if (allSlots) {
        result.rows.push_back({formatText("/c%d/e%d/sALL", ctrlNum, e), text});
      } else {
        for (int32_t s : path.slots) result.rows.push_back({slotText(ctrlNum, e, s), text});
      }
      continue;
    }
    if (allSlots) {
      for (const DriveEntry& d : drives) {
        if (d.enclosure == e && d.deviceId != kNoEnclosure) result.selected.push_back(d);
      }
      continue;
    }
    logDebugMessage(4, "MWCliRootCp::extractDriveList adding drives of enclId=%d to the list", e);
    for (int32_t s : path.slots) {
      auto it = std::find_if(drives.begin(), drives.end(),
                             [&](const DriveEntry& d) { return d.enclosure == e && d.slot == s; });
      if (it != drives.end()) {
        result.selected.push_back(*it);
      } else if (contains(extracted, e)) {
        reportMissing(e, s);
      }
      // A slot of a partner enclosure is skipped silently.
    }
  }
  sortByEnclosureAndSlot(&result.selected);
  if (missed && path.errorCounters) {
    result.status = -1;
  } else if (result.selected.empty()) {
    result.failure = kNoDriveFound;
    result.status = -1;
  }
  return result;
}

DriveSelection selectHbaDrives(std::vector<DriveEntry> drives,
                               const std::vector<uint16_t>& enclosures,
                               const std::function<int32_t(uint16_t)>& enclosureExists,
                               const DrivePath& path, int ctrlNum) {
  DriveSelection result;
  sortByEnclosureAndSlot(&drives);
  bool allSlots = path.allSlots();
  // Enclosure devices (device id equal to the enclosure id) are never drives.
  auto isDrive = [](const DriveEntry& d, int32_t enclosure) {
    return d.enclosure == enclosure && d.deviceId != kNoEnclosure && d.deviceId != enclosure;
  };
  auto pick = [&](int32_t enclosure) {
    bool any = false;
    for (const DriveEntry& d : drives) {
      if (!isDrive(d, enclosure)) continue;
      if (allSlots) {
        result.selected.push_back(d);
        any = true;
      }
    }
    if (allSlots) return any;
    for (int32_t s : path.slots) {
      bool found = false;
      for (const DriveEntry& d : drives) {
        if (isDrive(d, enclosure) && d.slot == s) {
          result.selected.push_back(d);
          found = true;
        }
      }
      if (!found) result.rows.push_back({slotText(ctrlNum, enclosure, s), "Drive not found"});
    }
    return true;
  };

  int32_t status = 0;
  if (path.noEnclosure()) {
    pick(kNoEnclosure);
    if (result.selected.empty() && allSlots) {
      result.rows.push_back({formatText("/c%d/sall", ctrlNum), "Drives not found"});
    }
  } else if (path.allEnclosures()) {
    if (enclosures.empty()) {
      result.failure = "No Enclosure found.";
      result.status = -1;
      return result;
    }
    for (uint16_t e : enclosures) pick(e);
  } else {
    for (int32_t e : path.enclosures) {
      if (e < 0 || e > 0xFFFF) {
        result.rows.push_back(
            {formatText("/c%d/e%d/sall", ctrlNum, e), formatText("Enclosure %d not found", e)});
        continue;
      }
      status = enclosureExists(static_cast<uint16_t>(e));
      if (status == 0) {
        pick(e);
      } else {
        int32_t firstSlot = path.slots.empty() ? 0 : path.slots[0];
        std::string drive =
            allSlots ? formatText("/c%d/e%d/sall", ctrlNum, e) : slotText(ctrlNum, e, firstSlot);
        result.rows.push_back({drive, formatText("Enclosure %d not found", e)});
      }
    }
  }
  if (result.selected.empty()) {
    result.failure = kNoDriveFound;
    result.status = -1;
  } else {
    result.status = 0;
  }
  return result;
}

}  // namespace tolmar
