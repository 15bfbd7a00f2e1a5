// The summary row of one enclosure and the INQUIRY texts it shows.
#include <string>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/ExtEnclList.h"
#include "tolmar/model/SnapShotVuruZivager.h"
#include "tolmar/processors/enclosure/ShowEncInfoCp.h"

namespace tolmar {

namespace {

bool isCarrier(const EnclRecord& r) {
  return r.enclType == 4 && (r.enclSubtype == 1 || r.enclSubtype == 4);
}
bool isUbmSubtype(uint8_t subtype) { return subtype >= 8 && subtype <= 12; }
bool isUbmBackplane(const EnclRecord& r) { return r.enclType == 2 && isUbmSubtype(r.enclSubtype); }

// INQUIRY bytes [from, to] as text, bytes outside the printable range as blanks.
std::string inquiryField(common::ByteView driveInfo, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i <= to; ++i) {
    uint8_t c = bytes::get8(driveInfo, 4 + i);
    text += (c >= 0x20 && c <= 0x7E) ? static_cast<char>(c) : ' ';
  }
  ShowEncInfoCp::blankOrTrimText(text);
  return text;
}

}  // namespace

int32_t ShowEncInfoCp::enclosureInfo(uint16_t deviceId, SnapShotVuruZivager* manager,
                                     const std::vector<uint8_t>** info) {
  auto it = infoRecords_.find(deviceId);
  if (it == infoRecords_.end()) {
    ReadRecord rec;
    // No device has the id that marks "none": nothing to ask the firmware.
    rec.status = deviceId == kNoEnclDevice
                     ? -1
                     : readEnclPDInfo(manager->getController(), deviceId, &rec.bytes);
    it = infoRecords_.emplace(deviceId, std::move(rec)).first;
  }
  *info = &it->second.bytes;
  return it->second.status;
}

int32_t ShowEncInfoCp::getInquiryData(common::ByteView driveInfo, InquiryTexts* out) {
  logDebugMessage(3, "Entering ShowEncInfoCp::getInquiryData");
  out->vendor = inquiryField(driveInfo, 8, 15);
  out->product = inquiryField(driveInfo, 16, 31);
  out->revision = inquiryField(driveInfo, 32, 35);
  out->vendorSpecific = inquiryField(driveInfo, 36, 55);
  return 0;
}

int32_t ShowEncInfoCp::getEnclArrData(const EnclRecord* record, json::Array& rows,
                                      SnapShotVuruZivager* manager, CpController* controller) {
  logDebugMessage(3, "Entering ShowEncInfoCp::getEnclArrData");
  infoRecords_.clear();
  const EnclRecord& r = *record;
  Adapter* adapter = nullptr;
  if (manager == nullptr || manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
    handleOuput(-1, "Failed to Communicate with the Controller.");
    return -1;
  }
  if (manager->getPd(r.deviceId) == nullptr) {
    json::Object failure;
    crtDtldStatusForEncl(getCurrentCtrlNum(), static_cast<uint8_t>(r.deviceId), -1,
                         "Failed to get Physical drive Information", failure);
    shared().detailedStatus.Insert(failure);
    return -2;
  }
  EnclosureCapabilities caps;
  int32_t capsStatus = readEnclosureCapabilities(adapter, &caps);
  // The partner id counts as none when it cannot be read.
  uint16_t partner = kNoEnclDevice;
  const std::vector<uint8_t>* info = nullptr;
  if (capsStatus == 0 && caps.partnerDevId && enclosureInfo(r.deviceId, manager, &info) == 0)
    partner = bytes::get16(*info, encl::kPartnerOffset);
  if (capsStatus != 0) {
    handleOuput(-1, "Failed to get Connector Information");
    return -1;
  }

  std::string portText;
  if (!caps.enumeration) {
    portText = "Unavailable";
  } else {
    std::string connector;
    bool skipOverrides = false;
    if (!oem3Wording) {
      getEnclConnectorText(r.deviceId, r.enclSubtype, partner, &connector, manager);
    } else {
      logDebugMessage(3, "Entering ShowEncInfoCp::getEnclArrData enclPtr->subtype =%d",
                      r.enclSubtype);
      if (isUbmSubtype(r.enclSubtype)) {
        if (getEnclosurePortName(getCurrentCtrlNum(), r.deviceId, &connector, controller) != 0) {
          portText = "-";
          skipOverrides = true;
        }
      } else {
        ArrayList<PhysicalDevice*>* pds = nullptr;
        int32_t st = manager->getPdList(&pds);
        if (st != 0) return st;
        for (uint16_t i = 0; pds != nullptr && i < pds->getCount(); ++i) {
          uint16_t encl = 0, id = 0;
          PhysicalDevice* pd = pds->get(i);
          if (pd->getEnclDeviceId(&encl) != 0 || pd->getDeviceId(&id) != 0) continue;
          if (encl != r.deviceId || id == r.deviceId) continue;
          getEnclConnectorText(id, r.enclSubtype, partner, &connector, manager);
          break;
        }
      }
    }
    if (!skipOverrides) {
      portText = connector;
      if ((r.enclType == 3 || r.enclSubtype == 5 || r.enclSubtype == 6) && r.connectorIndex == 0xFF)
        portText = "-";
      bool pairedKind = r.enclSubtype == 1 || r.enclSubtype == 4 || isUbmSubtype(r.enclSubtype);
      if (!pairedKind && isEnclDeviceInMultiPath(r.deviceId, manager)) portText = "Multipath";
    }
  }

  int32_t st = enclosureInfo(r.deviceId, manager, &info);
  if (st != 0) {
    std::string text = getfwerrordescription(st);
    if (text.empty()) text = "Failed to get Enclosure Physical drive Information";
    json::Object failure;
    crtDtldStatusForEncl(getCurrentCtrlNum(), static_cast<uint8_t>(r.deviceId), st, text, failure);
    shared().detailedStatus.Insert(failure);
    return -2;
  }

  json::Object row;
  row["EID"] = json::Number(r.deviceId);
  row["State"] = json::String(r.isFaulty != 0 ? "Fault" : "OK");
  if (isCarrier(r) || isUbmBackplane(r)) {
    row["Slots"] = json::Number((*info)[259]);
    if (isCarrier(r)) row["SlotBP"] = json::Number(r.slotCount);
  } else {
    row["Slots"] = json::Number(r.slotCount);
  }
  row["PD"] = json::Number(r.pdCount);
  row["PS"] = json::Number(r.psCount);
  row["Fans"] = json::Number(r.fanCount);
  row["TSs"] = json::Number(r.tempSensorCount);
  row["Alms"] = json::Number(r.alarmCount);
  row["SIM"] = json::Number(r.simCount);
  row["Port#"] = json::String(portText);
  if (!isCarrier(r) && !isUbmBackplane(r)) {
    InquiryTexts inquiry;
    getInquiryData(*info, &inquiry);
    row["ProdID"] = json::String(inquiry.product);
    row["VendorSpecific"] = json::String(inquiry.vendorSpecific);
  }
  rows.Insert(row);
  return 0;
}

}  // namespace tolmar
