// Configuration pages of the SAS core, passed through the firmware in one
// command whose buffer carries the request head and then the page.
#include <cstring>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/KfxDataProvider.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace cfgpages {

constexpr uint32_t kOpConfigPage = 0x07040000;
constexpr size_t kHead = 31;
constexpr size_t kPhyPageSize = 28;
constexpr size_t kHeaderSize = 4;
constexpr uint8_t kActionHeader = 0;
constexpr uint8_t kActionCurrent = 1;
constexpr uint8_t kActionNvram = 6;
constexpr uint8_t kActionWriteCurrent = 2;
constexpr uint8_t kActionWriteNvram = 4;
constexpr uint16_t kExtPageLength = 28;
constexpr uint8_t kExtPageTypeSasPhy = 0x13;
constexpr uint8_t kPageTypeExtended = 0x0F;
constexpr uint8_t kPageTypeManufacturing = 9;
constexpr uint32_t kMfgPageNumber = 8;
constexpr size_t kMfgFixed = 28;
constexpr size_t kMfgEntry = 20;
constexpr size_t kMfgCountOffset = 24;
constexpr size_t kMfgFirstRead = kMfgFixed + kMfgEntry;
// Entries beyond this do not fit the one-byte page length.
constexpr size_t kMfgMaxEntries = 11;
constexpr size_t kMaxPageLength = 255;

struct Request {
  uint8_t action;
  uint8_t byte1;
  uint16_t extPageLength;
  uint8_t extPageType;
  uint8_t pageLength;
  uint8_t pageNumber;
  uint8_t pageType;
  uint32_t pageAddress;
};

std::vector<uint8_t> build(const Request& q, size_t pageBytes) {
  std::vector<uint8_t> r(kHead + pageBytes, 0);
  r[0] = q.action;
  r[1] = q.byte1;
  bytes::put16(r, 4, q.extPageLength);
  r[6] = q.extPageType;
  r[21] = q.pageLength;
  r[22] = q.pageNumber;
  r[23] = q.pageType;
  bytes::put32(r, 24, q.pageAddress);
  return r;
}

uint8_t action(uint8_t nvram) { return nvram != 0 ? kActionNvram : kActionCurrent; }
// A write names a write action: a read action would leave the page as it
// was and still answer success.
uint8_t writeAction(uint8_t nvram) { return nvram != 0 ? kActionWriteNvram : kActionWriteCurrent; }

}  // namespace cfgpages

int32_t AdapterDataKfx::sendConfigPage(std::vector<uint8_t>& request) {
  if (LinuxKfxDataProvider::getInstance() == nullptr) return -1;
  return sendDcmd(cfgpages::kOpConfigPage, 0, request.data(),
                  static_cast<uint32_t>(request.size()));
}

int32_t AdapterDataKfx::getConfigPageInfo(uint32_t phy, uint8_t* page28) {
  using namespace cfgpages;
  logDebugMessage(3, "Entering AdapterDataKfx::getConfigPageInfo");
  if (page28 == nullptr) return -1;
  uint32_t count = 0;
  int32_t st = getPhyCount(&count);
  if (st != 0) return st;
  if (count == 0 || phy > count - 1) return -1;
  // PHYs from 8 on are addressed from 0 again, with the upper-half flag.
  bool upper = phy > 7;
  std::vector<uint8_t> q = build({kActionCurrent, 0, kExtPageLength, kExtPageTypeSasPhy, 0, 1,
                                  kPageTypeExtended, upper ? phy - 8 : phy},
                                 kPhyPageSize);
  if (upper) q[28] = 1;
  st = sendConfigPage(q);
  if (st == 0) std::memcpy(page28, q.data() + kHead, kPhyPageSize);
  return st;
}

int32_t AdapterDataKfx::getConfigPageInfoHMI2(uint32_t phy, uint8_t* page28) {
  using namespace cfgpages;
  logDebugMessage(3, "Entering AdapterDataKfx::getConfigPageInfoHMI2");
  if (page28 == nullptr) return -1;
  uint32_t count = 0;
  int32_t st = getPhyCount(&count);
  if (st != 0) return st;
  if (count == 0 || phy > count - 1) return -1;
  std::vector<uint8_t> q =
      build({kActionCurrent, 1, kExtPageLength, kExtPageTypeSasPhy, 0, 1, kPageTypeExtended, phy},
            kPhyPageSize);
  st = sendConfigPage(q);
  if (st == 0) std::memcpy(page28, q.data() + kHead, kPhyPageSize);
  return st;
}

