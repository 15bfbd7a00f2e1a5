#include "velkor/fsa/containers/LogicalDriveCreate.h"
#include "common/ByteView.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "velkor/fsa/containers/ContainerNumbers.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/CreationLimits.h"
#include "velkor/fsa/containers/ParameterChecks.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr uint32_t kLdVolume = 1, kLdLastCode = 14;
constexpr unsigned kLdRequestExtra = 128;
constexpr unsigned kLdVolumeEntry = 20, kLdEntry = 12;
constexpr unsigned kLdMaxPayload = 1984;
constexpr int kInitMethodRefused = 16;
constexpr uint32_t kOptions2WritePolicy = 0x8000;
constexpr unsigned kDynamicPropertyMask = 4;
constexpr unsigned kPropertyReadCacheOption = 24;

struct TypeRule {
  uint32_t minimum;
  enum class Parts { None, N, NPlus1, NPlusLegs } parts;
  enum class Size { Sum, Half, SumLessLegs, SumLessTwo, Raid6, Raid6Legs } size;
};

TypeRule ruleOf(uint32_t type) {
  using P = TypeRule::Parts;
  using S = TypeRule::Size;
  switch (type) {
    case 0: return {0, P::None, S::Sum};
    case 1: return {0, P::N, S::Sum};
    case 2: return {2, P::N, S::Sum};
    case 3: return {2, P::N, S::Half};
    case 4: return {4, P::NPlus1, S::Half};
    case 5: return {3, P::N, S::Half};
    case 6: return {5, P::NPlus1, S::Half};
    case 7: return {3, P::N, S::SumLessLegs};
    case 8: return {6, P::NPlusLegs, S::SumLessLegs};
    case 9: return {4, P::N, S::SumLessTwo};
    case 10: return {8, P::NPlusLegs, S::SumLessTwo};
    case 11:
    case 13: return {4, P::N, S::Raid6};
    case 12:
    case 14: return {8, P::NPlusLegs, S::Raid6Legs};
    default: return {0, P::None, S::Sum};
  }
}

unsigned blockShift(uint32_t blockSize) { return blockSize == 4096 ? 12 : 9; }

bool reportsProperty(const FSAAPI_CONTEXT& c, unsigned property) {
  uint64_t mask = 0;
  mask = common::ByteView(c.dynamicAdapterProperties).u64le(kDynamicPropertyMask).value_or(0);
  return ((mask >> property) & 1u) != 0;
}

template <class T>
void put(std::vector<uint8_t>& b, size_t at, T v) {
  std::memcpy(b.data() + at, &v, sizeof v);
}

uint64_t usableSize(FSAAPI_CONTEXT* c, const FsaLogicalDriveRequest& r) {
  const unsigned shift = blockShift(r.blockSize);
  uint64_t sum = 0;
  for (uint32_t i = 0; i < r.count; ++i) sum += r.members[i].length >> shift;
  const uint64_t first = r.members[0].length >> shift;
  const uint64_t legs = std::max<uint32_t>(r.legs, 1);
  uint64_t size = 0;
  switch (ruleOf(r.raidType).size) {
    case TypeRule::Size::Sum: return sum;
    case TypeRule::Size::Half: return sum >> 1;
    case TypeRule::Size::SumLessLegs: return sum - legs * first;
    case TypeRule::Size::SumLessTwo: return sum - 2 * first;
    case TypeRule::Size::Raid6: {
      const FSA_STATUS st = CT_GetRaid6Size(c->handle, r.count, r.members[0].length, &size, r.blockSize);
      if (st != 1) FsaRaise(st);
      return size;
    }
    case TypeRule::Size::Raid6Legs: {
      const FSA_STATUS st =
          CT_GetRaid6Size(c->handle, r.count / static_cast<uint32_t>(legs), r.members[0].length, &size, r.blockSize);
      if (st != 1) FsaRaise(st);
      return legs * size;
    }
  }
  return sum;
}

