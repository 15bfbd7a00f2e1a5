// The drive table row of a drive, and the drive queries behind its columns:
// hot-spare kinds, the foreign state, ATA and NVMe identity data, and the
// drive's place in the configuration.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/infra/Numbers.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/Array.h"
#include "tolmar/model/DrivePlaces.h"
#include "tolmar/model/KfxData.h"
#include "tolmar/model/VuruZivager.h"

namespace tolmar {

namespace {

namespace rowb = tolmar::bytes;

constexpr int32_t kRowNotFound = -1;
constexpr uint8_t kScsiTape = 1;
constexpr uint16_t kStateJbod = 0x40;
constexpr uint8_t kIntfSas = 2, kIntfSata = 3, kIntfNvme = 5;
constexpr uint8_t kAutoPdCacheEpd = 5;
constexpr size_t kSpareEntryBytes = 40;

const char* stateAbbreviation(uint16_t state, common::ByteView info, bool global, bool dedicated) {
  switch (state) {
    case 0x00:
      return bytes::get8(info, 164) != 0 ? "UGUnsp" : "UGood";
    case 0x01:
      return bytes::get8(info, 164) != 0 ? "UBUnsp" : "UBad";
    case 0x02:
      return global ? "GHS" : dedicated ? "DHS" : "HSP";
    case 0x04:
      return "Sntze";
    case 0x10:
      return "Offln";
    case 0x11:
      return "Failed";
    case 0x14:
      return "Rbld";
    case 0x18:
      return "Onln";
    case 0x20:
      return "Cpybck";
    case 0x40:
      return "JBOD";
    case 0x80:
      return "UGShld";
    case 0x82:
      return "HSPShld";
    case 0x90:
      return "CFShld";
    default:
      return "-";
  }
}

const char* interfaceName(uint8_t code) {
  static const char* const names[] = {"Unknown", "Parallel SCSI", "SAS", "SATA",
                                      "FC",      "NVMe",          "AHCI"};
  return code < sizeof(names) / sizeof(names[0]) ? names[code] : "Unknown";
}

// Printable characters kept, every other byte a blank.
std::string printableText(common::ByteView field, size_t length) {
  std::string out(length, ' ');
  for (size_t k = 0; k < length; ++k) {
    const uint8_t c = rowb::get8(field, k);
    if (c >= 0x20 && c <= 0x7E) out[k] = static_cast<char>(c);
  }
  return out;
}

// Trailing white space removed, the first character always kept.
void trimTrailingBlanks(std::string* text) {
  size_t end = text->size();
  while (end > 1 &&
         ((*text)[end - 1] == ' ' || ((*text)[end - 1] >= '\t' && (*text)[end - 1] <= '\r')))
    --end;
  text->resize(end);
}

// The configuration's disk groups. Taken from the configuration itself, never
// through a call that may rebuild the snapshot: a rebuild releases the drive
// objects, the asking drive among them.
int32_t configuredDiskGroups(VuruZivager* rm, ArrayList<DiskGroup*>** out) {
  RmCfg* cfg = nullptr;
  int32_t st = rm->getRmCfg(&cfg);
  if (st != 0) return st;
  if (cfg == nullptr) return kRowNotFound;
  *out = cfg->getDiskGroupList();
  return 0;
}

std::string enclosureSlot(common::ByteView info) {
  const uint16_t encl = rowb::get16(info, 256);
  return (encl == 0xFFFF ? std::string(" ") : std::to_string(encl)) + ":" +
         std::to_string(bytes::get8(info, 259));
}

}  // namespace

bool PdDataKfx::isGlobalHSP() {
  const bool value = !info_.empty() && ((info_[188] >> 2) & 1) != 0;
  logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::isGlobalHSP) value=%d ", deviceId_,
                  value ? 1 : 0);
  return value;
}

bool PdDataKfx::isDedicatedHSP() {
  const bool value = !info_.empty() && ((info_[188] >> 3) & 1) != 0;
  logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::isDedicatedHSP) value=%d ", deviceId_,
                  value ? 1 : 0);
  return value;
}

void PdDataKfx::setFrnFwState(uint16_t state) {
  frnFwState_ = state;
  logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::setFrnFwState) frnFwState=%d", deviceId_,
                  state);
}

