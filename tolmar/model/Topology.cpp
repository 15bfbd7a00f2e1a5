// The topology rows of a disk group.
#include <cstring>
#include <string>

#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/Json.h"
#include "tolmar/infra/Numbers.h"
#include "tolmar/model/Array.h"
#include "tolmar/model/VuruZivager.h"

namespace tolmar {

namespace {

// KiB of n blocks of z bytes (512 when the drive reports none).
uint64_t blocksToKib(uint64_t n, uint16_t z) {
  if (z == 0 || z == 512) return n >> 1;
  return n * z / 1024;
}

std::string sizeText(uint64_t kib, bool binaryUnits) {
  return binaryUnits ? formatSizeUnits2(kib) : formatSizeUnits(kib);
}

json::String yn(bool v) { return json::String(v ? "Y" : "N"); }

}  // namespace

std::string DiskGroup::getPolicyText(uint8_t policy) {
  switch (policy) {
    case 1:
      return "auto";
    case 2:
      return "max";
    case 6:
      return "maxnchc";
    case 254:
      return "none";
    default:
      return "dflt";
  }
}

std::string DiskGroup::getTopologyLegend() {
  if (oem3Wording) {
    return "DG=Array|VD=Logical Drive|Slot=Drive Bay No|Span=Span Index|Row=Row "
           "Index|EID=Enclosure Device ID\n"
           "DID=Device ID|Type=Physical Drive or RAID "
           "Type|Onln=Online|Rbld=Rebuild|Optl=Optimal|Dgrd=Degraded\n"
           "Pdgd=Partially degraded|Offln=Offline|BT=Background Task Active\n"
           "PDC=Drive Cache|PI=Data Integrity Info|SED=Self Encrypting Drive|Frgn=Foreign\n"
           "LS3=Lull Shift 3|dflt=Default|Msng=Missing|FSpace=Free Space Present\n"
           "TR=Transport Ready\n";
  }
  return "DG=Disk Group Index|Arr=Array Index|Row=Row Index|EID=Enclosure Device ID\n"
         "DID=Device ID|Type=Drive or RAID Type|Onln=Online|Rbld=Rebuild|Optl=Optimal\n"
         "Dgrd=Degraded|Pdgd=Partially degraded|Offln=Offline|BT=Background Task Active\n"
         "PDC=PD Cache|PI=Protection Info|SED=Self Encrypting Drive|Frgn=Foreign\n"
         "LS3=Lull Shift 3|dflt=Default|Msng=Missing|FSpace=Free Space Present\n"
         "TR=Transport Ready\n";
}

void DiskGroup::getTopology(json::Array& rows, uint8_t groupIndex, uint8_t cacheOnly, uint8_t,
                            uint8_t foreign) const {
  VuruZivager* rm = VuruZivager::getInstance(getController());
  if (rm == nullptr) return;
  Adapter* adapter = nullptr;
  if (rm->getAdapter(&adapter) != 0 || adapter == nullptr) return;
  uint8_t r1e = 0;
  adapter->isEnhancedRaid1Esupported(&r1e);
  if (arrays_ == nullptr) return;
  Array* lead = nullptr;
  for (uint16_t i = 0; i < arrays_->getCount() && lead == nullptr; ++i) {
    uint8_t missing = 1;
    if (arrays_->get(i) != nullptr && arrays_->get(i)->isArrayMissing(&missing) == 0 && !missing)
      lead = arrays_->get(i);
  }
  if (lead == nullptr) return;
  ArrayList<VirtualDisk*>* leadVds = nullptr;
  if (lead->getVdList(&leadVds) != 0 || leadVds == nullptr || leadVds->getCount() == 0) return;
  VirtualDisk* vd = leadVds->get(0);
  if (cacheOnly && !vd->isVdSSCD()) return;
  if (vd->isVolumeEPD()) return;

  json::Object info;
  vd->getVdInfo(info);
  uint8_t pi = 0, sed = 0, power = 0, diskCache = 0, access = 0, level = 0;
  vd->getDsblPIInfo(&pi);
  vd->getEncryptionType(&sed);
  vd->getPowerPolicy(&power);
  vd->getDefaultCachePolicy(&diskCache);
  vd->getCurrentAccessPolicy(&access);
  vd->getPrl(&level);
  uint8_t progress[36] = {};
  vd->getVdProgress(progress);
  bool busy = progress[0] | progress[1] | progress[2] | progress[3];
  uint16_t blockSize = 0;
  ArrayList<PhysicalDevice*>* leadPds = nullptr;
  if (lead->getPdList(&leadPds) == 0) {
    for (uint16_t i = 0; i < leadPds->getCount(); ++i) {
      uint8_t missing = 1;
      if (leadPds->get(i)->isPdMissing(&missing) == 0 && !missing) {
        leadPds->get(i)->getBlockSize(&blockSize);
        break;
      }
    }
  }
  std::string type = "RAID" + std::to_string(level);
  bool binary = oem3Wording;
  std::string size = sizeText(blocksToKib(getSpannedCapacity(), blockSize), binary);
  std::string missingSize = formatSizeUnits(blocksToKib(getMinArraySize(), blockSize));
  std::string tr = access == 14 ? "Y" : "N";
  const char* pdc = diskCache == 0 ? "dflt" : diskCache == 1 ? "enbl" : "dsbl";
  std::string ls3 = getPolicyText(power);

  json::Object row;
  row["DG"] = json::Number(groupIndex, 0);
  row["Arr"] = json::String("-");
  row["Row"] = json::String("-");
  row["EID:Slot"] = json::String("-");
  row["DID"] = json::String("-");
  row["Type"] = info["TYPE"];
  row["State"] = foreign ? json::UnknownElement(json::String("Frgn")) : info["State"];
  row["BT"] = yn(busy);
  row["Size"] = json::String(size);
  row["PDC"] = json::String(pdc);
  row["PI"] = yn(pi != 0);
  row["SED"] = yn(sed != 0);
  row["LS3"] = json::String(ls3);
  row["FSpace"] = yn(getTotalFreeSpace() != 0);
  row["TR"] = json::String(tr);
  rows.Insert(row);

  bool oneArray = r1e && level == 1;
  long counter = 0;
  for (uint16_t a = 0; a < arrays_->getCount() && a < 256; ++a) {
    Array* array = arrays_->get(a);
    if (array == nullptr) return;
    row["Type"] = json::String(type);
    if (oneArray) {
      row["Arr"] = json::Number(0, 0);
    } else {
      row["Arr"] = json::Number(a, 0);
      size = sizeText(blocksToKib(getArrayCapacity(static_cast<uint8_t>(a)), blockSize), binary);
    }
    row["EID:Slot"] = json::String("-");
    row["DID"] = json::String("-");
    row["Row"] = json::String("-");
    row["FSpace"] = yn(getArrayFreeSpace(static_cast<uint8_t>(a)) != 0);
    row["Size"] = json::String(size);
    uint8_t optimal = 0, missing = 0;
    array->areAllVdsOptimal(&optimal);
    if (array->isArrayMissing(&missing) != 0) return;
    row["State"] = json::String(missing ? "Misng" : foreign ? "Frgn" : optimal ? "Optl" : "Dgrd");
    if (!(oneArray && a > 0)) rows.Insert(row);
    if (missing) continue;
    ArrayList<PhysicalDevice*>* pds = nullptr;
    if (array->getPdList(&pds) != 0 || pds == nullptr) continue;
    int32_t lastForeignQuery = 0;
    for (uint16_t d = 0; d < pds->getCount(); ++d) {
      PhysicalDevice* pd = pds->get(d);
      long rowNumber = oneArray ? counter++ : d;
      uint8_t pdMissing = 0;
      pd->isPdMissing(&pdMissing);
      if (pdMissing) {
        row["EID:Slot"] = json::String("-");
        row["Type"] = json::String("DRIVE");
        row["Row"] = json::Number(rowNumber, 0);
        row["DID"] = json::String("-");
        row["FSpace"] = json::String("-");
        row["State"] = json::String("Msng");
        row["Size"] = json::String(missingSize);
        for (const char* col : {"PDC", "PI", "SED", "LS3", "BT"}) row[col] = json::String("-");
        rows.Insert(row);
        continue;
      }
      json::Object d0;
      if (pd->PdInfo(d0) != 0) continue;
      uint8_t pdProgress[32] = {};
      pd->getProgress(pdProgress);
      uint8_t frgn = 0;
      lastForeignQuery = pd->doesPdContainFrnCfg(&frgn);
      row["EID:Slot"] = d0["EID:Slt"];
      row["Type"] = json::String("DRIVE");
      row["Row"] = json::Number(rowNumber, 0);
      row["DID"] = d0["DID"];
      row["FSpace"] = json::String("-");
      row["State"] = frgn ? json::UnknownElement(json::String("Frgn")) : d0["State"];
      row["Size"] = d0["Size"];
      row["PDC"] = json::String(pdc);
      row["PI"] = yn(pi != 0);
      row["SED"] = yn(sed != 0);
      row["LS3"] = json::String(ls3);
      row["BT"] = yn(pdProgress[0] | pdProgress[1] | pdProgress[2] | pdProgress[3]);
      rows.Insert(row);
    }
    if (lastForeignQuery != 0) return;
  }
  for (const char* col : {"PI", "SED", "LS3", "Arr", "BT"}) row[col] = json::String("-");
  ArrayList<Spare*>* spares = nullptr;
  if (arrays_->getCount() == 0 || arrays_->get(0) == nullptr) return;
  arrays_->get(0)->getSpareList(&spares);
  for (uint16_t s = 0; spares != nullptr && s < spares->getCount(); ++s) {
    Spare* spare = spares->get(s);
    PhysicalDevice* pd = nullptr;
    if (spare == nullptr || spare->getPd(&pd) != 0 || pd == nullptr) continue;
    row["TR"] = json::String(pd->isPDdisabledForRemoval() != 0 ? "Y" : "N");
    uint8_t pdMissing = 0;
    pd->isPdMissing(&pdMissing);
    if (pdMissing) {
      for (const char* col :
           {"EID:Slot", "Row", "DID", "FSpace", "Size", "PDC", "PI", "SED", "LS3"})
        row[col] = json::String("-");
      row["Type"] = json::String("DRIVE");
      row["State"] = json::String("Msng");
      rows.Insert(row);
      continue;
    }
    json::Object d0;
    if (pd->PdInfo(d0) != 0) continue;
    row["EID:Slot"] = d0["EID:Slt"];
    row["Type"] = json::String("DRIVE");
    row["Row"] = json::String("-");
    row["DID"] = d0["DID"];
    row["FSpace"] = json::String("-");
    row["State"] = json::String(foreign ? "Frgn" : "DHS");
    row["Size"] = d0["Size"];
    for (const char* col : {"PDC", "PI", "SED", "LS3"}) row[col] = json::String("-");
    rows.Insert(row);
  }
}

}  // namespace tolmar
