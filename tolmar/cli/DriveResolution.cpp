// The drive resolution operations of the root processor.
#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/ControllerAccess.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/cli/DriveSources.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/controllers/ControllerId.h"
#include "tolmar/infra/ArrayList.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/Elements.h"
#include "tolmar/model/VuruZivager.h"

namespace tolmar {

DriveSources& driveSources() {
  static DriveSources sources;
  return sources;
}

int32_t MWCliRootCp::applySelection(const DriveSelection& selection) {
  for (const SelectionRow& row : selection.rows) crtDtldStatusForPdOp(row.drive, row.message, -1);
  if (!selection.failure.empty()) {
    handleOuput(1, selection.failure);
    return -1;
  }
  return selection.status;
}

int32_t MWCliRootCp::extractDriveList(CpController* controller, CmdObject* command,
                                      ArrayList<PhysicalDevice*>* drives,
                                      std::vector<DriveEntry>* missing) {
  Controller* hardware = controller->getController();
  VuruZivager* model = hardware == nullptr ? nullptr : VuruZivager::getInstance(hardware);
  ArrayList<PhysicalDevice*>* all = nullptr;
  if (model == nullptr || model->getPdList(&all) != 0 || all == nullptr) return -1;
  if (all->getCount() == 0) {
    logDebugMessage(2, "MWCliRootCp::extractDriveList Drives are not connected to controller");
    return -1;
  }
  std::vector<DriveEntry> entries;
  std::vector<PhysicalDevice*> devices;
  for (uint16_t i = 0; i < all->getCount(); ++i) {
    PhysicalDevice* pd = all->get(i);
    DriveEntry e;
    uint8_t slot = 0;
    if (pd == nullptr || pd->getEnclDeviceId(&e.enclosure) != 0 || pd->getSlotNumber(&slot) != 0 ||
        pd->getDeviceId(&e.deviceId) != 0) {
      continue;
    }
    e.slot = slot;
    entries.push_back(e);
    devices.push_back(pd);
  }
  DrivePath path = drivePathOf(KeyValueListRef(command->getKeyValueList()));
  EnclosureLists enclosures;
  if (!path.noEnclosure()) {
    if (!driveSources().raidEnclosures ||
        driveSources().raidEnclosures(hardware, &enclosures) != 0) {
      logDebugMessage(1,
                      "MWCliRootCp::extractDriveList extEnclosureInfoPtr->extractEnclosureList "
                      "failed");
      return -1;
    }
  }
  DriveSelection selection =
      selectRaidDrives(entries, enclosures.full, enclosures.extracted, path, getCurrentCtrlNum());
  for (const DriveEntry& chosen : selection.selected) {
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].deviceId == chosen.deviceId && entries[i].enclosure == chosen.enclosure &&
          entries[i].slot == chosen.slot) {
        drives->add(devices[i]);
        break;
      }
    }
  }
  if (missing != nullptr) *missing = selection.missing;
  return applySelection(selection);
}

int32_t MWCliRootCp::slExtractDriveList(CpController* controller, CmdObject* command,
                                        ArrayList<unsigned short>* deviceIds) {
  Controller* hardware = controller->getController();
  ControllerAccess& access = controllerAccess();
  auto* id = dynamic_cast<DvItCtrlId*>(access.idOf(hardware));
  DriveSources& sources = driveSources();
  if (id == nullptr || !sources.hbaDrives || !sources.hbaEnclosures || !sources.hbaEnclosureInfo) {
    return -1;
  }
  uint8_t type = id->getType();
  uint32_t libId = id->getLibCtrlId();
  std::vector<DriveEntry> drives;
  int32_t status = sources.hbaDrives(type, libId, &drives);
  logDebugMessage(4, "MWCliRootCp::slExtractDriveList GetPdList return with %d", status);
  if (status != 0) return status;
  logDebugMessage(4, "MWCliRootCp::slExtractDriveList - PD count:%d",
                  static_cast<int>(drives.size()));
  if (drives.empty()) return 0;
  std::vector<uint16_t> enclosures;
  status = sources.hbaEnclosures(type, libId, &enclosures);
  if (status != 0) return status;
  DrivePath path = drivePathOf(KeyValueListRef(command->getKeyValueList()));
  DriveSelection selection = selectHbaDrives(
      drives, enclosures,
      [&](uint16_t enclosure) {
        logDebugMessage(3,
                        "Entering MWCliRootCp::GetEnclConfigInfo ctrlType=%d, ctrlId=%u enclID=%d",
                        type, libId, enclosure);
        return sources.hbaEnclosureInfo(type, libId, enclosure);
      },
      path, access.idCtrlNum(id));
  for (const DriveEntry& chosen : selection.selected) deviceIds->add(chosen.deviceId);
  return applySelection(selection);
}

}  // namespace tolmar
