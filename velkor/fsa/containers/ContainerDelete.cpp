#include "velkor/fsa/containers/ContainerDelete.h"

#include <algorithm>
#include <array>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr unsigned kCtMultipleDelete = 264;
constexpr uint32_t kAllDeletedStatus = 59;
constexpr uint8_t kDeleteKind = 2;

}  // namespace

FSA_STATUS FsaDeleteMultipleContainer(FsaHandle handle, tag_FSA_CONTAINER* list, uint32_t* count) {
  return FsaRunPublic("FsaDeleteAllContainer", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (count == nullptr || (*count != 0 && list == nullptr)) return fsa_status::kBadParameter;
    // The request has room for 256 unique ids; a longer list is refused
    // rather than cut.
    if (*count > kMultiDeleteMax) return fsa_status::kBadParameter;
    const uint32_t n = *count;
    std::array<uint8_t, kMultiDeleteSize> request{};
    common::ByteWriter w(request);
    w.u32le(0, n);
    for (uint32_t i = 0; i < n; ++i) {
      w.u32le(4 + 4 * static_cast<size_t>(i), list[i].uid);
      request[kMultiDeleteKinds + i] = kDeleteKind;
    }
    std::array<uint8_t, kMultiDeleteSize> answer = request;
    unsigned p1 = 0, p2 = 0, p3 = 0;
    CT_SendReceiveFIB(&c, kCtMultipleDelete, &p1, &p2, &p3, request.data(), kMultiDeleteSize, answer.data(),
                      kMultiDeleteSize, 1);
    CT_InvalidateCache(&c);
    for (uint32_t i = 0; i < n; ++i) list[i] = tag_FSA_CONTAINER{};
    if (p1 == kAllDeletedStatus) {
      *count = 0;
      return kFsaAllDeleted;
    }
    const common::ByteView v(answer);
    const uint32_t left = std::min(v.u32le(0).value_or(0), n);
    for (uint32_t i = 0; i < left; ++i) list[i].uid = v.u32le(4 + 4 * static_cast<size_t>(i)).value_or(0);
    *count = left;
    return kFsaSomeNotDeleted;
  });
}

std::vector<uint32_t> GetContainerTree(FSAAPI_CONTEXT* c, uint32_t number) {
  std::vector<uint32_t> tree;
  cttype record{};
  if (CT_GetContainer(c, number, &record, nullptr)) {
    const common::ByteView v(record.bytes, sizeof record.bytes);
    for (size_t k = 0; k < 128; ++k) {
      const uint32_t index = v.u32le(20 + 4 * k).value_or(0);
      if (index == 0) continue;
      std::array<uint8_t, kPartitionRecordSize> p{};
      CT_GetPartitionInMemory(c, index, p.data());
      const common::ByteView pv(p);
      if (pv.u64le(256).value_or(0) != 0 || pv.u32le(48).value_or(0) == 8) continue;
      const uint32_t member = pv.u32le(40).value_or(0);
      cttype memberRecord{};
      if (CT_GetContainer(c, member, &memberRecord, nullptr)) tree.push_back(member);
    }
  }
  tree.push_back(number);
  return tree;
}
