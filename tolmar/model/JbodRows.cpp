// The rows of drives that the host sees through a volume of their own (JBOD
// and emulated-drive volumes): which virtual drive uses a drive, the drives
// of a virtual drive, and the JBOD row itself.
#include <cstring>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/infra/Numbers.h"
#include "tolmar/model/Array.h"
#include "tolmar/model/KfxData.h"

namespace tolmar {

namespace jbodrows {

constexpr uint32_t kOpLdInfo = 0x03020000;
constexpr size_t kLdInfoSize = 384;
constexpr size_t kLdInfoBlocks = 256;
constexpr size_t kVendorOffset = 12;
constexpr size_t kVendorLength = 8;
constexpr size_t kCfgHeader = 32;
constexpr size_t kVdSpansOffset = 64;
constexpr size_t kVdSpanEntry = 24;
constexpr uint8_t kVdSpansHeld = 8;
constexpr size_t kArrayRowsOffset = 32;
constexpr size_t kArrayRowsHeld = 32;
constexpr uint16_t kListRoom = 32;
constexpr size_t kVdEntryMin = 256;

uint16_t targetIdOf(RaidElementData* data) {
  auto* id = dynamic_cast<VdIdKfx*>(data->getId());
  return id != nullptr ? id->getTargetId() : 0;
}

// The drives of the virtual drive with the target id, as the controller's
// RAID manager lists them.
int32_t drivesOfVd(Controller* controller, uint8_t targetId, ArrayList<PhysicalDevice*>* list) {
  VuruZivager* rm = VuruZivager::getInstance(controller);
  if (rm == nullptr) return kRmNotThere;
  return rm->getPdListInLd(list, targetId);
}

}  // namespace jbodrows

int32_t PdDataKfx::getPDVendorName(std::string* out) {
  int32_t st = getQvPdInfo();
  if (st != 0) return st;
  if (out == nullptr) return kRmNotThere;
  *out = bytes::text(info_, jbodrows::kVendorOffset, jbodrows::kVendorLength);
  logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::getPDVendorName) value=%s", deviceId_,
                  out->c_str());
  return 0;
}

int32_t PdDataKfx::getPdVdConfig(VirtualDisk** out) {
  VuruZivager* rm = VuruZivager::getInstance(getController());
  Adapter* adapter = nullptr;
  if (out == nullptr || rm == nullptr || rm->getAdapter(&adapter) != 0 || adapter == nullptr)
    return kRmNotThere;
  ArrayList<DiskGroup*>* groups = nullptr;
  int32_t st = rm->getDiskGroupList(&groups);
  if (st != 0) return st;
  // The first virtual drive of the latest array that has any.
  VirtualDisk* vd = nullptr;
  for (uint16_t g = 0; groups != nullptr && g < groups->getCount(); ++g) {
    ArrayList<Array*>* arrays = nullptr;
    if (groups->get(g)->getArrayList(&arrays) != 0 || arrays == nullptr) return kRmNotThere;
    for (uint16_t a = 0; a < arrays->getCount(); ++a) {
      Array* array = arrays->get(a);
      if (array == nullptr) return kRmNotThere;
      ArrayList<VirtualDisk*>* vds = nullptr;
      if (array->getVdList(&vds) == 0 && vds != nullptr) {
        if (vds->getCount() == 0 || vds->get(0) == nullptr) return kRmNotThere;
        vd = vds->get(0);
      }
      ArrayList<PhysicalDevice*>* pds = nullptr;
      st = array->getPdList(&pds);
      if (st != 0) return st;
      for (uint16_t p = 0; pds != nullptr && p < pds->getCount(); ++p) {
        const RaidElementId* id = pds->get(p) != nullptr ? pds->get(p)->getId() : nullptr;
        if (id == nullptr || id->getNumber() != deviceId_) continue;
        *out = vd;
        logDebugMessage(3, "PdDataKfx::getPdVdConfig Exiting");
        return 0;
      }
    }
  }
  logDebugMessage(3, "PdDataKfx::getPdVdConfig Exiting with -1");
  return kRmNotThere;
}

