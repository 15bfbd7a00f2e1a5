#include "velkor/fsa/adapter/EventDelivery.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "velkor/fsa/adapter/AdapterRecord.h"
#include "velkor/fsa/adapter/ExpandedEvent.h"
#include "velkor/fsa/adapter/TaskCallbacks.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/ContainerNumbers.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/devices/DeviceProbe.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

// The container event codes of type 7, by the firmware's second word.
struct CodeMap {
  uint32_t from, to;
};
constexpr CodeMap kContainerEventCodes[] = {
    {1, 0},   {3, 0},   {13, 0},  {14, 0},  {15, 0},  {26, 0},  {27, 0},  {29, 0},  {30, 0},
    {31, 0},  {36, 0},  {39, 0},  {4, 1},   {5, 2},   {6, 3},   {7, 4},   {8, 5},   {10, 7},
    {11, 8},  {12, 9},  {16, 10}, {17, 11}, {18, 12}, {19, 13}, {20, 14}, {21, 15}, {22, 16},
    {23, 17}, {24, 18}, {43, 21}, {44, 22}, {45, 23}, {48, 24}, {49, 25}, {50, 26}, {46, 27},
    {47, 28}, {28, 32}, {38, 33}, {37, 34}, {62, 35}, {63, 36}, {64, 37},
};

// Codes whose delivery makes the container cache stale (0x100 by its
// container event code).
constexpr uint32_t kStaleContainerEvents[] = {0, 4, 9, 10, 11, 12, 19, 29};

// Enhanced battery: bit of the firmware's word, changed-field bit, what is copied.
enum class BatteryCopy { StatusLow, Remaining, Full, Status10, Bytes, Temperature, Status20, Status40, MaxTemp, Voltage };
struct BatteryRow {
  uint32_t bit, changed;
  BatteryCopy copy;
};
constexpr BatteryRow kEnhancedBattery[] = {
    {0x1, 0x1, BatteryCopy::StatusLow},     {0x2, 0x2, BatteryCopy::Remaining},
    {0x4, 0x4, BatteryCopy::Full},          {0x8, 0x20, BatteryCopy::Status10},
    {0x10, 0x40, BatteryCopy::Bytes},       {0x20, 0x800, BatteryCopy::Temperature},
    {0x40, 0x1000, BatteryCopy::Status20},  {0x80, 0x2000, BatteryCopy::Status40},
    {0x100, 0x4000, BatteryCopy::MaxTemp},  {0x200, 0x8000, BatteryCopy::Voltage},
};

// One event notification's parse: the payload, the details being written.
class NotifyParse {
 public:
  NotifyParse(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* lookup, const uint8_t* notify, uint8_t* details)
      : context_(context),
        lookup_(lookup != nullptr ? lookup : context),
        in_(fsaBytes(notify, kAifFibSize - kAifPayload)),
        out_(details, kFsaEventDetailsSize),
        details_(details) {}

  uint32_t first() const { return in_.u32(4); }
  uint32_t second() const { return in_.u32(8); }
  uint32_t third() const { return in_.u32(12); }

  void container(size_t at, uint32_t number) {
    tag_FSA_CONTAINER c;
    PopulateContainerContents(&c, lookup_, number);
    out_.container(at, c);
  }
  void device(size_t at, uint32_t id) { out_.device(at, fsaDeviceRecord(lookup_, id)); }
  uint32_t unrecognised(uint32_t type, uint32_t sub) {
    std::memset(details_, 0, kFsaEventDetailsSize);
    out_.put32(0, 2);
    out_.put32(4, type);
    out_.put32(8, sub);
    return kFsaEmUnrecognized;
  }
  uint32_t unrecognisedType(uint32_t type) {
    out_.put32(0, 1);
    out_.put32(4, type);
    return kFsaEmUnrecognized;
  }

  uint32_t containerEvent() {
    const uint32_t sub = second();
    for (const CodeMap& m : kContainerEventCodes) {
      if (m.from == sub) {
        container(0, first());
        out_.put32(12, m.to);
        return kFsaEmContainerEvent;
      }
    }
    return unrecognised(7, sub);
  }

  uint32_t enclosure() {
    const uint32_t t = third();
    auto enclosureCode = [&](uint32_t code) {
      out_.put32(0, first());
      out_.put32(4, second());
      out_.put32(8, code);
      out_.put32(12, lookup_->adapterSerial);
      return kFsaEmEnclosure;
    };
    if (t <= 19) return enclosureCode(t);
    if (t >= 21 && t <= 25) {
      device(0, second());
      out_.put32(52, t - 21);
      return kFsaEmSmart;
    }
    if (t == 26) return enclosureCode(20);
    if (t == 29) return enclosureCode(in_.u32(16) != 0 ? 21 : 22);
    if (t >= 30 && t <= 32) return enclosureCode(t - 7);
    return unrecognised(13, t);
  }

