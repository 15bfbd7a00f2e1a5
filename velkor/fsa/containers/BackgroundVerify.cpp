#include "velkor/fsa/containers/BackgroundVerify.h"

#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr unsigned kCtVerifyContainer = 173;
constexpr unsigned kCtGetContainerOption = 175;
constexpr unsigned kCtSetVerifyDelay = 205;
constexpr unsigned kCtGetVerifyDelay = 206;
constexpr uint32_t kVerifyStarted = 218;
constexpr uint32_t kNothingToVerify = 194;
constexpr uint32_t kOptionRead = 218;
constexpr uint32_t kDelaySet = 0;
constexpr uint32_t kDelayRead = 152;
constexpr FSA_STATUS kVerifyNotStarted = 504;
constexpr FSA_STATUS kVerifyStateUnreadable = 520;
constexpr FSA_STATUS kVerifyNotRunning = 506;

bool verifyDays(const FSAAPI_CONTEXT& c) { return (c.supplementFeatureBits & kFsaFeatureVerifyDays) != 0; }

// The days a priority stands for on adapters with the verify-days option.
uint32_t daysOf(uint32_t priority) { return priority == 1 ? 30 : priority == 2 ? 20 : 10; }
bool isPriority(uint32_t v) { return v >= 1 && v <= 3; }

void setDelay(FSAAPI_CONTEXT* c, uint32_t value) {
  unsigned p1 = value, p2 = 0, p3 = 0;
  const FSA_STATUS st = CT_SendReceiveFIB(c, kCtSetVerifyDelay, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 0);
  // An adapter that does not know the command keeps its setting quietly.
  if (st == fsa_status::kBadContainerStatus) return;
  if (st != 1 || p1 != kDelaySet) FsaRaise(fsa_status::kGeneralFailure);
}

// The adapter's delay value; false when it does not know the command.
bool readDelay(FSAAPI_CONTEXT* c, uint32_t* value) {
  unsigned p1 = 0, p2 = 0, p3 = 0;
  const FSA_STATUS st = CT_SendReceiveFIB(c, kCtGetVerifyDelay, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 0);
  if (st == fsa_status::kBadContainerStatus) return false;
  if (st != 1 || p1 != kDelayRead) FsaRaise(kVerifyStateUnreadable);
  *value = p2;
  return true;
}

FSA_STATUS setRate(FSAAPI_CONTEXT& c, const FSA_VERIFY_SETTINGS* settings) {
  if (settings == nullptr) return fsa_status::kBadParameter;
  if (settings->words[0] != 0)
    CT_VerifySetPriority(&c, settings->words[0]);
  else
    CT_VerifySetPriorityDays(&c, settings->words[1]);
  return 1;
}

}  // namespace

void CT_StartContainerVerify(FSAAPI_CONTEXT* c, int start) {
  unsigned p1 = start != 0 ? 1 : 0, p2 = 0, p3 = 0;
  CT_SendReceiveFIB(c, kCtVerifyContainer, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 1);
  if (p1 == kNothingToVerify) FsaRaise(11);
  if (p1 != kVerifyStarted) FsaRaise(kVerifyNotStarted);
}

int CT_VerifyTaskOn(FSAAPI_CONTEXT* c) {
  unsigned p1 = 0, p2 = 0, p3 = 0;
  const FSA_STATUS st = CT_SendReceiveFIB(c, kCtGetContainerOption, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 0);
  if (st != 1 || p1 != kOptionRead) FsaRaise(kVerifyStateUnreadable);
  return static_cast<int>(p2 & 1u);
}

void CT_VerifySetPriority(FSAAPI_CONTEXT* c, uint32_t priority) {
  if (!isPriority(priority)) FsaRaise(fsa_status::kGeneralFailure);
  setDelay(c, priority);
}

void CT_VerifySetPriorityDays(FSAAPI_CONTEXT* c, uint32_t value) {
  const bool days = verifyDays(*c);
  if (isPriority(value)) {
    setDelay(c, days ? daysOf(value) : value);
  } else if (days && value >= 10 && value <= 365) {
    setDelay(c, value);
  } else {
    FsaRaise(fsa_status::kGeneralFailure);
  }
}

void CT_VerifyGetPriority(FSAAPI_CONTEXT* c, uint32_t* priority) {
  *priority = 0;
  uint32_t v = 0;
  if (readDelay(c, &v) && isPriority(v)) *priority = v;
}

void CT_VerifyGetPriorityDays(FSAAPI_CONTEXT* c, uint32_t* days) {
  *days = 0;
  uint32_t v = 0;
  if (!readDelay(c, &v)) return;
  const bool withDays = verifyDays(*c);
  if (isPriority(v))
    *days = withDays ? daysOf(v) : v;
  else if (withDays)
    *days = v;
}

FSA_STATUS FsaVerifyContainer2(FsaHandle handle, int operation, const FSA_VERIFY_SETTINGS* settings, void*) {
  return FsaRunPublic("FsaVerifyContainer2", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (operation < FSA_VERIFY_START || operation > FSA_VERIFY_SET_RATE) return fsa_status::kBadParameter;
    if (operation == FSA_VERIFY_SET_RATE) return setRate(c, settings);
    // Starting, and stopping a running verify, follow the verify task in
    // the adapter's task list, which this layer cannot read yet: refused
    // before anything is sent.
    if (operation == FSA_VERIFY_STOP && CT_VerifyTaskOn(&c) == 0) return kVerifyNotRunning;
    return FSA_STS_NOT_IMPLEMENTED;
  });
}

FSA_STATUS FsaVerifyContainer(FsaHandle handle, int flag) {
  return FsaRunPublic("FsaVerifyContainer", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT&) -> FSA_STATUS {
    FSA_VERIFY_SETTINGS settings;
    settings.words[0] = 1;
    return FsaVerifyContainer2(handle, flag != 0 ? FSA_VERIFY_START : FSA_VERIFY_STOP, &settings, nullptr);
  });
}

FSA_STATUS FsaVerifyContainerGetInfo(FsaHandle handle, FSA_VERIFY_INFO* info) {
  return FsaRunPublic("FsaVerifyContainerGetInfo", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (info == nullptr) return fsa_status::kBadParameter;
    info->words = {};
    info->words[0] = static_cast<uint32_t>(CT_VerifyTaskOn(&c));
    return 1;
  });
}

FSA_STATUS FsaVerifyContainerGetInfo2(FsaHandle handle, FSA_VERIFY_INFO* info, FSA_VERIFY_SETTINGS* settings,
                                      void*) {
  return FsaRunPublic("FsaVerifyContainerGetInfo2", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (info == nullptr || settings == nullptr) return fsa_status::kBadParameter;
    settings->words = {};
    CT_VerifyGetPriorityDays(&c, &settings->words[1]);
    return FsaVerifyContainerGetInfo(handle, info);
  });
}
