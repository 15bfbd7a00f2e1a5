#include "velkor/fsa/devices/SpareChanges.h"
#include "common/ByteView.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/DriveSlice.h"
#include "velkor/fsa/containers/ParameterChecks.h"
#include "velkor/fsa/containers/PartitionList.h"
#include "velkor/fsa/devices/DeviceProbe.h"
#include "velkor/fsa/devices/Spares.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

struct Member {
  uint32_t handle;
  uint32_t slice;
};

// The drives the caller named, each with its drive handle and slice; the
// first failing lookup raises.
std::vector<Member> slicesOf(FSAAPI_CONTEXT& c, uint32_t count, const FSA_STORAGE_DEVICE* devices) {
  PCK_ValidateChannelMode(&c, 1, devices, count);
  std::vector<Member> out;
  for (uint32_t i = 0; i < count; ++i) {
    if (devices[i].target > c.highestTarget) FsaRaise(fsa_status::kDeviceNotFound);
    const int32_t handle = SCSI_GetInternalID(&c, &devices[i]);
    if (handle == -1) FsaRaise(fsa_status::kDeviceNotFound);
    const auto h = static_cast<uint32_t>(handle);
    out.push_back({h, static_cast<uint32_t>(CT_GetSliceFromDriveHandle(&c, h, 1))});
  }
  return out;
}

// Runs step on each member in order; when one raises, undo runs on the ones
// done so far (its own failures ignored) and the status is returned.
template <class Step, class Undo>
FSA_STATUS eachOrUndo(const std::vector<Member>& members, Step step, Undo undo) {
  size_t done = 0;
  try {
    for (; done < members.size(); ++done) step(members[done]);
  } catch (const FsaRaised& raised) {
    for (size_t k = 0; k < done; ++k) {
      try {
        undo(members[k]);
      } catch (const FsaRaised&) {
      }
    }
    return raised.status;
  }
  return 1;
}

bool sameDrive(const FSA_STORAGE_DEVICE& a, const FSA_STORAGE_DEVICE& b) {
  return a.busNumber == b.busNumber && a.target == b.target && a.lun == b.lun;
}

// The container's dedicated spares as drive records.
std::vector<FSA_STORAGE_DEVICE> dedicatedSpares(FSAAPI_CONTEXT& c, uint32_t uid) {
  std::array<uint8_t, kFailoverSlicesSize> slices{};
  CT_GetFailover(&c, uid, slices.data());
  uint32_t n = 0;
  n = common::ByteView(slices).u32le(0).value_or(0);
  std::vector<FSA_STORAGE_DEVICE> out;
  for (uint32_t i = 0; i < std::min<uint32_t>(n, kFsaMaxSpareDevices); ++i) {
    int32_t slice = 0;
    slice = common::ByteView(slices).u32le(4 + 4 * i).value_or(0);
    if (slice < 0) continue;
    uint32_t handle = 0;
    CT_GetSliceInfo(&c, static_cast<uint32_t>(slice), nullptr, nullptr, nullptr, &handle, nullptr, nullptr);
    FSA_STORAGE_DEVICE d;
    SCSI_GetStandardID(&c, &d, handle);
    out.push_back(d);
  }
  return out;
}

FSA_STATUS changeSpares(FSAAPI_CONTEXT& c, uint32_t uid, int32_t sub, uint32_t count,
                        const FSA_STORAGE_DEVICE* devices) {
  const bool global = sub == FSA_FF_ADD_GLOBAL_SPARE || sub == FSA_FF_REMOVE_GLOBAL_SPARE;
  const uint32_t target = global ? kAllContainers : uid;
  const std::vector<Member> members = slicesOf(c, count, devices);
  auto assign = [&](const Member& m) { CT_AssignFailover(&c, target, m.slice); };
  auto clear = [&](const Member& m) { CT_ClearFailover(&c, target, m.slice); };
  switch (sub) {
    case FSA_FF_ADDFAILOVER:
    case FSA_FF_ADD_GLOBAL_SPARE:
      return eachOrUndo(
          members,
          [&](const Member& m) {
            assign(m);
            // A spare stops being a candidate.
            if ((c.supplementFeatureBits & kFsaFeatureCandidateSpares) != 0) CT_ClrCandidateSpare(&c, m.handle);
          },
          clear);
    case FSA_FF_REMOVEFAILOVER: {
      const std::vector<FSA_STORAGE_DEVICE> listed = dedicatedSpares(c, uid);
      if (listed.empty()) return count != 0 ? kFsaNotASpare : 1;
      for (uint32_t i = 0; i < count; ++i) {
        const bool found = std::any_of(listed.begin(), listed.end(),
                                       [&](const FSA_STORAGE_DEVICE& d) { return sameDrive(d, devices[i]); });
        if (!found) return kFsaNotASpare;
      }
      return eachOrUndo(members, clear, assign);
    }
    case FSA_FF_REMOVE_GLOBAL_SPARE: return eachOrUndo(members, clear, assign);
    default: return 29;
  }
}

}  // namespace

uint32_t FsaSpareWorkingCount(uint32_t count) {
  if (count == 0) return 1;
  return std::min<uint32_t>(count, kFsaMaxSpareDevices);
}

FSA_STATUS FsaChangeSpares(FSAAPI_CONTEXT& c, uint32_t uid, int32_t sub, uint32_t count,
                           const FSA_STORAGE_DEVICE* devices) {
  if (!kFsaWriteAccess.allows(c.accessMode)) return kFsaWriteAccess.refusal;
  // Changes act on the drives named: at least one, and no more than the
  // 64 a list of spares holds.
  if (devices == nullptr || count == 0 || count > kFsaMaxSpareDevices) return fsa_status::kBadParameter;
  return FsaCatch([&] { return changeSpares(c, uid, sub, count, devices); });
}

FSA_STATUS FsaChangeCandidateSpares(FSAAPI_CONTEXT& c, int32_t sub, uint32_t count,
                                    const FSA_STORAGE_DEVICE* devices) {
  if ((c.supplementFeatureBits & kFsaFeatureCandidateSpares) == 0) return fsa_status::kNotSupported;
  if (!kFsaWriteAccess.allows(c.accessMode)) return kFsaWriteAccess.refusal;
  if (devices == nullptr || count == 0 || count > kFsaMaxSpareDevices) return fsa_status::kBadParameter;
  return FsaCatch([&] {
    PCK_ValidateChannelMode(&c, 1, devices, count);
    for (uint32_t i = 0; i < count; ++i) {
      const int32_t handle = SCSI_GetInternalID(&c, &devices[i]);
      if (handle == -1) FsaRaise(fsa_status::kDeviceNotFound);
      if (sub == FSA_FF_ADD_CANDIDATE_SPARE) {
        CT_SetCandidateSpare(&c, static_cast<uint32_t>(handle));
      } else {
        CT_ClrCandidateSpare(&c, static_cast<uint32_t>(handle));
      }
    }
    return 1;
  });
}