  uint32_t battery() {
    const uint32_t now = second(), old = third();
    uint32_t prior = 0;
    switch (old) {
      case 1: prior = 2; break;
      case 3: prior = 3; break;
      case 4: prior = 1; break;
      default: prior = 0; break;
    }
    uint32_t current = 0, code = 0;
    switch (now) {
      case 0: current = 0; code = old == 4 ? 6 : 1; break;
      case 1: current = 2; code = old == 4 ? 7 : (old == 0 ? 2 : 3); break;
      case 3: current = 3; code = old == 4 ? 8 : 4; break;
      case 4: current = 1; code = 5; break;
      default: break;
    }
    out_.put32(0, prior);
    out_.put32(4, current);
    out_.put32(8, code);
    out_.put32(12, lookup_->adapterSerial);
    return kFsaEmBatteryChange;
  }

  uint32_t enhancedBattery() {
    const uint32_t w = second();
    const uint8_t status = in_.u8(24);
    uint32_t changed = 0, bits = 0;
    out_.put32(0, 1);
    for (const BatteryRow& row : kEnhancedBattery) {
      if ((w & row.bit) == 0) continue;
      changed |= row.changed;
      switch (row.copy) {
        case BatteryCopy::StatusLow: bits |= status & 0xFu; break;
        case BatteryCopy::Remaining: out_.put16(24, in_.u16(12)); break;
        case BatteryCopy::Full: out_.put16(22, in_.u16(14)); break;
        case BatteryCopy::Status10: bits |= status & 0x10u; break;
        case BatteryCopy::Bytes: out_.copyIn(26, in_.at(18), 4); break;
        case BatteryCopy::Temperature: out_.put16(16, in_.u16(16)); break;
        case BatteryCopy::Status20: bits |= status & 0x20u; break;
        case BatteryCopy::Status40: bits |= status & 0x40u; break;
        case BatteryCopy::MaxTemp: out_.put16(44, in_.u16(30)); break;
        case BatteryCopy::Voltage: out_.put16(46, in_.u16(28)); break;
      }
    }
    out_.put32(8, changed);
    out_.put32(12, bits);
    return 0x8000000;
  }

  uint32_t hotSpare() {
    const uint32_t kind = second(), t = third();
    uint32_t code = 5;
    if (kind == 1) code = 1;
    else if (kind == 2) code = 3;
    else if (kind == 0) code = t == 0x80000000u ? 2 : 4;
    if (t != 0x80000000u) container(0, t);
    out_.put32(12, code);
    device(20, first());
    return 0x1001;
  }