FSA_STATUS create(FSAAPI_CONTEXT& c, tag_FSA_CONTAINER* created, FsaLogicalDriveRequest r, int expose) {
  if (r.members == nullptr || r.count == 0 || created == nullptr) return fsa_status::kBadParameter;
  // Sizes, starts and stripes go out in blocks of 512 or 4096 bytes; any
  // other block size would send zeros.
  if (r.blockSize != 512 && r.blockSize != 4096) return fsa_status::kBadParameter;
  PCK_ValidateUserChunkSize(&c, &r.stripe);
  const FsaCreationLimits& limits = CT_GetCreationLimits(&c);
  if (r.count > limits.maxMembers) return kFsaTooManyMembers;
  // The header and its entries must fit the request the transport carries.
  const unsigned entry = r.raidType == kLdVolume ? kLdVolumeEntry : kLdEntry;
  if (r.count > (kLdMaxPayload - kLdRequestExtra) / entry) return kFsaTooManyMembers;
  if (CT_GetPartitionTableSize(&c) + r.count > limits.partitionLimit) return kFsaPartitionTableFull;
  uint32_t number = CT_GetNextFreeContainer(&c, false, true);
  PCK_ValidateFreeSpace(&c, r.members, r.count, 0, r.blockSize);
  const TypeRule rule = ruleOf(r.raidType);
  if (r.count < rule.minimum) return kFsaTooFewMembers;
  const uint32_t legs = std::max<uint32_t>(r.legs, 1);
  switch (rule.parts) {
    case TypeRule::Parts::None: break;
    case TypeRule::Parts::N: CT_CheckMaxNumberOfPartitions(&c, r.count); break;
    case TypeRule::Parts::NPlus1: CT_CheckMaxNumberOfPartitions(&c, r.count + 1); break;
    case TypeRule::Parts::NPlusLegs: CT_CheckMaxNumberOfPartitions(&c, r.count + legs + 1); break;
  }
  const uint64_t size = usableSize(&c, r);
  if (r.initMethod == kInitMethodRefused) return fsa_status::kBadParameter;
  // Showing the new drive to the operating system is not built yet: refuse
  // before anything is created rather than after.
  if (expose != 0 && r.quickstow == 0 && number < limits.visibleLimit) return FSA_STS_NOT_IMPLEMENTED;

  std::vector<uint8_t> header = FsaBuildLogicalDriveHeader(c, r, number, size);
  CT_SetDateTimeInfo(header.data());
  const FSA_STATUS st = CT_VelkIoCreateLogicalDrive(&c, header.data(), static_cast<unsigned>(header.size()));
  // A refused creation names no container.
  if (st != 1) return st;
  if (r.quickstow != 0) number = limits.visibleLimit;
  *created = FsaStandardContainerId(&c, number);
  return st;
}

}  // namespace

tag_FSA_CONTAINER FsaStandardContainerId(FSAAPI_CONTEXT* c, uint32_t number) {
  tag_FSA_CONTAINER id;
  id.number = number;
  id.adapterSerial = c->adapterSerial;
  const FsaContainerState& state = FsaContainerStateOf(*c);
  if (state.cacheValid && !c->containerCacheStale) {
    for (const FsaUidItem& item : state.uidTable) {
      if (item.number == number && item.owner == c->adapterSerial) id.uid = item.uid;
    }
  }
  if (id.uid == 0) CTGetUid(c, number, &id.uid);
  return id;
}

