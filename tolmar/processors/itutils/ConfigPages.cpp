// Configuration pages of HBA controllers, read through the library's
// direct-command pass-through.
#include <algorithm>
#include <cstring>
#include <memory>

#include "tolmar/controllers/DravlibItDp.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/processors/itutils/ConfigPageRecords.h"
#include "tolmar/processors/itutils/ITUtils.h"

namespace tolmar {

namespace {

// Data room of the record that asks for a page header.
constexpr size_t kHeaderRequestRoom = 32;
// A page request's nominal length in 4-byte units.
constexpr uint8_t kNominalPageLength = 4;

struct PageId {
  uint8_t type;
  uint8_t number;
  uint8_t extType;
  bool extended() const { return (type & 0x0F) == kPageTypeExtended; }
};

// Sends one page record to the library; the library's code.
int32_t sendPageRequest(DravlibItDp* provider, uint32_t libCtrlId, QV_SAS_CONFIG_PAGE& record) {
  DV_DCMD_INPUT_S input;
  input.set(static_cast<uint32_t>(record.size()), kConfigPageOpcode, record.bytes());
  DravlibRequest request;
  request.setCmdType(DV_PASSTHRU_CMD_TYPE);
  request.setCmd(DV_SEND_DCMD_PASSTHRU);
  request.setCtrlId(libCtrlId);
  request.raw[16] = 1;
  request.setData(input.raw, DV_DCMD_INPUT_S::kSize);
  return static_cast<int32_t>(provider->processLibCommand(&request));
}

// Asks for the page header, then reads the page from NVRAM with the length
// the header gave. 0 and the page record; -1 when the header cannot be read;
// the library's code when the page cannot be read.
int32_t readHeaderFirst(DravlibItDp* provider, uint32_t libCtrlId, const PageId& page,
                        std::unique_ptr<QV_SAS_CONFIG_PAGE>* result) {
  QV_SAS_CONFIG_PAGE header(kHeaderRequestRoom);
  header.setRequest(kPageActionHeader, page.type, page.number, page.extType, kNominalPageLength);
  if (sendPageRequest(provider, libCtrlId, header) != 0) return -1;

  const uint8_t length =
      page.extended() ? static_cast<uint8_t>(header.extPageLength()) : header.pageData()[1];
  // Never less room than a header request: callers copy a fixed number of
  // bytes of the page, and a short page leaves the rest zero.
  auto read = std::make_unique<QV_SAS_CONFIG_PAGE>(
      std::max<size_t>(size_t{4} * length, kHeaderRequestRoom));
  read->setRequest(kPageActionReadNvram, page.type, page.number, page.extType, length);
  const int32_t code = sendPageRequest(provider, libCtrlId, *read);
  if (code == 0) *result = std::move(read);
  return code;
}

}  // namespace

int32_t ITUtils::GetManufacturingPage5(uint32_t type, uint32_t libCtrlId, uint8_t* out) {
  logDebugMessage(3, "Entering ITUtils::GetManufacturingPage5");
  DravlibItDp* provider = DravlibItDp::getInstance(type);
  if (provider == nullptr || out == nullptr) return -1;
  std::unique_ptr<QV_SAS_CONFIG_PAGE> page;
  const int32_t code =
      readHeaderFirst(provider, libCtrlId, PageId{kPageTypeManufacturing, 5, 0}, &page);
  if (code != 0) return code;
  std::memcpy(out, page->pageData(), kManufacturingPage5Bytes);
  logDebugMessage(3, "Exiting ITUtils::GetManufacturingPage5");
  return 0;
}

}  // namespace tolmar