int32_t PdDataKfx::getFrnFwState(uint16_t* out) {
  *out = frnFwState_;
  logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::setFrnFwState) frnFwState=%d", deviceId_,
                  frnFwState_);
  return 0;
}

int32_t PdDataKfx::getSATAIdentifyData(uint8_t* buffer512) {
  int32_t st = getQvPdInfo();
  if (st != 0) return st;
  Controller* controller = getController();
  if (controller == nullptr) return kRowNotFound;
  // ATA PASS-THROUGH (12): PIO data-in, IDENTIFY DEVICE.
  const uint8_t cdb[12] = {0xA1, 0x08, 0x0B, 0, 0, 0, 0, 0, 0, 0xEC, 0, 0};
  std::memset(buffer512, 0, 512);
  DcdbKfxDpParams read(4, static_cast<uint8_t>(deviceId_ & 0xFF), 0, sizeof(cdb), cdb, 512,
                       buffer512, 2, 0, 0, 0, 0);
  return controller->processCommand(&read);
}

int32_t PdDataKfx::getSATAPDRevision(uint8_t* out68, uint8_t* length) {
  uint8_t identify[512];
  int32_t st = getSATAIdentifyData(identify);
  if (st != 0) return st;
  // ATA strings hold the first character of each word in its high byte.
  auto copySwapped = [&](size_t from, size_t count, uint8_t* to) {
    for (size_t k = 0; k + 1 < count; k += 2) {
      to[k] = identify[from + k + 1];
      to[k + 1] = identify[from + k];
    }
  };
  copySwapped(20, 20, out68);
  copySwapped(54, 40, out68 + 20);
  copySwapped(46, 8, out68 + 60);
  *length = 68;
  return 0;
}

int32_t PdDataKfx::getNVMeIdentityData(uint8_t* buffer4096) {
  logDebugMessage(3, "PdDataKfx::getNVMeIdentityData  Drive deviceID=%d ", deviceId_);
  Controller* controller = getController();
  if (controller == nullptr) return kRowNotFound;
  // The pass-through block: its header, then the submission entry (Identify
  // Controller).
  uint8_t block[212] = {};
  block[0] = 1;
  block[1] = 0x40;
  block[3] = 0x30;
  block[4] = 0x06;
  rowb::put32(block, 4 + 40, 1);
  const uint16_t id = info_.empty() ? deviceId_ : rowb::get16(info_, 0);
  NvmeKfxDpParams read(9, static_cast<uint8_t>(id & 0xFF), sizeof(block), block, 4096, buffer4096,
                       2, 0x32, 0, 0, 0, 0);
  int32_t st = controller->processCommand(&read);
  logDebugMessage(3, "PdDataKfx::getNVMeIdentityData  ret with %d ", st);
  return st;
}

int32_t PdDataKfx::getPdConfigInfo(uint8_t* dg, uint8_t* span, uint8_t* arm, uint8_t* layout) {
  VuruZivager* rm = VuruZivager::getInstance(getController());
  Adapter* adapter = nullptr;
  if (rm == nullptr || rm->getAdapter(&adapter) != 0 || adapter == nullptr) return kRowNotFound;
  RmCfg* cfg = nullptr;
  int32_t st = rm->getRmCfg(&cfg);
  if (st != 0) return st;
  if (cfg == nullptr) return kRowNotFound;
  // One walk of the configuration answers every drive of it.
  if (cfg->getDrivePlaces() == nullptr)
    cfg->setDrivePlaces(
        std::make_shared<const DrivePlaces>(DrivePlaces::build(cfg, rm->getRmData(), adapter)));
  DrivePlace place;
  bool complete = false;
  st = cfg->getDrivePlaces()->find(deviceId_, &place, &complete);
  if (st != 0 && !complete) return st;
  *dg = place.group;
  if (place.layout != 0) {
    *span = place.span;
    *arm = place.arm;
  }
  if (layout != nullptr) *layout = place.layout;
  logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::getPdConfigInfo) DG=%d span=%d arm=%d",
                  deviceId_, *dg, *span, *arm);
  return st == 0 ? 0 : kRowNotFound;
}

