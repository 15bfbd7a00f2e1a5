#include "velkor/fsa/devices/MissingDrives.h"

#include <algorithm>

#include "velkor/fsa/devices/StorageDevice.h"
#include "velkor/fsa/transport/AdapterCalls.h"

namespace {

constexpr uint8_t kMissing = 0x80;
constexpr uint32_t kNoDrive = 0xFFFF;

bool present(FSAAPI_CONTEXT& c, uint32_t handle) {
  FSA_STORAGE_DEVICE device;
  const int h = static_cast<int>(handle);
  device.storageDeviceType = 0;
  device.busNumber = FsaApiGetBusFromDeviceHandle(&c, h);
  device.target = FsaApiGetTargetFromDeviceHandle(&c, h);
  device.lun = FsaApiGetLunFromDeviceHandle(&c, h);
  device.adapterSerial = c.adapterSerial;
  FSA_STORAGE_DEVICE_INFO info;
  return FsaGetStorageDeviceInfo(c.handle, false, &device, &info) == 1;
}

}  // namespace

std::vector<FSA_PPI_ENTRY> CT_GetMissingPPITableEntries(FSAAPI_CONTEXT& c) {
  std::vector<FSA_PPI_ENTRY> out;
  for (const FSA_PPI_ENTRY& e : FsaContainerStateOf(c).ppiTable)
    if ((e.flags & kMissing) != 0) out.push_back(e);
  return out;
}

std::vector<FSA_PPI_ENTRY> CT_SortMissingDrives(FSAAPI_CONTEXT& c, const std::vector<FSA_PPI_ENTRY>& in) {
  std::vector<FSA_PPI_ENTRY> out;
  for (size_t i = 0; i < in.size(); ++i) {
    const uint32_t handle = in[i].driveHandle;
    if (handle == kNoDrive) continue;
    const bool earlier = std::any_of(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(i),
                                     [&](const FSA_PPI_ENTRY& e) { return e.driveHandle == handle; });
    if (earlier || present(c, handle)) continue;
    out.push_back(in[i]);
  }
  std::sort(out.begin(), out.end(),
            [](const FSA_PPI_ENTRY& a, const FSA_PPI_ENTRY& b) { return a.driveHandle < b.driveHandle; });
  return out;
}

FSA_STATUS CT_GetMissingDiskList(FSAAPI_CONTEXT& c) {
  FsaContainerState& state = FsaContainerStateOf(c);
  state.missingDrives.clear();
  if (state.ppiTable.empty()) return 1;
  const std::vector<FSA_PPI_ENTRY> missing = CT_GetMissingPPITableEntries(c);
  std::vector<FSA_PPI_ENTRY> kept;
  for (size_t i = 0; i < missing.size();) {
    const FSA_PPI_ENTRY& e = missing[i];
    if ((e.flags & 0x0D) == 1) {
      if (e.bundleCount != 0) kept.push_back(e);
      ++i;
    } else {
      i += e.bundleCount != 0 ? e.bundleCount : 1;
    }
  }
  state.missingDrives = CT_SortMissingDrives(c, kept);
  return 1;
}
