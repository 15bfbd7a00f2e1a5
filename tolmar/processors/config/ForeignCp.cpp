#include "tolmar/processors/config/ForeignCp.h"

#include <memory>
#include <vector>

#include "tolmar/cli/CmdObject.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/grammar/TokenIds.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/infra/Numbers.h"
#include "tolmar/model/Array.h"
#include "tolmar/model/Elements.h"
#include "tolmar/model/KfxData.h"
#include "tolmar/model/SnapShotVuruZivager.h"
#include "tolmar/model/VuruZivager.h"

namespace tolmar {

namespace {

constexpr uint16_t kForeignCmdId = 32;
constexpr uint8_t kAllForeign = 255;
const char* const kSucceeded = "Operation on foreign configuration Succeeded";
const char* const kFailed = "Operation on foreign configuration failed";
const char* const kUnreadable = "Failed to read foreign configuration";

// Blocks of a drive group as KiB: blocks / 2 for 512-byte (or unknown)
// blocks, else blocks times the block size in KiB.
std::string foreignSizeText(uint64_t blocks, uint16_t blockSize) {
  uint64_t kib = (blockSize == 0 || blockSize == 512) ? blocks / 2 : blocks * (blockSize / 1024);
  return oem3Wording ? formatSizeUnits2(kib) : formatSizeUnits(kib);
}

const char* vdWord() {
  const Resource& r = Resource::getInstance();
  return r.hasTerms() ? r.vdShort() : (oem3Wording ? "LD" : "VD");
}
const char* dgWord() {
  const Resource& r = Resource::getInstance();
  return r.hasTerms() ? r.diskGroup() : (oem3Wording ? "Array" : "Drive Group");
}
const char* dgsWord() {
  const Resource& r = Resource::getInstance();
  return r.hasTerms() ? r.diskGroups() : (oem3Wording ? "Arrays" : "Drive Groups");
}

// Whether the group has an array that is not missing and holds a foreign
// configuration; false when its arrays cannot be read.
bool hasPresentArray(DiskGroup* group) {
  uint8_t present = 0;
  return group != nullptr && group->hasForeignCfg(&present) == 0 && present != 0;
}

// A drive locked by a foreign key (both flags read and set).
bool isForeignLocked(PhysicalDevice* pd) {
  uint8_t byForeignKey = 0, locked = 0;
  return pd->isLockedByForeignKey(&byForeignKey) == 0 && byForeignKey &&
         pd->isLocked(&locked) == 0 && locked;
}

// The drive rows of the drives locked by a foreign key, as the controller
// lists them after a fresh snapshot.
std::vector<json::Object> foreignLockedDriveRows(SnapShotVuruZivager* rm) {
  std::vector<json::Object> rows;
  rm->initialize();
  ArrayList<PhysicalDevice*>* drives = nullptr;
  if (rm->getPdList(&drives) != 0 || drives == nullptr) return rows;
  for (uint16_t i = 0; i < drives->getCount(); ++i) {
    PhysicalDevice* pd = drives->get(i);
    json::Object info;
    if (isForeignLocked(pd) && pd->PdInfo(info) == 0) rows.push_back(std::move(info));
  }
  return rows;
}

// Fills a drive row of a foreign view from the drive's own row: the summary
// form, or the topology form with its row, device id and free-space columns.
// The row's members are in place already; only their values change.
void fillForeignDriveRow(json::Object& row, json::Object& info, const char* state, bool topology) {
  row["EID:Slot"] = info["EID:Slt"];
  row["Type"] = json::String("DRIVE");
  if (topology) {
    row["Row"] = json::String("-");
    row["DID"] = info["DID"];
    row["FSpace"] = json::String("-");
  }
  row["State"] = json::String(state);
  row["Size"] = info["Size"];
}

void setDashes(json::Object& row, std::initializer_list<const char*> keys) {
  for (const char* key : keys) row[key] = json::String("-");
}

// The drive of a spare when it is there and foreign.
PhysicalDevice* foreignSpareDrive(Spare* spare) {
  PhysicalDevice* pd = nullptr;
  if (spare == nullptr || spare->getPd(&pd) != 0 || pd == nullptr) return nullptr;
  return pd->isForeign() ? pd : nullptr;
}

// The drive's row and its enclosure and slot were read.
bool readSpareDrive(PhysicalDevice* pd, json::Object& info) {
  uint16_t encl = 0;
  uint8_t slot = 0;
  return pd->getEnclDeviceId(&encl) == 0 && pd->getSlotNumber(&slot) == 0 && pd->PdInfo(info) == 0;
}

// A cell of a row that another builder filled; "-" when it has none.
json::UnknownElement cellOf(const json::Object& row, const char* key) {
  auto found = row.Find(key);
  return found != row.End() ? found->element : json::UnknownElement(json::String("-"));
}

uint16_t vdNumberOf(VirtualDisk* vd) {
  auto* id = dynamic_cast<VdIdKfx*>(vd->getId());
  if (id != nullptr) return id->getTargetId();
  return vd->getId() != nullptr ? vd->getId()->getNumber() : 0;
}

}  // namespace

std::unique_ptr<ForeignCp> ForeignCp::create(uint16_t kindCode) {
  static const std::vector<uint16_t> supported = {7};
  for (uint16_t kind : supported)
    if (kind == kindCode) return std::make_unique<ForeignCp>(kindCode);
  return nullptr;
}

std::vector<uint16_t> ForeignCp::getCpidList() { return {kForeignCmdId}; }

int32_t ForeignCp::setCmdStatus(int32_t code, const std::string& message) {
  std::string text = message;
  if (code == 0) {
    if (text.empty()) text = kSucceeded;
  } else if (!text.empty()) {
    std::string fw = getfwerrordescription(code);
    if (!fw.empty()) text = fw;
  } else if (commandOutputState().cmdStatus != 0 && !shared().statusMessage.empty()) {
    text = shared().statusMessage;
  } else {
    text = getfwerrordescription(code);
    if (text.empty()) text = kFailed;
  }
  setStatus(code, text);
  return code;
}

SnapShotVuruZivager* ForeignCp::manager() const {
  Controller* controller = commandOutputState().currentController;
  if (controller == nullptr) return nullptr;
  return dynamic_cast<SnapShotVuruZivager*>(VuruZivager::getInstance(controller));
}

std::string ForeignCp::totalMemberName() const { return std::string("Total foreign ") + dgsWord(); }

void ForeignCp::setLegend(const std::string& topologyLegend) {
  legend_ =
      formatText("NoVDs - Number of %s in %s\n%s", vdWord(), dgWord(), topologyLegend.c_str());
  shared().responseData["Legacy Message"] = json::String(legend_);
}

int32_t ForeignCp::process_show(const KeyValueListRef& options, bool fromShow) {
  logDebugMessage(3, "Entering ForeignCp::process_show fromShow=%d", fromShow ? 1 : 0);
  SnapShotVuruZivager* rm = manager();
  if (rm == nullptr) return setCmdStatus(-1, "");
  uint8_t countStatus = 0;
  int32_t count = rm->getFrnCfgCount(&countStatus);
  // A failed count is a failure, never an empty result nor a count of 255.
  if (countStatus != 0) return setCmdStatus(countStatus, "");
  if (count < 0) return setCmdStatus(-1, "");
  foreignCfgCount_ = static_cast<uint8_t>(count);
  // Nothing foreign: nothing to show, whichever form was asked for (a
  // controller's show all must not fail on an empty foreign view).
  if (foreignCfgCount_ == 0 && lockedForeignPdCount_ == 0) return 0;
  if (options.countOfKey(tok::TOKEN_ALL) > 0) return process_show_all(options);

  RmCfg* raw = nullptr;
  int32_t status = rm->getFrnRmCfg(&raw, kAllForeign, 1);
  std::unique_ptr<RmCfg> cfg(raw);
  if (status != 0) return setCmdStatus(status, "");
  ArrayList<DiskGroup*>* groups = cfg != nullptr ? cfg->getDiskGroupList() : nullptr;
  if (groups == nullptr) return setCmdStatus(-1, "");

  json::Array rows;
  json::Object row;
  setDashes(row, {"DG", "EID:Slot", "Type", "State", "Size", "NoVDs"});
  long n = 0;
  for (uint16_t g = 0; g < groups->getCount(); ++g) {
    DiskGroup* group = groups->get(g);
    if (!hasPresentArray(group)) continue;
    ArrayList<Array*>* arrays = nullptr;
    status = group->getArrayList(&arrays);
    if (status == 0 && arrays == nullptr) status = -1;
    if (status != 0) return setCmdStatus(status, "");
    ArrayList<VirtualDisk*>* vds = nullptr;
    json::Object info;
    bool haveVds = arrays->getCount() > 0 && arrays->get(0) != nullptr &&
                   arrays->get(0)->getVdList(&vds) == 0 && vds != nullptr && vds->getCount() > 0;
    if (haveVds) vds->get(0)->getVdInfo(info);
    // The block size of the first drive of the first array that has drives.
    ArrayList<PhysicalDevice*>* pds = nullptr;
    for (uint16_t a = 0; a < arrays->getCount() && pds == nullptr; ++a) {
      ArrayList<PhysicalDevice*>* list = nullptr;
      if (arrays->get(a) != nullptr && arrays->get(a)->getPdList(&list) == 0 && list != nullptr &&
          list->getCount() > 0)
        pds = list;
    }
    if (pds == nullptr) continue;  // a group without drives gets no row
    uint16_t blockSize = 0;
    for (uint16_t i = 0; i < pds->getCount() && blockSize == 0; ++i) {
      uint16_t size = 0;
      if (pds->get(i)->getBlockSize(&size) == 0) blockSize = size;
    }
    row["DG"] = json::Number(n);
    row["Type"] = cellOf(info, "TYPE");
    row["State"] = json::String("Frgn");
    row["Size"] = json::String(foreignSizeText(group->getSpannedCapacity(), blockSize));
    row["NoVDs"] = json::Number(haveVds ? vds->getCount() : 0);
    rows.Insert(row);
    ++n;
  }

  setDashes(row, {"DG", "EID:Slot", "Type", "State", "Size", "NoVDs"});
  ArrayList<Spare*>* spares = cfg->getSpareList();
  for (uint16_t s = 0; spares != nullptr && s < spares->getCount(); ++s) {
    PhysicalDevice* pd = foreignSpareDrive(spares->get(s));
    json::Object info;
    if (pd == nullptr || !readSpareDrive(pd, info)) continue;
    fillForeignDriveRow(row, info, "frgn", false);
    rows.Insert(row);
  }
  std::string topologyLegend = DiskGroup::getTopologyLegend();
  cfg.reset();

  // Drives locked by a foreign key, as the controller lists them now.
  std::vector<json::Object> locked = foreignLockedDriveRows(rm);
  setDashes(row, {"DG", "EID:Slot", "Type", "State", "Size", "NoVDs"});
  for (json::Object& info : locked) {
    fillForeignDriveRow(row, info, "Locked", false);
    rows.Insert(row);
  }

  if (!rows.Empty()) {
    shared().responseData["FOREIGN CONFIGURATION"] = rows;
    setLegend(topologyLegend);
  }
  shared().responseData[totalMemberName()] = json::Number(n);
  return setCmdStatus(0, "");
}

int32_t ForeignCp::process_show_all(const KeyValueListRef&) {
  logDebugMessage(3, "Entering ForeignCp::process_show_all");
  SnapShotVuruZivager* rm = manager();
  if (rm == nullptr) return setCmdStatus(-1, kUnreadable);
  RmCfg* raw = nullptr;
  int32_t status = rm->getFrnRmCfg(&raw, kAllForeign, 1);
  std::unique_ptr<RmCfg> cfg(raw);
  if (status != 0) return setCmdStatus(status, kUnreadable);
  ArrayList<DiskGroup*>* groups = cfg != nullptr ? cfg->getDiskGroupList() : nullptr;
  if (groups == nullptr) return setCmdStatus(-1, kUnreadable);

  json::Array topology, vdRows;
  long n = 0;
  for (uint16_t g = 0; g < groups->getCount(); ++g) {
    DiskGroup* group = groups->get(g);
    if (!hasPresentArray(group)) continue;
    ArrayList<Array*>* arrays = nullptr;
    status = group->getArrayList(&arrays);
    if (status == 0 && arrays == nullptr) status = -1;
    if (status != 0) return setCmdStatus(status, "");
    Array* lead = nullptr;
    for (uint16_t a = 0; a < arrays->getCount() && lead == nullptr; ++a) {
      uint8_t missing = 1;
      if (arrays->get(a) != nullptr && arrays->get(a)->isArrayMissing(&missing) == 0 && !missing)
        lead = arrays->get(a);
    }
    if (lead == nullptr) continue;
    ArrayList<VirtualDisk*>* vds = nullptr;
    status = lead->getVdList(&vds);
    if (status == 0 && vds == nullptr) status = -1;
    if (status != 0) return setCmdStatus(status, "Failed to get VdList");
    ArrayList<PhysicalDevice*>* pds = nullptr;
    status = lead->getPdList(&pds);
    if (status == 0 && pds == nullptr) status = -1;
    if (status != 0) return setCmdStatus(status, "Failed to get PdList");
    uint16_t blockSize = 0;
    for (uint16_t i = 0; i < pds->getCount(); ++i) {
      uint8_t missing = 1;
      if (pds->get(i)->isPdMissing(&missing) != 0 || missing) continue;
      if (pds->get(i)->getBlockSize(&blockSize) != 0) blockSize = 0;
      break;
    }
    for (uint16_t v = 0; v < vds->getCount(); ++v) {
      VirtualDisk* vd = vds->get(v);
      uint64_t blocks = 0;
      vd->getVdDataCapacity(&blocks);
      json::Object info;
      vd->getForeignVdInfo(info);
      json::Object row;
      row["DG"] = json::Number(n);
      row["VD"] = json::Number(vdNumberOf(vd));
      row["Size"] = json::String(foreignSizeText(blocks, blockSize));
      row["Type"] = cellOf(info, "TYPE");
      row["Name"] = cellOf(info, "Name");
      vdRows.Insert(row);
    }
    group->getTopology(topology, static_cast<uint8_t>(n), 0, 0, 1);
    ++n;
  }

  json::Object row;
  setDashes(row, {"DG", "Arr", "Row", "EID:Slot", "DID", "Type", "State", "BT", "Size", "PDC", "PI",
                  "SED", "LS3", "FSpace"});
  row["TR"] = json::String("N");
  ArrayList<Spare*>* spares = cfg->getSpareList();
  for (uint16_t s = 0; spares != nullptr && s < spares->getCount(); ++s) {
    PhysicalDevice* pd = foreignSpareDrive(spares->get(s));
    json::Object info;
    if (pd == nullptr || !readSpareDrive(pd, info)) continue;
    fillForeignDriveRow(row, info, "frgn", true);
    row["TR"] = json::String(pd->isPDdisabledForRemoval() != 0 ? "Y" : "N");
    topology.Insert(row);
  }
  std::string topologyLegend = DiskGroup::getTopologyLegend();
  cfg.reset();

  std::vector<json::Object> locked = foreignLockedDriveRows(rm);
  setDashes(row, {"DG", "Arr", "Row", "EID:Slot", "DID", "Type", "State", "BT", "Size", "PDC", "PI",
                  "SED"});
  for (json::Object& info : locked) {
    fillForeignDriveRow(row, info, "Locked", true);
    topology.Insert(row);
  }

  if (!topology.Empty()) {
    shared().responseData["Foreign Topology"] = topology;
    if (!vdRows.Empty()) shared().responseData["Foreign VD List"] = vdRows;
    setLegend(topologyLegend);
  }
  shared().responseData[totalMemberName()] = json::Number(n);
  return setCmdStatus(0, "");
}

}  // namespace tolmar
