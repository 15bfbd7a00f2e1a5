#include "velkor/fsa/adapter/ExpandedEvent.h"

#include <cstring>

#include "velkor/fsa/adapter/EventDelivery.h"
#include "velkor/fsa/adapter/FsaEvent.h"
#include "velkor/fsa/containers/ContainerCommands.h"

namespace {

uint32_t mapSmall(uint32_t v, uint32_t limit) { return v <= limit ? v : 0; }

class ExpandedParse {
 public:
  ExpandedParse(FSAAPI_CONTEXT* context, uint32_t serial, const uint8_t* event, uint8_t* info)
      : context_(context), serial_(serial), e_(fsaBytes(event, kExpandedEventWireSize)),
        out_(info, kExpandedEventInfoSize) {}

  uint32_t w(size_t at) const { return e_.u32(at); }
  uint8_t b(size_t at) const { return e_.u8(at); }

  void container(size_t at, uint32_t number) {
    tag_FSA_CONTAINER c;
    PopulateContainerContents(&c, context_, number);
    out_.container(at, c);
  }
  void address() {
    out_.put32(12, b(8));
    out_.put32(16, b(9));
    out_.put32(20, b(10));
    out_.put32(52, serial_);
  }

  void run() {
    const uint32_t code = w(0);
    const uint32_t priority = w(4);
    if (priority >= 1 && priority <= 4) out_.put32(0, priority);
    switch (code >> 16) {
      case 0x0000: out_.put32(4, kExeGroupFirmware); firmware(code); break;
      case 0x0001: out_.put32(4, kExeGroupScsi); scsi(code); break;
      case 0x0002: out_.put32(4, kExeGroupContainer); containerGroup(code); break;
      case 0x0003:
        out_.put32(4, kExeGroupCluster);
        if (code == 0x30000) genericText(1);
        break;
      case 0x0004: out_.put32(4, kExeGroupEnclosure); break;
      case 0x7000:
        out_.put32(4, kExeGroupGeneric);
        if (code == 0x70000000) {
          out_.put32(8, 1);
          out_.copyIn(12, e_.at(8), 104);
          out_.put32(116, w(112));
        }
        break;
      default: break;
    }
  }

 private:
  // Container and cluster "generic": the text at 24, the container at 12.
  void genericText(uint32_t subType) {
    out_.put32(8, subType);
    out_.copyIn(24, e_.at(12), 104);
    container(12, w(8));
  }

  void firmware(uint32_t code) {
    switch (code) {
      case 0x0:
        out_.put32(8, 1);
        out_.copyIn(12, e_.at(8), 12);
        out_.put32(28, w(20));
        out_.copyIn(32, e_.at(24), 88);
        out_.put32(120, w(112));
        break;
      case 0x2: {
        out_.put32(8, 3);
        const uint32_t v = w(8);
        out_.put32(12, v <= 3 ? v + 1 : 0);
        out_.put32(16, w(12) <= 10 ? w(12) + 1 : 0);
        break;
      }
      case 0x3: out_.put32(8, 4); out_.put32(12, w(8)); break;
      default: break;
    }
  }

  void scsi(uint32_t code) {
    auto sub = [&](uint32_t s) { out_.put32(8, s); };
    switch (code) {
      case 0x10000: sub(1); out_.copyIn(56, e_.at(12), 104); address(); break;
      case 0x10001: sub(2); out_.put8(12, b(8)); out_.put8(13, b(9)); break;
      case 0x10002: sub(3); out_.put32(56, b(11)); address(); break;
      case 0x10003: sub(4); address(); break;
      case 0x10004:
        sub(5);
        out_.put32(56, mapSmall(b(11), 2));
        out_.put32(60, w(12));
        out_.put32(64, w(16));
        address();
        break;
      case 0x10005: sub(6); out_.put32(56, w(12) >= 1 && w(12) <= 4 ? w(12) : 0); address(); break;
      case 0x10008: sub(7); out_.put32(56, w(12)); out_.put32(60, w(16)); address(); break;
      case 0x10009: sub(8); out_.put8(12, b(8)); out_.put8(13, b(9)); break;
      case 0x1000A: sub(9); address(); break;
      case 0x1000B: sub(10); out_.put8(12, b(8)); out_.put32(16, w(12)); break;
      case 0x1000C:
        sub(11);
        out_.put8(56, b(11));
        out_.put8(57, b(12));
        out_.put8(58, b(13));
        address();
        break;
      case 0x1000D: sub(12); address(); out_.copyIn(56, e_.at(11), 12); out_.copyIn(68, e_.at(23), 32); break;
      case 0x1000E: sub(13); address(); out_.copyIn(56, e_.at(11), 12); break;
      case 0x1000F:
        sub(14);
        out_.put32(24, mapSmall(b(11), 2));
        out_.put32(28, w(12));
        out_.put32(32, w(16));
        container(12, e_.u16(8));
        break;
      case 0x10010: sub(15); address(); break;
      case 0x10011: sub(16); address(); break;
      case 0x10012: sub(17); address(); out_.put32(56, w(12)); break;
      default: out_.put32(12, code); break;
    }
  }

  void containerGroup(uint32_t code) {
    switch (code) {
      case 0x20000: genericText(1); break;
      case 0x20001: {
        out_.put32(8, 2);
        out_.put32(24, w(12));
        container(12, w(8));
        const uint32_t v = w(16);
        out_.put32(28, (v >> 16) == 0x6424 ? (v & 0xFFFFu) : 3);
        break;
      }
      case 0x20002: out_.put32(8, 3); out_.put32(12, w(8)); break;
      case 0x20003: replacedHotSpare(); break;
      case 0x20004:
        out_.put32(8, 5);
        out_.put32(12, b(8));
        out_.put32(16, b(9));
        out_.put32(20, b(10));
        out_.put32(52, serial_);
        out_.put32(56, w(12) == 1 || w(12) == 2 ? w(12) : 0);
        break;
      case 0x20005: out_.put32(8, 6); out_.put32(24, w(20)); container(12, w(8)); out_.put32(28, 0x3); break;
      case 0x20006: out_.put32(8, 7); container(12, w(8)); out_.put32(24, w(12)); break;
      case 0x20007:
        out_.put32(8, 8);
        container(12, w(8));
        out_.put32(24, w(12));
        out_.put32(28, w(16));
        out_.put32(32, w(20));
        break;
      default: break;
    }
  }

  void replacedHotSpare() {
    out_.put32(8, 4);
    const uint32_t result = w(8);
    out_.put32(12, result >= 1 && result <= 3 ? result : 0);
    out_.put32(16, b(12));
    out_.put32(20, b(13));
    out_.put32(24, b(14));
    out_.put32(56, serial_);
    const uint32_t uid = w(16);
    if (uid == 0) return;
    out_.put32(72, 1);
    uint32_t x = 0, y = 0, z = 0;
    const uint32_t count = CT_GetContainerCount(context_, &x, &y, &z, nullptr, 0);
    for (uint32_t n = 0; n < count; ++n) {
      tag_FSA_CONTAINER c;
      PopulateContainerContents(&c, context_, n);
      if (c.uid == uid) {
        out_.container(60, c);
        return;
      }
    }
  }

  FSAAPI_CONTEXT* context_;
  uint32_t serial_;
  FsaBytes e_;
  FsaBytes out_;
};

}  // namespace

void ParseAifExpandedEventNotifyFib(FSAAPI_CONTEXT* context, uint32_t adapterSerial, const uint8_t* event,
                                    uint8_t* info) {
  ExpandedParse(context, adapterSerial, event, info).run();
}
