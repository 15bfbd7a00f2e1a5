// The enclosure control page (alarm, identify, raw control bytes) and the
// download microcode status of an SES enclosure.
#include <cstdio>
#include <cstring>
#include <vector>

#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/model/SESElement.h"
#include "velkor/support/StorDebug.h"

namespace {

// Where an element's control element sits in the control page.
struct ControlSlot {
  size_t header = 0;
  size_t position = 0;
};

}  // namespace

namespace sescontrol {

// Composes the enclosure control page for the element at slot and lets
// change set its four control bytes; answers the send's result.
template <class Change>
Ret sendControl(SES2EnclosureDevice& enclosure,
                const std::vector<CRVN_SES_TYPE_DESCRIPTOR_HEADER>& headers,
                const Buffer& configuration, ControlSlot slot, Change change) {
  size_t length = 8;
  for (const auto& h : headers) length += 4u * h.numberOfPossibleElements + 4;
  if (slot.header >= headers.size() ||
      slot.position >= headers[slot.header].numberOfPossibleElements)
    return Ret(Ret::kResourceFailure);
  std::vector<uint8_t> page(length, 0);
  page[0] = 0x02;
  page[2] = static_cast<uint8_t>((length - 4) >> 8);
  page[3] = static_cast<uint8_t>(length - 4);
  for (int i = 4; i < 8; ++i)
    page[static_cast<size_t>(i)] = configuration.getByte(static_cast<uint64_t>(i));
  size_t offset = 8;
  for (size_t h = 0; h < slot.header; ++h) offset += 4u * headers[h].numberOfPossibleElements + 4;
  offset += 4 + 4 * slot.position;  // past the type's overall control element
  change(&page[offset]);
  return enclosure.sendDiagnosticPage(SES_PAGE_CONTROL_STATUS, page.data(),
                                      static_cast<uint32_t>(length));
}

}  // namespace sescontrol

namespace {

// The control element of an element: where the decoder found it, or else the
// last header of its type and its rank among the enclosure's elements of that
// type. False when the element has no place in the page.
bool locate(const SES2EnclosureDevice& enclosure,
            const std::vector<CRVN_SES_TYPE_DESCRIPTOR_HEADER>& headers, const SESElement& element,
            ControlSlot& slot) {
  if (element.headerIndex >= 0 && element.indexInType >= 0) {
    slot.header = static_cast<size_t>(element.headerIndex);
    slot.position = static_cast<size_t>(element.indexInType);
    return slot.header < headers.size() &&
           slot.position < headers[slot.header].numberOfPossibleElements;
  }
  bool found = false;
  for (size_t h = 0; h < headers.size(); ++h)
    if (headers[h].elementType == element.getType()) {
      slot.header = h;
      found = true;
    }
  if (!found) return false;
  slot.position = 0;
  for (const RaidObject* c : enclosure.childList()) {
    if (c == &element) break;
    if (c->isInstanceOf("SESElement") &&
        static_cast<const SESElement*>(c)->getType() == element.getType())
      ++slot.position;
  }
  return slot.position < headers[slot.header].numberOfPossibleElements;
}

}  // namespace

Ret SES2EnclosureDevice::setAlarmState(EnumAlarmState state) {
  // Without an audible-alarm element there is nothing to address.
  ControlSlot slot;
  bool found = false;
  for (size_t h = 0; h < headers_.size(); ++h)
    if (headers_[h].elementType == 6) {
      slot.header = h;
      found = true;
    }
  if (!found || headers_[slot.header].numberOfPossibleElements == 0) return Ret(Ret::kNotSupported);
  int s = static_cast<int>(state);
  return sescontrol::sendControl(*this, headers_, configurationPage_, slot, [s](uint8_t* b) {
    b[0] |= 0x80;
    if (s == 1) b[0] &= static_cast<uint8_t>(~0x20);
    if (s == 2) b[0] |= 0x20;
    if (s == 3) b[3] |= 0x40;
    if (s == 4) b[3] |= 0x02;
    if (s == 5) b[3] &= static_cast<uint8_t>(~0x02);
  });
}

