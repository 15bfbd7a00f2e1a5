#include "velkor/fsa/adapter/ContainerQueries.h"

#include <cstring>

#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerTransport.h"

namespace {

constexpr unsigned kContainerCountBytes = 46;
constexpr unsigned kAlarmBytes = 8;

// One command with its three result words; raise as given.
struct Answer {
  FSA_STATUS status = 1;
  unsigned w[3] = {0, 0, 0};
};
Answer send(FSAAPI_CONTEXT* context, unsigned command, void* data, unsigned length, int raise,
            unsigned p1 = 0, unsigned p2 = 0, unsigned p3 = 0) {
  Answer a;
  a.w[0] = p1;
  a.w[1] = p2;
  a.w[2] = p3;
  a.status = CT_SendReceiveFIB(context, command, &a.w[0], &a.w[1], &a.w[2], nullptr, 0, data, length,
                               raise);
  return a;
}

}  // namespace

ContainerParametersT readContainerParameters(FSAAPI_CONTEXT* context) {
  static_assert(sizeof(ContainerParametersT) == kContainerParamsSize);
  uint8_t bytes[kContainerParamsSize] = {};
  CT_ContainerParams(context, bytes);
  return decodeContainerParameters(common::ByteView(bytes, sizeof bytes));
}

FSA_STATUS CT_ContainerParams500(FSAAPI_CONTEXT* context, ExtendedContainerParametersT* out) {
  uint8_t bytes[sizeof(ExtendedContainerParametersT)] = {};
  const Answer a = send(context, kCtContainerOptions500, bytes, sizeof bytes, 0);
  if (a.status == 1) *out = decodeExtendedContainerParameters(common::ByteView(bytes, sizeof bytes));
  return a.status;
}

FSA_STATUS CT_GetRaid6Options500(FSAAPI_CONTEXT* context, FSA_RAID6_OPTIONS* out) {
  uint8_t bytes[sizeof(FSA_RAID6_OPTIONS)] = {};
  const Answer a = send(context, kCtGetRaid6Options500, bytes, sizeof bytes, 0);
  if (a.status == 1) decodeRaid6Options(common::ByteView(bytes, sizeof bytes), out);
  return a.status;
}

uint32_t miscStatusWord(FSAAPI_CONTEXT* context) {
  uint8_t bytes[kMiscStatusSize] = {};
  CT_GetMiscStatus(context, bytes);
  return common::ByteView(bytes, sizeof bytes).u32le(0).value_or(0);
}

ContainerCount containerCountOf(FSAAPI_CONTEXT* context) {
  ContainerCount c;
  c.count = CT_GetContainerCount(context, &c.maxContainers, &c.partitionLimit, &c.maxSimpleVolumes, c.limits,
                                 kContainerCountBytes);
  return c;
}

uint8_t CT_AlarmGetState(FSAAPI_CONTEXT* context) {
  uint8_t bytes[kAlarmBytes] = {};
  const Answer a = send(context, kCtAlarmGetState, bytes, sizeof bytes, 1, 1);
  switch (a.w[0]) {
    case 1: return bytes[0];
    case 2: FsaRaise(7);
    case 4: FsaRaise(604);
    default: FsaRaise(6);
  }
}