  uint32_t parse(uint32_t type, bool* deliver) {
    *deliver = true;
    if (type > 205) return unrecognisedType(type);
    switch (type) {
      case 1: out_.copyIn(0, in_.at(4), kFsaEventDetailsSize); return kFsaEmAdapterText;
      case 3: return kFsaEmConfigChange;
      case 4: container(0, first()); return kFsaEmContainerChange;
      case 5: device(0, first()); return kFsaEmDiskFailure;
      case 7: return containerEvent();
      case 8: return kFsaEmFileSystemChange;
      case 9: return 0x400;
      case 10: return 0x800;
      case 11:
        container(0, first());
        *deliver = first() <= fsaAdapterRecord(*context_).info.highestContainerNumber;
        return kFsaEmFailoverChange;
      case 12: container(0, first()); out_.put32(12, 19); return kFsaEmContainerEvent;
      case 13: return enclosure();
      case 14: return battery();
      case 15: container(0, first()); return kFsaEmContainerAdd;
      case 16: container(0, first()); return kFsaEmContainerDelete;
      case 18: return 0x80000;
      case 19: out_.put32(0, first() == 1 ? 2 : first() == 2 ? 1 : 100); return 0x2000000;
      case 21:
        device(12, third());
        container(0, first());
        if (second() != 41) return unrecognised(21, second());
        out_.put32(64, 0);
        return 0x4000000;
      case 22: return enhancedBattery();
      case 23:
        ParseAifExpandedEventNotifyFib(lookup_, lookup_->adapterSerial, in_.at(4), details_);
        return kFsaEmExpanded;
      case 24: container(0, first()); out_.put32(12, 29); return kFsaEmContainerEvent;
      case 25:
      case 26:
        out_.put32(0, 3);
        out_.put32(4, type == 25 ? 1 : 0);
        out_.put16(8, static_cast<uint16_t>(first()));
        out_.put16(10, static_cast<uint16_t>(second()));
        out_.put16(12, in_.u16(10));
        return kFsaEmGeneralUpdate;
      case 29:
        container(0, first());
        out_.put32(12, (second() & 0xFFFFu) == 0 ? 31 : 30);
        return kFsaEmContainerEvent;
      case 30: device(0, first()); return 0x9;
      case 31: device(0, first()); return 0xA;
      case 32:
        out_.put32(0, 5);
        out_.put16(4, 1);
        out_.put16(6, static_cast<uint16_t>(second()));
        out_.put32(8, static_cast<uint32_t>(CT_FindCtrNumFromHandle(lookup_, first())));
        return kFsaEmGeneralUpdate;
      case 33: {
        out_.put32(0, 5);
        out_.put16(4, 2);
        out_.put32(8, static_cast<uint32_t>(CT_FindCtrNumFromHandle(lookup_, first())));
        const int handle = static_cast<int>(second());
        out_.put32(12, FsaApiGetBusFromDeviceHandle(lookup_, handle));
        out_.put32(16, FsaApiGetTargetFromDeviceHandle(lookup_, handle));
        return kFsaEmGeneralUpdate;
      }
      case 34: return 0x4000000A;
      case 35: return 0x40000000;
      case 36: return 0x40000A;
      case 37: container(0, first()); return 0x2000000A;
      case 38: device(0, first()); return 0x200000A0;
      case 39: device(0, first()); return 0x20000A00;
      case 40:
        out_.put32(0, 1);
        out_.copyIn(4, in_.at(4), 8);
        out_.copyIn(12, in_.at(12), 8);
        return 0x2000A000;
      case 41: out_.put32(0, 0); out_.copyIn(4, in_.at(4), 8); return 0x2000A000;
      case 42: out_.put32(0, first()); out_.put32(4, second()); return 0x8001000;
      case 43: out_.put32(0, 2); out_.copyIn(4, in_.at(4), 8); return 0x2000A000;
      case 44: out_.put32(0, first()); return 0x8001008;
      case 45: out_.put32(0, first()); return 0x8001009;
      case 46: out_.put32(0, first()); return 0x800100A;
      case 47: device(0, in_.u32(124)); return 0x40000B;
      case 48: return 0x800100B;
      case 49: out_.put32(0, first() == 1 ? 0 : first() == 2 ? 1 : 2); return 0x8000000A;
      case 50: out_.put32(0, first()); out_.put32(4, second()); return 0x8000000B;
      case 54: return 0x800100C;
      case 55: return hotSpare();
      case 56: return 0x800100E;
      case 57: container(0, first()); return 0x800100D;
      case 59: device(0, first()); return 0x100002;
      case 60: out_.put8(0, in_.u8(4)); out_.put8(1, in_.u8(5)); out_.put8(2, in_.u8(6)); return 0x100003;
      case 61: device(0, first()); return 0x100004;
      case 203: device(0, in_.u32(124)); return 0x100001;
      case 204: device(0, first()); return 0x40000C;
      case 205: device(0, first()); return 0x40000D;
      default: return unrecognisedType(type);
    }
  }

  void group(FSA_EVENT_GROUP_INFO* g, bool supported) {
    std::memset(g, 0, sizeof *g);
    if (!supported) return;
    FsaBytes object(g->object, sizeof g->object);
    const uint32_t word = in_.u32(124);
    switch (in_.u32(132)) {
      case 0: g->kind = kFsaEventGroupNone; break;
      case 1: g->kind = kFsaEventGroupAdapter; object.put32(0, word); break;
      case 2: g->kind = kFsaEventGroupPhysicalDrive; object.device(0, fsaDeviceRecord(lookup_, word)); break;
      case 3: {
        g->kind = kFsaEventGroupLogicalDrive;
        tag_FSA_CONTAINER c;
        PopulateContainerContents(&c, lookup_, word);
        object.container(0, c);
        break;
      }
      case 255: g->kind = kFsaEventGroupSystem; break;
      default: g->kind = kFsaEventGroupUnrecognised; break;
    }
  }

 private:
  FSAAPI_CONTEXT* context_;
  FSAAPI_CONTEXT* lookup_;
  FsaBytes in_;
  FsaBytes out_;
  uint8_t* details_;
};

}  // namespace