int32_t PdDataKfx::getDedicatedDGList(std::vector<uint8_t>* out) {
  logDebugMessage(3, "Drive deviceID=%d (PdDataKfx::getDedicatedDGList) ", deviceId_);
  VuruZivager* rm = VuruZivager::getInstance(getController());
  auto* rmData = rm != nullptr ? dynamic_cast<RmDataKfx*>(rm->getRmData()) : nullptr;
  if (rmData == nullptr) return kRowNotFound;
  const std::vector<uint8_t>* kept = nullptr;
  int32_t st = rmData->cfgRecord(&kept);
  if (st != 0) return st;
  const std::vector<uint8_t>& rec = *kept;
  ArrayList<DiskGroup*>* groups = nullptr;
  st = configuredDiskGroups(rm, &groups);
  if (st != 0 || groups == nullptr || groups->getCount() == 0) return st;

  // Disk groups that count: arrays readable, first volume not an EPD.
  std::vector<DiskGroup*> counted;
  for (uint16_t g = 0; g < groups->getCount(); ++g) {
    ArrayList<Array*>* arrays = nullptr;
    if (groups->get(g)->getArrayList(&arrays) != 0 || arrays == nullptr) continue;
    bool epd = false;
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (arrays->getCount() > 0 && arrays->get(0) != nullptr &&
        arrays->get(0)->getVdList(&vds) == 0 && vds != nullptr && vds->getCount() > 0 &&
        vds->get(0) != nullptr)
      epd = vds->get(0)->isVolumeEPD();
    if (!epd) counted.push_back(groups->get(g));
  }

  // This drive's spare entry and the arrays it stands for.
  if (rec.size() < 32) return kRowNotFound;
  const common::ByteView r(rec);
  const size_t nArrays = rowb::get16(r, 4), arraySize = rowb::get16(r, 6);
  const size_t nVds = rowb::get16(r, 8), vdSize = rowb::get16(r, 10);
  const size_t nSpares = rowb::get16(r, 12);
  const size_t sparesAt = 32 + nArrays * arraySize + nVds * vdSize;
  std::vector<uint16_t> refs;
  bool haveEntry = false;
  for (size_t s = 0; s < nSpares; ++s) {
    const size_t at = sparesAt + s * kSpareEntryBytes;
    if (at + kSpareEntryBytes > rec.size()) break;
    if (rowb::get16(r, at) != deviceId_) continue;
    haveEntry = true;
    const size_t count = std::min<size_t>(bytes::get8(r, at + 7), (kSpareEntryBytes - 8) / 2);
    for (size_t k = 0; k < count; ++k) refs.push_back(rowb::get16(r, at + 8 + 2 * k));
    break;
  }
  if (!haveEntry) return 0;

  for (size_t n = 0; n < counted.size(); ++n) {
    ArrayList<Array*>* arrays = nullptr;
    st = counted[n]->getArrayList(&arrays);
    if (st != 0) return st;
    bool all = arrays != nullptr && arrays->getCount() > 0;
    for (uint16_t a = 0; all && a < arrays->getCount(); ++a) {
      uint16_t ref = 0;
      all = arrays->get(a) != nullptr && arrays->get(a)->getArrayRef(&ref) == 0 &&
            std::find(refs.begin(), refs.end(), ref) != refs.end();
    }
    logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::getDedicatedDGList) found=%d in dg=%d",
                    deviceId_, all ? 1 : 0, static_cast<int>(n));
    if (all) out->push_back(static_cast<uint8_t>(n));
  }
  return 0;
}

void PdDataKfx::tapeRow(json::Object& row) {
  const common::ByteView i(info_);
  row["EID:Slt"] = json::String(enclosureSlot(i));
  row["DID"] = json::Number(rowb::get16(i, 0));
  const uint16_t state = rowb::get16(i, 184);
  row["State"] = json::String(state == 0 ? "UGood" : state == 1 ? "UBad" : "-");
  row["DG"] = json::String("-");
  row["Size"] = json::String("-");
  row["Intf"] = json::String(interfaceName(bytes::get8(i, 401) <= 5 ? bytes::get8(i, 401) : 0));
  row["Med"] = json::String("TAPE");
  row["SED"] = json::String("-");
  row["PI"] = json::String("-");
  row["SeSz"] = json::String("-");
  // The product identification as the device gave it, up to its first zero.
  row["Model"] = json::String(rowb::text(i, 20, 16));
  row["Sp"] = json::String("-");
  row["Type"] = json::String("-");
}

