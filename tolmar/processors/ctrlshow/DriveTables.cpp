#include "tolmar/processors/ctrlshow/DriveTables.h"

#include "tolmar/model/SnapShotVuruZivager.h"
#include "tolmar/processors/ctrlshow/MissingDrives.h"

namespace tolmar {

namespace {

constexpr uint16_t kFwStateSystem = 0x40;  // the host sees the drive directly

// The JBOD row of the volume behind the drive; false when the drive has none.
bool jbodVolumeRow(PhysicalDevice* pd, json::Object& row, DriveRows* out) {
  uint8_t epd = 0;
  if (int32_t st = pd->isPdEpd(&epd); st != 0) {
    if (out->firstFailure == 0 && !isMissingMember(pd)) out->firstFailure = st;
    return false;
  }
  if (epd == 0) return false;
  VirtualDisk* vd = nullptr;
  if (pd->getPdVdConfig(&vd) != 0 || vd == nullptr) return false;
  if (int32_t st = vd->JbodInfo(row); st != 0 && out->firstFailure == 0) out->firstFailure = st;
  return true;
}

}  // namespace

int comparePdByEnclSlot(const void* left, const void* right) {
  PhysicalDevice* a = *static_cast<PhysicalDevice* const*>(left);
  PhysicalDevice* b = *static_cast<PhysicalDevice* const*>(right);
  uint16_t enclA = 0, enclB = 0;
  if (a->getEnclDeviceId(&enclA) != 0) return -1;
  if (b->getEnclDeviceId(&enclB) != 0) return 1;
  if (enclA != enclB) return enclA < enclB ? -1 : 1;
  uint8_t slotA = 0, slotB = 0;
  if (a->getSlotNumber(&slotA) != 0) return -1;
  if (b->getSlotNumber(&slotB) != 0) return 1;
  return static_cast<int>(slotA) - static_cast<int>(slotB);
}

int32_t collectDriveRows(SnapShotVuruZivager* manager, DriveTable which, DriveRows* out) {
  ArrayList<PhysicalDevice*>* pds = nullptr;
  int32_t status = manager->getPdList(&pds);
  if (status != 0 || pds == nullptr) return status;
  pds->sort(&comparePdByEnclSlot);
  if (pds->getCount() > 0) out->first = pds->get(0);
  for (uint16_t i = 0; i < pds->getCount(); ++i) {
    PhysicalDevice* pd = pds->get(i);
    json::Object row;
    if (which == DriveTable::kJbodVolumes) {
      if (!jbodVolumeRow(pd, row, out)) continue;
    } else {
      if (which == DriveTable::kSystemDrives) {
        uint16_t state = 0;
        if (int32_t st = pd->getFwState(&state); st != 0) {
          if (out->firstFailure == 0 && !isMissingMember(pd)) out->firstFailure = st;
          continue;
        }
        if (state != kFwStateSystem) continue;
      }
      int32_t st = pd->PdInfo(row);
      if (st != 0 && out->firstFailure == 0 &&
          (which == DriveTable::kSystemDrives || !isMissingMember(pd)))
        out->firstFailure = st;
    }
    if (!row.Empty()) out->rows.Insert(row);
    ++out->count;
  }
  return 0;
}

void putDriveTable(json::Object& response, const DriveRows& drives, const char* countName,
                   long count, const char* listName, DriveLegend legend) {
  if (drives.rows.Empty()) return;
  response[countName] = json::Number(count);
  response[listName] = drives.rows;
  response["Legacy Message"] = legend == DriveLegend::kJbod ? drives.first->getJbodInfoLegend()
                                                            : drives.first->getPdInfoLegend();
}

}  // namespace tolmar