void PopulateContainerContents(tag_FSA_CONTAINER* out, FSAAPI_CONTEXT* context, uint32_t number) {
  out->number = number;
  out->uid = 0;
  out->adapterSerial = context->adapterSerial;
  // A container the firmware no longer knows (a deleted one, or a number
  // walked past the last) keeps unique id 0: the event still names it.
  try {
    // The table the fallback may rebuild is the one the command thread
    // reads: the lookup runs under the context's container-cache mutex.
    const std::lock_guard<std::recursive_mutex> lock(context->containerCacheMutex);
    uint32_t uid = 0;
    if (CTGetUid(context, number, &uid) == 1) out->uid = uid;
  } catch (const FsaRaised&) {
    out->uid = 0;
  }
}

FSA_STORAGE_DEVICE fsaDeviceRecord(FSAAPI_CONTEXT* context, uint32_t deviceId) {
  FSA_STORAGE_DEVICE d;
  SCSI_GetStandardID(context, &d, deviceId);
  return d;
}

bool fsaEventGroupsSupported(FSAAPI_CONTEXT*) { return false; }

bool ParseAifEventNotifyFib(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* lookup, const uint8_t* notify,
                            uint32_t* code, uint8_t* details, FSA_EVENT_GROUP_INFO* group, bool eventGroups) {
  *code = 0;
  std::memset(details, 0, kFsaEventDetailsSize);
  NotifyParse parse(context, lookup, notify, details);
  bool deliver = true;
  *code = parse.parse(fsaBytes(notify, 4).u32(0), &deliver);
  parse.group(group, eventGroups);
  return deliver;
}

void ParseAifJobProgress(FSAAPI_CONTEXT* context, const uint8_t* report, uint32_t* code, uint8_t* details) {
  *code = kFsaEmJobProgress;
  std::memset(details, 0, kFsaEventDetailsSize);
  FSA_TASK_INFO info;
  CB_JobPRToTaskInfo(context, nullptr, report, &info);
  std::memcpy(details, &info, sizeof info);
}

unsigned aifReportCount(const uint8_t* fib) {
  const uint16_t size = fsaBytes(fib, kAifFibSize).u16(kFibSizeOffset);
  if (size < kAifPayload + kAifJobReportSize) return 0;
  // The reports cannot pass the 512-byte frame, whatever the Size says.
  return std::min<unsigned>((size - kAifPayload) / kAifJobReportSize,
                            (kAifFibSize - kAifPayload) / kAifJobReportSize);
}

void AIF_ParseAndProcessFib(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* lookup, const uint8_t* fib) {
  const uint32_t command = fsaBytes(fib, kAifFibSize).u32(32);
  uint8_t details[kFsaEventDetailsSize];
  uint32_t code = 0;
  switch (command) {
    case kAifCmdEventNotify: {
      try {
        FSA_EVENT_GROUP_INFO group;
        if (ParseAifEventNotifyFib(context, lookup, fib + kAifPayload, &code, details, &group))
          AIF_FilterAndProcessEvent(context, lookup, code, details);
      } catch (const FsaRaised&) {
      }
      break;
    }
    case kAifCmdJobProgress: {
      const unsigned n = aifReportCount(fib);
      for (unsigned i = 0; i < n; ++i) {
        const uint8_t* report = fib + kAifPayload + i * kAifJobReportSize;
        ParseAifJobProgress(context, report, &code, details);
        AIF_FilterAndProcessEvent(context, lookup, code, details);
        fsaTaskCallbacks(*context).DoCallback(context, lookup, report, nullptr);
      }
      break;
    }
    case kAifCmdApiReport:
      std::memcpy(details, fib + 48, kFsaEventDetailsSize);
      AIF_FilterAndProcessEvent(context, lookup, fsaBytes(fib, kAifFibSize).u32(40), details);
      break;
    default:
      break;
  }
}

void AIF_FilterAndProcessEvent(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT*, uint32_t code, const uint8_t* details) {
  bool stale = code == 0x4 || code == 0x20 || code == 0x20000 || code == 0x40000;
  if (code == kFsaEmContainerEvent) {
    const uint32_t ce = fsaBytes(details, kFsaEventDetailsSize).u32(12);
    stale = std::find(std::begin(kStaleContainerEvents), std::end(kStaleContainerEvents), ce) !=
            std::end(kStaleContainerEvents);
  }
  // Only the flag: the container layer reads its table again on next use.
  if (stale) context->containerCacheStale = true;
  FsaEventState& state = fsaEventState(*context);
  const FSA_GENERAL_CALLBACK callback = state.callback;
  if ((code & state.callbackMask) != 0 && callback != nullptr) {
    FsaApiEntryExit trace("callback-from-FsaRegisterGeneralCallback");
    if (callback(fsaHandleValue(context->handle), code, details, state.callbackData) == 0)
      state.callbackMask &= ~code;
  }
}

