#include "velkor/fsa/containers/ContainerReshape.h"

#include <array>
#include <cstring>
#include <vector>

#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerNumbers.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/containers/DriveSlice.h"
#include "velkor/fsa/containers/ParameterChecks.h"
#include "velkor/fsa/transport/AdapterCalls.h"

namespace {

constexpr unsigned kCtMorph = 109, kCtMorph64 = 252, kCtSnapshot = 104, kCtAddLevel = 98, kCtVolumeAdd = 44,
                   kCtMirror = 26, kCtMirror2 = 27, kCtPromote = 71, kCtStripeSet = 172, kCtVolumeSet = 171,
                   kCtMove = 21;
constexpr uint32_t kModeNoList = 1, kModeKeep = 2, kModeNewList = 4;
constexpr unsigned kMorphMaxMembers = 128;
constexpr unsigned kSecondaryMaxMembers = 128;

struct StatusMap {
  uint32_t status;
  FSA_STATUS result;
};

// Sends the command with its words and payload; returns the command status.
uint32_t send(FSAAPI_CONTEXT* c, unsigned code, uint32_t p1, uint32_t p2, uint32_t p3, const void* payload,
              unsigned length) {
  unsigned w1 = p1, w2 = p2, w3 = p3;
  CT_SendReceiveFIB(c, code, &w1, &w2, &w3, payload, length, nullptr, 0, 1);
  return w1;
}

// 1 for the success status, else the mapped failure or the default.
FSA_STATUS judge(uint32_t status, uint32_t ok, std::initializer_list<StatusMap> maps, FSA_STATUS otherwise) {
  if (status == ok) return 1;
  for (const StatusMap& m : maps) {
    if (m.status == status) return m.result;
  }
  return otherwise;
}

void finish(FSAAPI_CONTEXT* c, FSA_STATUS result) {
  if (result != 1) FsaRaise(result);
  CT_InvalidateCache(c);
}

void morph(FSAAPI_CONTEXT* c, bool wide, uint32_t number, FSA_CONTAINER_TYPE type, uint32_t count,
           const FSA_STORAGE_DEVICE* members, uint32_t stripe, uint64_t size, int keep, uint32_t blockSize) {
  const uint32_t fw = CT_MorphFirmwareType(type);
  static constexpr FSA_CONTAINER_TYPE kChecked[] = {2, 4, 9, 11, 13, 34, 40, 45};
  for (FSA_CONTAINER_TYPE t : kChecked) {
    if (t == type && stripe != 0 && size != 0) PCK_ValidateChunkSize(c, stripe, size);
  }
  if (count > kMorphMaxMembers || (count != 0 && members == nullptr)) FsaRaise(fsa_status::kBadParameter);
  PCK_ValidateChannelMode(c, 1, members, count);
  std::array<uint8_t, kMorph64RequestSize> r{};
  const size_t modeAt = wide ? 24 : 20, slicesAt = wide ? 28 : 24;
  for (uint32_t i = 0; i < count; ++i) {
    const int handle = FsaApiGetDevtFromBLT(c, static_cast<int>(members[i].busNumber),
                                            static_cast<int>(members[i].target), static_cast<int>(members[i].lun));
    r[slicesAt + i] = static_cast<uint8_t>(CT_GetSliceFromDriveHandle(c, static_cast<uint32_t>(handle), 1));
  }
  if (fw == 0) FsaRaise(22);
  const uint32_t block = blockSize == 0 ? 512 : blockSize;
  uint32_t mode = count != 0 ? kModeNewList : kModeNoList;
  if (keep != 0) {
    if (count == 0) FsaRaise(323);
    mode = kModeKeep;
  }
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(r.data() + at, &v, 4); };
  put32(0, number);
  put32(4, fw);
  put32(8, count);
  put32(12, stripe / block);
  if (wide) {
    const uint64_t blocks = size / block;
    std::memcpy(r.data() + 16, &blocks, 8);
  } else {
    put32(16, static_cast<uint32_t>(size / block));
  }
  put32(modeAt, mode);
  const uint32_t st = send(c, wide ? kCtMorph64 : kCtMorph, 0, 0, 0, r.data(), wide ? kMorph64RequestSize : kMorphRequestSize);
  finish(c, judge(st, 253,
                  {{251, 323}, {252, 323}, {255, 324}, {256, 41}, {257, 325}, {258, 326}, {259, 327}, {260, 91},
                   {261, 31}, {331, 496}, {332, 497}, {389, 610}},
                  323));
}

}  // namespace

uint32_t CT_MorphFirmwareType(FSA_CONTAINER_TYPE type) {
  switch (type) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 1;
    case 4:
    case 8: return 4;
    case 9:
    case 10: return 9;
    case 11:
    case 12: return 13;
    case 13: return 10;
    case 15: return 12;
    case 34:
    case 35: return 15;
    case 40: return 17;
    case 45:
    case 46: return 18;
    default: return 0;
  }
}

