#include "tolmar/controllers/Cddp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <vector>
#include "platform/Os.h"

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/ControllerId.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/controllers/DravlibItDp.h"
#include "tolmar/controllers/KfxDataProvider.h"
#include "tolmar/controllers/Log.h"

namespace tolmar {

namespace {
int32_t& lastError() {
  static int32_t value = 0;
  return value;
}
constexpr size_t kCtrlInfoSize = 2488;
}  // namespace

void MarquelError::setLastError(int32_t status) { lastError() = status; }
int32_t MarquelError::takeLastError() {
  int32_t v = lastError();
  lastError() = 0;
  return v;
}

CddpData* CddpData::fromInfoRecord(common::ByteView info) {
  return new CddpData(bytes::get16(info, 2), bytes::get16(info, 6), bytes::get16(info, 0),
                      bytes::get16(info, 4));
}

LinuxCddp* LinuxCddp::getInstance() {
  static LinuxCddp instance;
  return &instance;
}

CddpData* LinuxCddp::getCddpData(ControllerId* id) {
  std::vector<uint8_t> record;
  return getCddpData(id, &record);
}

CddpData* LinuxCddp::getCddpData(ControllerId* id, std::vector<uint8_t>* record) {
  if (id == nullptr) return nullptr;
  LinuxKfxDataProvider* dp = LinuxKfxDataProvider::getInstance(0);
  if (dp == nullptr) return nullptr;
  std::vector<uint8_t> info(kCtrlInfoSize, 0);
  DcmdKfxDpParams params(0x01010000, 0u, 0u, 0u, info.data(), 0, 0, 0);
  params.setCtrlId(id);
  int32_t status = dp->process(&params);
  if (status == 0) {
    *record = info;
    return CddpData::fromInfoRecord(info);
  }
  if (status == kStatusDcmdBusy) controllerBusySeen = true;
  return nullptr;
}

int32_t LinuxCddp::getPciLocation(ControllerId* id, uint8_t (&record)[kPciInfoSize]) {
  auto* linuxId = dynamic_cast<LinuxCtrlId*>(id);
  if (linuxId == nullptr) return -1;
  LinuxControllerExplorer* explorer = LinuxControllerExplorer::getInstance();
  if (explorer == nullptr) return -1;
  uint8_t packed[kAdapterMapSize];
  int rc = explorer->getAdapterMap(packed);
  if (rc != 0) return rc;
  AdapterMap map = unpackAdapterMap(packed);
  int walked = 0;
  for (const AdapterMapEntry& e : map) {
    if (e.isEnd()) break;
    ++walked;
    if (e.host != linuxId->getHostNo()) continue;
    bytes::put32(record, 0, e.bus);
    bytes::put8(record, 4, e.device);
    bytes::put8(record, 5, e.function);
    bytes::put32(record, 80, e.domain);
    // The negotiated link width, as the PCI device reports it (bits 4-9).
    char dev[32];
    std::snprintf(dev, sizeof dev, "%04x:%02x:%02x.%x", e.domain, e.bus, e.device, e.function);
    std::optional<std::string> width =
        platform::os().readFile(std::string("/sys/bus/pci/devices/") + dev + "/current_link_width");
    uint16_t lanes =
        width ? static_cast<uint16_t>(std::strtoul(width->c_str(), nullptr, 10) & 0x3F) : 0;
    bytes::put16(record, 72,
                 static_cast<uint16_t>((bytes::get16(record, 72) & ~0x03F0) | (lanes << 4)));
  }
  return walked > 0 ? 0 : -1;
}

DvItCddp* DvItCddp::getInstance() {
  static DvItCddp instance;
  return &instance;
}

CddpData* DvItCddp::getCddpData(ControllerId* id) {
  auto* dvId = dynamic_cast<DvItCtrlId*>(id);
  if (dvId == nullptr) return nullptr;
  DravlibItDp* dp = DravlibItDp::getInstance(dvId->getType());
  if (dp == nullptr) return nullptr;
  std::vector<uint8_t> info(kCtrlInfoSize, 0);
  DravlibRequest req;
  req.setCmdType(DV_CTRL_CMD_TYPE);
  req.setCmd(DV_GET_CTRL_INFO);
  req.setCtrlId(dvId->getLibCtrlId());
  req.setData(info.data(), kCtrlInfoSize);
  uint32_t status = dp->processLibCommand(&req);
  if (status == kDvOk) return CddpData::fromInfoRecord(info);
  if (status == kDvInvalidController) {
    ctlLog(1, "Invalid controller\n");
    return nullptr;
  }
  if (status == kDvRecoverable) {
    return anyRecoveryFlag() ? CddpData::fromInfoRecord(info) : nullptr;
  }
  ctlLog(1, "GetCtrlInfo : ProcessLibCommand failed; retCode = 0x%X\n", status);
  return nullptr;
}

int32_t DvItCddp::getPciLocation(ControllerId* id, uint8_t (&record)[kPciInfoSize]) {
  auto* dvId = dynamic_cast<DvItCtrlId*>(id);
  if (dvId == nullptr) return -1;
  bytes::put32(record, 0, dvId->getBus());
  bytes::put8(record, 4, dvId->getDevice());
  bytes::put8(record, 5, dvId->getFunction());
  bytes::put32(record, 80, dvId->getDomain());
  return 0;
}

}  // namespace tolmar