FSA_STATUS FsaRegisterGeneralCallback(FsaHandle handle, uint32_t mask, FSA_GENERAL_CALLBACK callback, void* data) {
  return FsaRunPublic("FsaRegisterGeneralCallback", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    FsaEventState& state = fsaEventState(c);
    state.callback = callback;
    state.callbackData = data;
    state.callbackMask = mask;
    if ((mask & 0x1u) != 0 && callback != nullptr) {
      FsaApiEntryExit trace("callback-from-FsaRegisterGeneralCallback");
      if (callback(fsaHandleValue(c.handle), 1, nullptr, data) == 0) state.callbackMask &= ~0x1u;
    }
    CT_UpdateEvents(&c);
    return 1;
  });
}

void fsaNotifyClose(FSAAPI_CONTEXT* context) {
  if (!context->eventState) return;
  FsaEventState& state = fsaEventState(*context);
  const FSA_GENERAL_CALLBACK callback = state.callback;
  if ((state.callbackMask & 0x2u) != 0 && callback != nullptr) {
    FsaApiEntryExit trace("callback-from-FsaRegisterGeneralCallback");
    callback(fsaHandleValue(context->handle), 2, nullptr, state.callbackData);
  }
}

FSA_STATUS FsaPollForEvent(FsaHandle handle, unsigned bufferSize, tag_FSA_EVENT* record) {
  return FsaRunPublic(
      "FsaPollForEvent", handle, kFsaReadAccess,
      [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
        // The size is checked before anything is read, so that no event is
        // taken from the queue and then lost.
        if (bufferSize < kFsaEventSize || record == nullptr) return fsa_status::kBufferTooSmall;
        FsaEventState& state = fsaEventState(c);
        if (state.pollChannel == nullptr) state.pollChannel = faos_OpenAIFReceiveChannel(&c);
        uint8_t fib[kAifFibSize] = {};
        const int read = faos_GetAIF(&c, state.pollChannel, 0, fib);
        if (read == kAifNoneQueued || read == kAifSlotNotOpen) return kFsaNoPendingEvents;
        if (read == kAifChannelGone) {
          AifSlot* old = state.pollChannel;
          state.pollChannel = nullptr;
          try {
            faos_CloseAIFReceiveChannel(&c, old);
          } catch (const FsaRaised&) {
            // The driver no longer knows it; the slot is free all the same.
          }
          state.pollChannel = faos_OpenAIFReceiveChannel(&c);
          return kFsaEventChannelClosed;
        }
        tag_FSA_EVENT event;
        std::memset(&event, 0, sizeof event);
        switch (fsaBytes(fib, kAifFibSize).u32(32)) {
          case kAifCmdJobProgress:
            if (aifReportCount(fib) == 0) return kFsaNoPendingEvents;
            ParseAifJobProgress(&c, fib + kAifPayload, &event.code, event.details);
            break;
          case kAifCmdApiReport:
            event.code = fsaBytes(fib, kAifFibSize).u32(40);
            std::memcpy(event.details, fib + 48, kFsaEventDetailsSize);
            break;
          case kAifCmdEventNotify:
            ParseAifEventNotifyFib(&c, nullptr, fib + kAifPayload, &event.code, event.details, &event.group);
            break;
          default:
            return kFsaNoPendingEvents;
        }
        std::memcpy(record, &event, sizeof event);
        return 1;
      },
      FsaPausedCheck::Skip);
}

FSA_STATUS AIF_SendFIB(FSAAPI_CONTEXT* context, const void* request, unsigned length, uint8_t* response, int raise) {
  Fib fib = Fib::request(kFibAifRequest, static_cast<uint16_t>(length));
  fib.copyIn(kFibHeaderSize, request, std::min<unsigned>(length, kFibSmallDataSize));
  const FSA_STATUS status = FsaInternalSendReceiveFib(context, fib, raise, kFibSmallSize);
  if (status == 1) fib.copyOut(0, response, kAifFibSize);
  return status;
}

void AIF_SendEventToAllClients(FSAAPI_CONTEXT* context, uint32_t code, const uint8_t* details) {
  uint8_t request[68] = {};
  FsaBytes r(request, sizeof request);
  r.put32(0, kAifReqSendAPIReport);
  r.put32(8, code);
  if (details != nullptr) r.copyIn(16, details, 52);
  uint8_t answer[kAifFibSize];
  AIF_SendFIB(context, request, sizeof request, answer, 1);
}