int32_t AdapterDataKfx::getConfigPageHeader(uint32_t pageType, uint32_t extPageType,
                                            uint32_t pageNumber, uint32_t pageAddress,
                                            uint8_t* header4) {
  using namespace cfgpages;
  if (header4 == nullptr) return -1;
  std::vector<uint8_t> q =
      build({kActionHeader, 1, kExtPageLength, static_cast<uint8_t>(extPageType), 0,
             static_cast<uint8_t>(pageNumber), static_cast<uint8_t>(pageType), pageAddress},
            kHeaderSize);
  int32_t st = sendConfigPage(q);
  if (st == 0) std::memcpy(header4, q.data() + kHead, kHeaderSize);
  return st;
}

// The page as long as its header says, handed over with that length.
int32_t AdapterDataKfx::getConfigPageGeneric(uint32_t pageType, uint32_t extPageType,
                                             uint32_t pageNumber, uint32_t pageAddress,
                                             uint8_t nvram, std::vector<uint8_t>* page,
                                             uint32_t* length) {
  using namespace cfgpages;
  logDebugMessage(3, "Entering AdapterDataKfx::getConfigPageGeneric");
  if (page == nullptr || length == nullptr) return -1;
  uint8_t header[kHeaderSize] = {};
  if (getConfigPageHeader(pageType, extPageType, pageNumber, pageAddress, header) != 0) return -1;
  size_t pageLength = header[1];
  std::vector<uint8_t> q =
      build({action(nvram), 1, kExtPageLength, static_cast<uint8_t>(extPageType), 0,
             static_cast<uint8_t>(pageNumber), static_cast<uint8_t>(pageType), pageAddress},
            pageLength);
  int32_t st = sendConfigPage(q);
  if (st != 0) return st;
  page->assign(q.begin() + kHead, q.end());
  *length = static_cast<uint32_t>(pageLength);
  return 0;
}

// Manufacturing page 8: a 28-byte fixed part and 20-byte entries, their
// count at page byte 24. The first read takes one entry; a longer page is
// read again whole.
int32_t AdapterDataKfx::readManufacturingPage(uint32_t pageType, uint32_t, uint32_t pageNumber,
                                              uint32_t pageAddress, uint8_t nvram,
                                              std::vector<uint8_t>* page, uint32_t* length) {
  using namespace cfgpages;
  logDebugMessage(3, "Entering AdapterDataKfx::readManufacturingPage");
  if (page == nullptr || length == nullptr || pageNumber != kMfgPageNumber) return -1;
  auto request = [&](size_t pageBytes) {
    return build({action(nvram), 1, 0, 0, static_cast<uint8_t>(pageBytes),
                  static_cast<uint8_t>(pageNumber), static_cast<uint8_t>(pageType), pageAddress},
                 pageBytes);
  };
  std::vector<uint8_t> q = request(kMfgFirstRead);
  int32_t st = sendConfigPage(q);
  if (st != 0) return st;
  size_t entries = q[kHead + kMfgCountOffset];
  if (entries > kMfgMaxEntries) return -1;
  if (entries > 1) {
    q = request(kMfgFixed + kMfgEntry * entries);
    st = sendConfigPage(q);
    if (st != 0) return st;
  }
  page->assign(q.begin() + kHead, q.end());
  *length = static_cast<uint32_t>(q.size() - kHead);
  return 0;
}

int32_t AdapterDataKfx::writeManufacturingPage(uint32_t pageType, uint32_t extPageType,
                                               uint32_t pageNumber, uint32_t pageAddress,
                                               uint8_t nvram, const std::vector<uint8_t>* page,
                                               uint32_t length) {
  using namespace cfgpages;
  logDebugMessage(3, "Entering AdapterDataKfx::writeManufacturingPage");
  if (page == nullptr || pageType != kPageTypeManufacturing || pageNumber != kMfgPageNumber ||
      length > kMaxPageLength || length > page->size())
    return -1;
  std::vector<uint8_t> q = build(
      {writeAction(nvram), 1, 0, static_cast<uint8_t>(extPageType), static_cast<uint8_t>(length),
       static_cast<uint8_t>(pageNumber), static_cast<uint8_t>(pageType), pageAddress},
      length);
  std::memcpy(q.data() + kHead, page->data(), length);
  return sendConfigPage(q);
}

}  // namespace tolmar