int32_t RmDataKfx::getPdListInLd(ArrayList<PhysicalDevice*>* list, uint8_t targetId) {
  if (list == nullptr) return kRmNotThere;
  if (!drivesRead_) {
    std::vector<uint16_t> ids;
    if (readDeviceIds(&ids) != 0) return kRmNotThere;
  }
  const std::vector<uint8_t>* kept = nullptr;
  int32_t st = cfgRecord(&kept);
  if (st != 0) return st;
  const std::vector<uint8_t>& rec = *kept;
  if (rec.size() < jbodrows::kCfgHeader) return kRmNotThere;
  const common::ByteView r(rec);
  const size_t nArrays = bytes::get16(r, 4), arraySize = bytes::get16(r, 6);
  const size_t nVds = bytes::get16(r, 8), vdSize = bytes::get16(r, 10);
  const bool extended = arraySize == 544;
  // Entries of a size this reader does not know, or a record cut short, are
  // not believed.
  if ((nArrays != 0 && arraySize != 288 && arraySize != 544) ||
      (nVds != 0 && vdSize < jbodrows::kVdEntryMin) ||
      jbodrows::kCfgHeader + nArrays * arraySize + nVds * vdSize > rec.size())
    return kRmNotThere;
  const common::ByteView arrays = bytes::from(r, jbodrows::kCfgHeader);
  const common::ByteView vds = bytes::from(arrays, nArrays * arraySize);
  for (size_t v = 0; v < nVds; ++v) {
    const common::ByteView vd = bytes::from(vds, v * vdSize);
    if (bytes::get8(vd, 0) != targetId) continue;
    const uint8_t depth =
        bytes::get8(vd, 37) < jbodrows::kVdSpansHeld ? bytes::get8(vd, 37) : jbodrows::kVdSpansHeld;
    for (uint8_t s = 0; s < depth; ++s) {
      const uint16_t ref =
          bytes::get16(vd, jbodrows::kVdSpansOffset + jbodrows::kVdSpanEntry * s + 16);
      for (size_t a = 0; a < nArrays; ++a) {
        const common::ByteView array = bytes::from(arrays, a * arraySize);
        if (bytes::get16(array, extended ? 12 : 10) != ref) continue;
        const size_t stride = extended ? 16 : 8;
        size_t rows = extended ? bytes::get16(array, 8) : bytes::get8(array, 8);
        if (rows > jbodrows::kArrayRowsHeld) rows = jbodrows::kArrayRowsHeld;
        for (size_t row = 0; row < rows; ++row) {
          const uint16_t id = bytes::get16(array, jbodrows::kArrayRowsOffset + stride * row);
          for (PhysicalDevice* pd : drives_) {
            const RaidElementId* eid = pd->getId();
            if (eid == nullptr || eid->getNumber() != id) continue;
            list->add(pd);
            break;
          }
        }
      }
    }
  }
  return 0;
}

int32_t VdDataKfx::getBlockSizeOfVd(uint16_t* out) {
  ArrayList<PhysicalDevice*> drives(jbodrows::kListRoom);
  jbodrows::drivesOfVd(getController(), static_cast<uint8_t>(jbodrows::targetIdOf(this)), &drives);
  uint16_t size = 0;
  for (uint16_t i = 0; i < drives.getCount(); ++i) {
    uint8_t missing = 1;
    drives.get(i)->isPdMissing(&missing);
    if (missing != 0) continue;
    int32_t st = drives.get(i)->getBlockSize(&size);
    if (st != 0) return st;
    break;
  }
  if (out != nullptr) *out = size;
  return 0;
}

int32_t VdDataKfx::JbodInfo(json::Object& row) {
  logDebugMessage(3, "Entering VdDataKfx::JbodInfo");
  const uint16_t target = jbodrows::targetIdOf(this);
  ArrayList<PhysicalDevice*> drives(jbodrows::kListRoom);
  jbodrows::drivesOfVd(getController(), static_cast<uint8_t>(target), &drives);

  std::vector<uint8_t> info(jbodrows::kLdInfoSize, 0);
  Controller* controller = getController();
  if (controller == nullptr) return kRmNotThere;
  DcmdKfxDpParams read(jbodrows::kOpLdInfo, target & 0xFFu, 0u, 0u, info.data(),
                       static_cast<uint32_t>(info.size()), 0, 0);
  int32_t st = controller->processCommand(&read);
  if (st != 0) return st;
  const uint64_t blocks = bytes::get64(info, jbodrows::kLdInfoBlocks);
  uint16_t blockSize = 0;
  getBlockSizeOfVd(&blockSize);
  const uint64_t kib =
      blockSize == 0 || blockSize == 512 ? blocks / 2 : uint64_t{blockSize / 1024u} * blocks;
  const std::string size = oem3Wording ? formatSizeUnits2(kib) : formatSizeUnits(kib);

  row["ID"] = json::Number(target);
  PhysicalDevice* pd = drives.getCount() > 0 ? drives.get(0) : nullptr;
  uint8_t missing = 1;
  if (pd != nullptr) pd->isPdMissing(&missing);
  if (missing != 0) return kRmNotThere;

  json::Object drive;
  pd->PdInfo(drive);
  for (const char* key : {"EID:Slt", "DID", "State", "Intf", "Med"}) row[key] = drive[key];
  row["Size"] = json::String(size);
  for (const char* key : {"SeSz", "Model"}) row[key] = drive[key];
  std::string vendor;
  pd->getPDVendorName(&vendor);
  row["Vendor"] = json::String(vendor);
  std::string port;
  pd->getPDConnectorName(&port);
  row["Port"] = json::String(port);
  logDebugMessage(3, "Exiting VdDataKfx::JbodInfo");
  return 0;
}

}  // namespace tolmar