int32_t PdDataKfx::PdInfo(json::Object& row) {
  int32_t st = getQvPdInfo();
  logDebugMessage(3, "Drive deviceID=%d (PdDataKfx::PdInfo) retCode=%d ", deviceId_, st);
  if (st != 0) return st;
  Adapter* adapter = nullptr;
  if (VuruZivager* rm = VuruZivager::getInstance(getController()); rm != nullptr)
    rm->getAdapter(&adapter);
  const common::ByteView i(info_);
  if (bytes::get8(i, 165) == kScsiTape) {
    tapeRow(row);
    return 0;
  }

  row["EID:Slt"] = json::String(enclosureSlot(i));
  row["DID"] = json::Number(rowb::get16(i, 0));
  const uint16_t state = frnFwState_ != 0xFFFF ? frnFwState_ : rowb::get16(i, 184);
  row["State"] = json::String(stateAbbreviation(state, i, isGlobalHSP(), isDedicatedHSP()));

  if ((bytes::get8(i, 188) >> 4) & 1) {
    row["DG"] = json::String("F");
  } else if (isDedicatedHSP()) {
    std::vector<uint8_t> groups;
    getDedicatedDGList(&groups);
    std::string text;
    for (size_t k = 0; k < groups.size(); ++k)
      text += (k == 0 ? "" : ",") + std::to_string(groups[k]);
    row["DG"] = json::String(text);
  } else {
    uint8_t dg = 0, span = 0, arm = 0;
    if (getPdConfigInfo(&dg, &span, &arm) == 0)
      row["DG"] = json::Number(dg);
    else
      row["DG"] = json::String("-");
  }

  const bool epd = (bytes::get8(i, 409) >> 7) & 1;
  const uint64_t raw = rowb::get64(i, 232);
  const uint64_t blocks = state == kStateJbod || epd ? raw : rowb::get64(i, 248);
  const uint16_t blockSize = rowb::get16(i, 404);
  const bool smallSectors = blockSize == 0 || blockSize == 512;
  std::string size;
  if (oem3Wording)
    size = formatNominalDriveSize(raw, blockSize);
  else if (smallSectors)
    size = formatSizeUnits(blocks / 2);
  else
    size = formatSizeUnits(uint64_t{blockSize / 1024u} * blocks);
  row["Size"] = json::String(size);

  const uint8_t intf = static_cast<uint8_t>(bytes::get8(i, 189) >> 4);
  row["Intf"] = json::String(interfaceName(intf));
  if (bytes::get8(i, 370) == 1)
    row["Med"] = json::String("SSD");
  else if (bytes::get8(i, 370) == 0)
    row["Med"] = json::String("HDD");
  row["SED"] = json::String((bytes::get8(i, 368) & 0x01) != 0 ? "Y" : "N");
  row["PI"] = json::String((bytes::get8(i, 408) & 0x10) != 0 ? "Y" : "N");
  row["SeSz"] =
      json::String(smallSectors ? std::string("512B") : formatSizeUnits(blockSize / 1024u));

  const std::string inquiryModel = printableText(rowb::from(i, 20), 16);
  std::string model;
  if (intf == kIntfSas || bytes::get8(i, 400) != 0) {
    model = inquiryModel;
  } else if (intf == kIntfSata) {
    uint8_t revision[68] = {};
    uint8_t length = 0;
    if (getSATAPDRevision(revision, &length) == 0) {
      model = printableText(rowb::from(rowb::view(revision), 20), 40);
      trimTrailingBlanks(&model);
    } else {
      model = inquiryModel;
    }
  } else if (intf == kIntfNvme) {
    std::vector<uint8_t> identify(4096, 0);
    model = getNVMeIdentityData(identify.data()) == 0 ? printableText(rowb::from(identify, 24), 40)
                                                      : inquiryModel;
  } else {
    model = "N/A";
  }
  row["Model"] = json::String(model);

  const uint8_t power = bytes::get8(i, 358);
  row["Sp"] = json::String(power == 0 ? "U" : power == 0xFF ? "T" : power == 1 ? "D" : "-");

  if (!epd) {
    row["Type"] = json::String("-");
  } else if (adapter != nullptr) {
    uint8_t setting = 0;
    if (adapter->getAutoPDCache(&setting) == 0)
      row["Type"] = json::String(setting == kAutoPdCacheEpd ? "EPD" : "JBOD");
  }
  return 0;
}

}  // namespace tolmar