std::vector<uint8_t> FsaBuildLogicalDriveHeader(const FSAAPI_CONTEXT& c, const FsaLogicalDriveRequest& r,
                                                uint32_t number, uint64_t size) {
  std::vector<uint8_t> b(kLogicalDriveBufferSize, 0);
  const uint32_t w0 = r.cache != nullptr ? r.cache[0] : 0, w1 = r.cache != nullptr ? r.cache[1] : 0,
                 w2 = r.cache != nullptr ? r.cache[2] : 0, w3 = r.cache != nullptr ? r.cache[3] : 0;
  const bool property24 = reportsProperty(c, kPropertyReadCacheOption);
  const bool writeOptions = (c.supplementOptions2 & kOptions2WritePolicy) != 0;
  b[0] = 1;
  b[1] = r.initMethod >= 1 && r.initMethod <= 4 ? static_cast<uint8_t>(r.initMethod) : 0;
  b[2] = static_cast<uint8_t>(w0 & 1u);
  if (b[2] == 1 && (w2 & 1u) != 0 && !property24) b[2] = 2;
  b[3] = (w1 & 1u) != 0 ? 1 : static_cast<uint8_t>(w1 & 2u);
  put<uint32_t>(b, 4, r.quickstow != 0 ? 4 : 0);
  b[8] = static_cast<uint8_t>(r.raidType <= kLdLastCode ? r.raidType : 0);
  put<uint16_t>(b, 10, static_cast<uint16_t>(r.priority == 0 ? 0 : r.priority == 1 ? 1 : 2));
  put<uint32_t>(b, 12, number);
  const unsigned shift = blockShift(r.blockSize);
  put<uint16_t>(b, 26, static_cast<uint16_t>(r.stripe >> shift));
  put<uint16_t>(b, 28, static_cast<uint16_t>(r.legs == 1 ? 0 : r.legs));
  put<uint16_t>(b, 30, static_cast<uint16_t>(r.count));
  put<uint64_t>(b, 32, size);
  // The name up to its terminator, at most 16 bytes, zero-filled.
  if (r.name != nullptr) {
    const size_t n = strnlen(r.name, 16);
    std::memcpy(b.data() + 40, r.name, n);
  }
  b[56] = (w2 & 1u) != 0 && property24 ? 1 : 0;
  b[57] = writeOptions ? static_cast<uint8_t>(w3 & 1u) : 0;
  b[58] = writeOptions && r.writePolicy >= 1 && r.writePolicy <= 4 ? static_cast<uint8_t>(r.writePolicy) : 0;
  const bool volume = b[8] == kLdVolume;
  size_t at = kLogicalDriveHeaderSize;
  for (uint32_t i = 0; i < r.count && at + kLdVolumeEntry <= b.size(); ++i) {
    const FSA_STORAGE_DEVICE& d = r.members[i].device;
    put<uint32_t>(b, at, (d.target & 0xFFFFu) | (d.lun & 0xFFu) << 16 | d.busNumber << 24);
    put<uint64_t>(b, at + 4, r.members[i].offset >> shift);
    if (volume) put<uint64_t>(b, at + 12, r.members[i].length >> shift);
    at += volume ? kLdVolumeEntry : kLdEntry;
  }
  return b;
}

FSA_STATUS FsaCreateLogicalDrive(FsaHandle handle, tag_FSA_CONTAINER* created, uint32_t raidType, const char* name,
                                 uint32_t legs, uint32_t count, const FSA_STORAGE_DEVICE_SPACE* members,
                                 uint32_t stripe, const uint32_t* cache, int initMethod, int priority,
                                 int writePolicy, int quickstow, uint32_t blockSize, int expose) {
  return FsaRunPublic("FsaCreateLogicalDrive", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    FsaLogicalDriveRequest r;
    r.raidType = raidType;
    r.name = name;
    r.legs = legs;
    r.count = count;
    r.members = members;
    r.stripe = stripe;
    r.cache = cache;
    r.initMethod = initMethod;
    r.priority = priority;
    r.writePolicy = writePolicy;
    r.quickstow = quickstow;
    r.blockSize = blockSize;
    try {
      return create(c, created, r, expose);
    } catch (const FsaRaised&) {
      throw;
    } catch (const std::exception&) {
      return fsa_status::kGeneralFailure;
    }
  });
}
