// The controller properties record: its cache, the update bracket that writes
// it back, and the getters and setters of its fields.
#include <type_traits>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace ctlrprops {

constexpr uint32_t kOpPropRead = 0x01020100;
constexpr uint32_t kOpPropWrite = 0x01020200;
constexpr size_t kPropSize = 64;
constexpr size_t kPropExtSize = 128;
// Controller information: the controller keeps an extended properties record.
constexpr size_t kInfoExtPropByte = 2124;
constexpr int kInfoExtPropBit = 3;
constexpr size_t kLoadBalanceByte = 29;
constexpr size_t kClusterByte = 16;

// A setter's input, given by value or through a pointer (null: no input).
template <class T>
bool inputOf(T value, uint32_t* out) {
  *out = static_cast<uint32_t>(value);
  return true;
}
template <class T>
bool inputOf(T* value, uint32_t* out) {
  if (value == nullptr) return false;
  *out = static_cast<uint32_t>(*value);
  return true;
}

}  // namespace ctlrprops

int32_t AdapterDataKfx::sendDcmdMbox(uint32_t opcode, uint32_t mbox0, uint32_t mbox1,
                                     uint32_t mbox2, void* buffer, uint32_t length) {
  if (getController() == nullptr) return -1;
  DcmdKfxDpParams p(opcode, mbox0, mbox1, mbox2, buffer, length, 0, 0);
  return getController()->processCommand(&p);
}