void CT_GenerateMorphContainer(FSAAPI_CONTEXT* c, uint32_t number, FSA_CONTAINER_TYPE type, uint32_t count,
                               const FSA_STORAGE_DEVICE* members, uint32_t stripe, uint64_t size, int keep,
                               uint32_t blockSize) {
  morph(c, false, number, type, count, members, stripe, size, keep, blockSize);
}

void CT_GenerateMorphContainerNew64(FSAAPI_CONTEXT* c, uint32_t number, FSA_CONTAINER_TYPE type, uint32_t count,
                                    const FSA_STORAGE_DEVICE* members, uint32_t stripe, uint64_t size, int keep,
                                    uint32_t blockSize) {
  morph(c, true, number, type, count, members, stripe, size, keep, blockSize);
}

void CT_MakeSnapshot(FSAAPI_CONTEXT* c, uint32_t source, uint32_t snapshot, uint32_t third, uint32_t word4,
                     uint32_t word3, uint32_t signature, uint32_t last) {
  CT_CheckMaxNumberOfPartitions(c, 2);
  const uint32_t words[7] = {source, snapshot, third, word3, word4,
                             signature != 0 ? signature : CT_GetFakeSimSignature(), last};
  const uint32_t st = send(c, kCtSnapshot, 0, 0, 0, words, sizeof words);
  finish(c, judge(st, 232, {{3, 42}, {242, 245}, {250, 190}, {327, 472}}, 183));
}

void CT_AddLevel(FSAAPI_CONTEXT* c, uint32_t container) {
  CT_CheckMaxNumberOfPartitions(c, 1);
  finish(c, judge(send(c, kCtAddLevel, container, 0, 0, nullptr, 0), 216, {}, 127));
}

void CT_VolumeAdd(FSAAPI_CONTEXT* c, uint32_t a, uint32_t b, uint32_t d) {
  CT_CheckMaxNumberOfPartitions(c, 1);
  const uint32_t st = send(c, kCtVolumeAdd, a, b, d, nullptr, 0);
  finish(c, st == 131 ? 1 : judge(st, 7, {{3, 42}}, 46));
}

void CT_GenerateMirror(FSAAPI_CONTEXT* c, uint32_t container, uint32_t second) {
  CT_CheckMaxNumberOfPartitions(c, 1);
  finish(c, judge(send(c, kCtMirror, container, second, 0, nullptr, 0), 37, {{3, 42}}, 47));
}

void CT_GenerateMirror2(FSAAPI_CONTEXT* c, const uint8_t* command) {
  uint16_t partitions = 0;
  std::memcpy(&partitions, command + 2, 2);
  CT_CheckMaxNumberOfPartitions(c, partitions);
  finish(c, judge(send(c, kCtMirror2, 0, 0, 0, command, kMirrorCommandSize), 37, {{3, 42}}, 47));
}

void CT_Promote(FSAAPI_CONTEXT* c, uint32_t container) {
  CT_CheckMaxNumberOfPartitions(c, 1);
  finish(c, judge(send(c, kCtPromote, container, 0, 0, nullptr, 0), 186, {{187, 108}, {188, 11}, {189, 22}}, 108));
}

void CT_GenerateSecondary(FSAAPI_CONTEXT* c, uint32_t number, FSA_CONTAINER_TYPE type, const uint32_t* members,
                          uint32_t count, uint64_t size) {
  (void)number;
  CT_CheckMaxNumberOfPartitions(c, 1);
  if ((type != FSA_CT_STRIPE && type != FSA_CT_VOLUME) || count > kSecondaryMaxMembers ||
      (count != 0 && members == nullptr)) {
    FsaRaise(210);
  }
  std::vector<uint32_t> request(2 + count, 0);
  request[0] = count;
  request[1] = static_cast<uint32_t>(size >> 9);
  for (uint32_t i = 0; i < count; ++i) request[2 + i] = members[i];
  uint32_t st = 0;
  try {
    st = send(c, type == FSA_CT_STRIPE ? kCtStripeSet : kCtVolumeSet, 0, 0, 0, request.data(),
              static_cast<unsigned>(request.size() * 4));
  } catch (const FsaRaised&) {
    FsaRaise(210);
  }
  if (st != (type == FSA_CT_STRIPE ? 322u : 7u)) FsaRaise(210);
}

FSA_STATUS CT_SwapContainer(FSAAPI_CONTEXT* c, uint32_t a, uint32_t b) {
  const FSA_STATUS result =
      judge(send(c, kCtMove, a, b, 0, nullptr, 0), 64, {{3, 42}, {60, 11}, {62, 11}, {61, 41}, {63, 41}}, 6);
  if (result == 1) CT_InvalidateCache(c);
  return result;
}
