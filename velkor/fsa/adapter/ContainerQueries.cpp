#include "velkor/fsa/adapter/ContainerQueries.h"

#include "velkor/fsa/containers/ContainerCommands.h"

namespace {
constexpr unsigned kContainerCountBytes = 46;
}  // namespace

ContainerParametersT readContainerParameters(FSAAPI_CONTEXT* context) {
  static_assert(sizeof(ContainerParametersT) == kContainerParamsSize);
  uint8_t bytes[kContainerParamsSize] = {};
  CT_ContainerParams(context, bytes);
  return decodeContainerParameters(common::ByteView(bytes, sizeof bytes));
}

FSA_STATUS readExtendedContainerParameters(FSAAPI_CONTEXT* context, ExtendedContainerParametersT* out) {
  static_assert(sizeof(ExtendedContainerParametersT) == kContainerParams500Size);
  uint8_t bytes[kContainerParams500Size] = {};
  const FSA_STATUS status = CT_ContainerParams500(context, bytes);
  if (status == 1) *out = decodeExtendedContainerParameters(common::ByteView(bytes, sizeof bytes));
  return status;
}

FSA_STATUS readRaid6Options(FSAAPI_CONTEXT* context, FSA_RAID6_OPTIONS* out) {
  static_assert(sizeof(FSA_RAID6_OPTIONS) == kRaid6OptionsSize);
  uint8_t bytes[kRaid6OptionsSize] = {};
  const FSA_STATUS status = CT_GetRaid6Options500(context, bytes);
  if (status == 1) decodeRaid6Options(common::ByteView(bytes, sizeof bytes), out);
  return status;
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