int32_t AdapterDataKfx::getQvCtlrProp() {
  logDebugMessage(3, "Entering AdapterDataKfx::getQvCtlrProp");
  if (!ctrlProp_.empty()) return 0;
  ctrlProp_.assign(ctlrprops::kPropSize, 0);
  int32_t st = sendDcmd(ctlrprops::kOpPropRead, 0, ctrlProp_.data(), ctlrprops::kPropSize);
  if (st != 0) {
    logDebugMessage(2, "Entering AdapterDataKfx::getQvCtlrProp - Get controller property failed");
    ctrlProp_.clear();
  }
  // Whether the extended record exists is in the controller information,
  // which is loaded here when nobody has loaded it yet; without it, the
  // controller is taken to have no extended record.
  if (getCtlrInfo() == 0 && infoBit(ctlrprops::kInfoExtPropByte, ctlrprops::kInfoExtPropBit)) {
    ctrlPropExt_.assign(ctlrprops::kPropExtSize, 0);
    if (sendDcmd(ctlrprops::kOpPropRead, 1, ctrlPropExt_.data(), ctlrprops::kPropExtSize) != 0) {
      logDebugMessage(2, "Entering AdapterDataKfx::getQvCtlrProp - Get controller property failed");
      ctrlPropExt_.clear();
    }
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getQvCtlrProp retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::beginCtlrPropUpdate() { return getQvCtlrProp(); }

int32_t AdapterDataKfx::endCtlrPropUpdate() {
  logDebugMessage(3, "Entering AdapterDataKfx::endCtlrPropUpdate");
  if (!ctrlPropChanged_) return 0;
  ctrlPropChanged_ = false;
  if (ctrlProp_.empty()) return -1;
  int32_t st = sendDcmd(ctlrprops::kOpPropWrite, 0, ctrlProp_.data(), ctlrprops::kPropSize);
  // A record the controller refused is not what it holds: drop it, so that
  // the next getter reads the controller's values again.
  if (st != 0) ctrlProp_.clear();
  logDebugMessage(3, "Exiting AdapterDataKfx::endCtlrPropUpdate");
  return st;
}

int32_t AdapterDataKfx::endCtlrPropExtUpdate() {
  logDebugMessage(3, "Entering AdapterDataKfx::endCtlrPropExtUpdate");
  if (!ctrlPropExtChanged_) return 0;
  ctrlPropExtChanged_ = false;
  if (ctrlPropExt_.empty()) return -1;
  int32_t st = sendDcmd(ctlrprops::kOpPropWrite, 1, ctrlPropExt_.data(), ctlrprops::kPropExtSize);
  if (st != 0) {
    // Both records are read together: dropping the base record brings the
    // extended one back at the next load.
    ctrlPropExt_.clear();
    ctrlProp_.clear();
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::endCtlrPropExtUpdate");
  return st;
}

template <class T>
int32_t AdapterDataKfx::propGet(const char* name, size_t offset, T* out) {
  if (name != nullptr) logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  int32_t st = getQvCtlrProp();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) {
    if constexpr (sizeof(T) == 1) {
      *out = ctrlProp_[offset];
    } else {
      static_assert(sizeof(T) == 2);
      *out = bytes::get16(ctrlProp_, offset);
    }
  }
  if (name != nullptr) logDebugMessage(3, "Exiting AdapterDataKfx::%s retCode = %d", name, st);
  return st;
}

template <class T>
int32_t AdapterDataKfx::propSet(const char* name, size_t offset, T value) {
  if (name != nullptr) logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  uint32_t v = 0;
  int32_t st = getQvCtlrProp();
  if (st == 0 && !ctlrprops::inputOf(value, &v)) st = -1;
  if (st == 0) {
    using Field = std::remove_pointer_t<T>;
    if constexpr (sizeof(Field) == 1) {
      ctrlProp_[offset] = static_cast<uint8_t>(v);
    } else {
      static_assert(sizeof(Field) == 2);
      bytes::put16(ctrlProp_, offset, static_cast<uint16_t>(v));
    }
    ctrlPropChanged_ = true;
  }
  if (name != nullptr) logDebugMessage(3, "Exiting AdapterDataKfx::%s retCode = %d", name, st);
  return st;
}

template <class T>
int32_t AdapterDataKfx::propBitGet(const char* name, size_t byte, int bit, T* out) {
  if (name != nullptr) logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  int32_t st = getQvCtlrProp();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) *out = static_cast<T>((ctrlProp_[byte] >> bit) & 1);
  if (name != nullptr) logDebugMessage(3, "Exiting AdapterDataKfx::%s retCode = %d", name, st);
  return st;
}

int32_t AdapterDataKfx::propBitSet(const char* name, size_t byte, int bit, uint32_t value) {
  if (name != nullptr) logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  int32_t st = getQvCtlrProp();
  if (st == 0) {
    uint8_t mask = static_cast<uint8_t>(1u << bit);
    ctrlProp_[byte] = static_cast<uint8_t>((ctrlProp_[byte] & ~mask) | ((value & 1u) << bit));
    ctrlPropChanged_ = true;
  }
  if (name != nullptr) logDebugMessage(3, "Exiting AdapterDataKfx::%s retCode = %d", name, st);
  return st;
}

#define CTLR_PROP_FIELD(get, set, offset, T, SetArg)                            \
  int32_t AdapterDataKfx::get(T* out) { return propGet<T>(#get, offset, out); } \
  int32_t AdapterDataKfx::set(SetArg in) {                                      \
    static_assert(sizeof(std::remove_pointer_t<SetArg>) == sizeof(T));          \
    return propSet<SetArg>(#set, offset, in);                                   \
  }
#define CTLR_PROP_BIT_NAMED(get, set, getName, setName, byte, bit, T, SetArg)            \
  int32_t AdapterDataKfx::get(T* out) { return propBitGet<T>(getName, byte, bit, out); } \
  int32_t AdapterDataKfx::set(SetArg in) {                                               \
    uint32_t v = 0;                                                                      \
    if (!ctlrprops::inputOf(in, &v)) return -1;                                          \
    return propBitSet(setName, byte, bit, v);                                            \
  }
#define CTLR_PROP_BIT(get, set, byte, bit, T, SetArg) \
  CTLR_PROP_BIT_NAMED(get, set, #get, #set, byte, bit, T, SetArg)
#define CTLR_PROP_BIT_QUIET(get, set, byte, bit, T, SetArg) \
  CTLR_PROP_BIT_NAMED(get, set, nullptr, nullptr, byte, bit, T, SetArg)
#include "tolmar/model/ControllerProperties.def"
#undef CTLR_PROP_FIELD
#undef CTLR_PROP_BIT
#undef CTLR_PROP_BIT_QUIET
#undef CTLR_PROP_BIT_NAMED

int32_t AdapterDataKfx::getclusterState(uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getclusterState");
  int32_t st = getQvCtlrProp();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) *out = ctrlProp_[ctlrprops::kClusterByte] != 0 ? 1 : 0;
  logDebugMessage(3, "Exiting AdapterDataKfx::getclusterState retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::setclusterState(uint8_t in) {
  return propSet<uint8_t>("setclusterState", ctlrprops::kClusterByte, in);
}

int32_t AdapterDataKfx::getLoadBalanceState(uint32_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getLoadBalanceState");
  int32_t st = getQvCtlrProp();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) *out = ctrlProp_[ctlrprops::kLoadBalanceByte];
  logDebugMessage(3, "Exiting AdapterDataKfx::getLoadBalanceState retCode = %d", st);
  return st;
}

// 1 asks for automatic balancing (byte 0), 0 for none (byte 1). Any other
// input is refused and leaves the record and its change flag alone.
int32_t AdapterDataKfx::setLoadBalanceState(uint32_t* in) {
  logDebugMessage(3, "Entering AdapterDataKfx::setLoadBalanceState");
  int32_t st = getQvCtlrProp();
  if (st == 0 && (in == nullptr || *in > 1)) st = -1;
  if (st == 0) {
    ctrlProp_[ctlrprops::kLoadBalanceByte] = *in == 1 ? 0 : 1;
    ctrlPropChanged_ = true;
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::setLoadBalanceState retCode = %d", st);
  return st;
}

// Backplane auto-detection: 0 SGPIO and i2c SEP both detected, 1 SGPIO off,
// 2 i2c SEP off, 3 both off.
int32_t AdapterDataKfx::getautoDetectBackPlaneState(uint8_t* out) {
  return propGet<uint8_t>("getautoDetectBackPlaneState", 30, out);
}

int32_t AdapterDataKfx::setautoDetectBackPlaneState(uint8_t* in) {
  return propSet<uint8_t*>("setautoDetectBackPlaneState", 30, in);
}

int32_t AdapterDataKfx::setConfigAutoBalance(uint32_t in) {
  return propBitSet("setConfigAutoBalance", 34, 6, in);
}

// Drive-security choices that the properties record does not carry: each
// loads the record and answers with the load's status.
namespace ctlrprops {
int32_t loadOnly(AdapterDataKfx* a, const char* name) {
  logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  int32_t st = a->getQvCtlrProp();
  logDebugMessage(3, "Exiting AdapterDataKfx::%s retCode = %d", name, st);
  return st;
}
}  // namespace ctlrprops

int32_t AdapterDataKfx::getSecurityKeyPerPD(uint8_t*) {
  return ctlrprops::loadOnly(this, "getSecurityKeyPerPD");
}
int32_t AdapterDataKfx::getSecureAllPDs(uint8_t*) {
  return ctlrprops::loadOnly(this, "getSecureAllPDs");
}
int32_t AdapterDataKfx::setSecurityKeyPerPD(uint8_t*) {
  return ctlrprops::loadOnly(this, "setSecurityKeyPerPD");
}
int32_t AdapterDataKfx::setSecureAllPDs(uint8_t*) {
  return ctlrprops::loadOnly(this, "setSecureAllPDs");
}

}  // namespace tolmar
