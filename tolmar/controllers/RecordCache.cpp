#include "tolmar/controllers/RecordCache.h"

#include <cstring>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/controllers/KfxDataProvider.h"

namespace tolmar {

namespace {

void appendWord(std::string* key, uint32_t value) {
  for (int i = 0; i < 4; ++i) key->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A firmware answer leaves this plus its status as the last status (see
// sendToDriver).
constexpr int32_t kLastStatus = 0x2010000;

}  // namespace

bool RecordCache::keeps(const DpParams* params) {
  return params != nullptr &&
         (params->getKind() == kParamDcmd || params->getKind() == kParamDcdb);
}

std::string RecordCache::keyOf(const DpParams* params) {
  std::string key;
  if (params->getKind() == kParamDcmd) {
    const auto* d = static_cast<const DcmdKfxDpParams*>(params);
    key.push_back('D');
    appendWord(&key, d->getOpcode());
    // The mailbox as the frame carries it.
    const common::ByteView frame = d->getFrame()->view();
    for (size_t off = 28; off < 40; off += 4) appendWord(&key, bytes::get32(frame, off));
    appendWord(&key, d->getDataLength());
  } else {
    const auto* c = static_cast<const DcdbKfxDpParams*>(params);
    key.push_back('S');
    appendWord(&key, c->getFrameCommand());
    key.push_back(static_cast<char>(c->getTargetId()));
    key.push_back(static_cast<char>(c->getLun()));
    appendWord(&key, c->getDataLength());
    appendWord(&key, c->getSenseLength());
    for (uint8_t b : c->cdb()) key.push_back(static_cast<char>(b));
  }
  return key;
}

bool RecordCache::answer(const std::string& key, DpParams* params, int32_t* status) const {
  if (!keeps(params)) return false;
  auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  const Entry& e = it->second;
  if (!e.data.empty() && params->getBuffer() != nullptr)
    std::memcpy(params->getBuffer(), e.data.data(), e.data.size());
  if (params->getKind() == kParamDcmd) {
    uint8_t frame[kFrameSize] = {};
    for (size_t k = 0; k < 3; ++k) bytes::put32(frame, 28 + 4 * k, e.mbox[k]);
    static_cast<DcmdKfxDpParams*>(params)->takeReply(common::ByteView(frame, kFrameSize));
  } else {
    const auto* c = static_cast<const DcdbKfxDpParams*>(params);
    if (!e.sense.empty() && c->getSenseAddress() != 0)
      std::memcpy(bytes::pointerAt(c->getSenseAddress()), e.sense.data(), e.sense.size());
  }
  MarquelError::setLastError(kLastStatus + e.status);
  *status = e.status;
  return true;
}

void RecordCache::keep(const std::string& key, const DpParams* params, int32_t status) {
  if (!keeps(params)) return;
  if (status < 0 || status > 0xFF || status == kStatusDriverBusy || status == kStatusDcmdBusy)
    return;
  Entry e;
  e.status = status;
  const auto* kfx = static_cast<const KfxDpParams*>(params);
  const uint32_t length = kfx->getDataLength();
  // The buffer holds the answer after a success and after the two statuses
  // that come with data (0x55, 0x59); otherwise the command left it alone.
  const bool withData = status == 0 || status == 0x55 || status == 0x59;
  if (withData && length != 0 && params->getBuffer() != nullptr) {
    const auto* from = static_cast<const uint8_t*>(params->getBuffer());
    e.data.assign(from, from + length);
  }
  if (params->getKind() == kParamDcmd) {
    const auto* d = static_cast<const DcmdKfxDpParams*>(params);
    e.mbox[0] = d->getMbox0();
    e.mbox[1] = d->getMbox1();
    e.mbox[2] = d->getMbox2();
  } else {
    const auto* c = static_cast<const DcdbKfxDpParams*>(params);
    if (c->getSenseAddress() != 0 && c->getSenseLength() != 0) {
      const uint8_t* sense = bytes::pointerAt(c->getSenseAddress());
      e.sense.assign(sense, sense + c->getSenseLength());
    }
  }
  entries_[key] = std::move(e);
}

}  // namespace tolmar