Ret SES2EnclosureDevice::blinkElement(bool on, SESElement& element) {
  ControlSlot slot;
  if (!locate(*this, headers_, element, slot)) {
    VelkErrorPrintf(__FILE__, __LINE__, "SES2EnclosureDevice::blinkElement()->pElem == NULL");
    VelkExtraErrorPrintf("numChildren =%d  childIndex = %d", static_cast<int>(childList().size()),
                         static_cast<int>(slot.position));
    return Ret(Ret::kResourceFailure);
  }
  int type = element.getType();
  return sescontrol::sendControl(*this, headers_, configurationPage_, slot, [on, type](uint8_t* b) {
    if (type == 1 || type == 0x17) {
      b[0] |= 0x80;
      b[2] = static_cast<uint8_t>(on ? (b[2] | 0x02) : (b[2] & ~0x02));
    } else if (type == 0x0E) {
      b[0] |= 0x80;
      b[1] = static_cast<uint8_t>(on ? (b[1] | 0x80) : (b[1] & ~0x80));
    }
  });
}

Ret SES2EnclosureDevice::setElementControlBytes(SESElement& element, uint8_t b0, uint8_t b1,
                                                uint8_t b2, uint8_t b3) {
  ControlSlot slot;
  if (!locate(*this, headers_, element, slot)) return Ret(Ret::kResourceFailure);
  return sescontrol::sendControl(*this, headers_, configurationPage_, slot, [=](uint8_t* b) {
    b[0] = b0;
    b[1] = b1;
    b[2] = b2;
    b[3] = b3;
  });
}

Ret SES2EnclosureDevice::setControlBytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  for (RaidObject* c : childList())
    if (c->isInstanceOf("SESElement") && static_cast<SESElement*>(c)->getType() == 0x0E)
      return setElementControlBytes(*static_cast<SESElement*>(c), b0, b1, b2, b3);
  return Ret(Ret::kNotSupported);
}

Ret SES2EnclosureDevice::quiesceForDownload(bool) { return Ret(Ret::kSuccess); }

Ret SES2EnclosureDevice::sendDownloadMicrocodeControlPage(uint8_t, uint8_t, uint8_t, uint32_t,
                                                          uint32_t, Buffer&) {
  return Ret(Ret::kNotSupported);
}

Ret SES2EnclosureDevice::getDownloadMicrocodeStatusPage(Buffer&) { return Ret(Ret::kNotSupported); }

Ret SES2EnclosureDevice::sendDiagnosticPage(EnumSESPageCodes, const uint8_t*, uint32_t) {
  return Ret(Ret::kNotSupported);
}

Ret SES2EnclosureDevice::getDownloadMicrocodeStatus(uint8_t subenclosure, uint8_t& status,
                                                    uint8_t& additionalStatus) {
  status = 0xFF;
  additionalStatus = 0xFF;
  Buffer page;
  Ret r = getDownloadMicrocodeStatusPage(page);
  if (r.GetReturnCode() != Ret::kSuccess) return r;
  if (page.getByte(0) != SES_PAGE_DOWNLOAD_MICROCODE) return Ret(Ret::kParameterCheck);
  unsigned secondaries = page.getByte(1);
  uint64_t chosen = 0;
  bool found = false;
  for (unsigned i = 0; i <= secondaries; ++i) {
    uint64_t d = 8 + 16ULL * i;
    if (d + 16 > page.getLength()) break;  // a descriptor the page does not hold
    if (secondaries == 0 || page.getByte(d + 1) == subenclosure) {
      chosen = d;
      found = true;
      break;
    }
  }
  if (!found) return Ret(Ret::kParameterCheck);
  status = page.getByte(chosen + 2);
  additionalStatus = page.getByte(chosen + 3);
  std::fprintf(stderr, "Download microcode status %02x, additional status %02x\n", status,
               additionalStatus);
  return Ret(Ret::kSuccess);
}
