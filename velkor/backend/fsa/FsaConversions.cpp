#include "velkor/backend/fsa/FsaConversions.h"

#include "velkor/model/Adapter.h"
#include "velkor/model/HardDrive.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr int32_t kNoRaidLevel = 0x7FFFFFFF;

// Container type -> RAID level; kNoRaidLevel for the types without one. Types 0,
// 3 and 21 depend on the member count and are handled apart.
struct LevelRow {
  int first, last;
  int32_t level;
};
constexpr LevelRow kLevels[] = {
    {1, 1, 1},    {23, 23, 1},  {28, 29, 1},  {2, 2, 0},    {14, 14, 0},  {4, 4, 5},    {7, 8, 5},
    {30, 30, 5},  {9, 10, 4},   {11, 12, 3},  {13, 13, 9},  {25, 25, 9},  {31, 31, 9},  {15, 15, 14},
    {17, 20, 14}, {24, 24, 14}, {33, 33, 14}, {39, 39, 14}, {44, 44, 14}, {26, 27, 11}, {32, 32, 11},
    {34, 36, 7},  {40, 42, 2},
};

}  // namespace

EnumPhysicalDeviceType GetDeviceTypeFromFsa(unsigned int fsaType) {
  if (fsaType == 11 || fsaType > 15) return PHYSICAL_DEVICE_UNCLASSIFIED;
  return static_cast<EnumPhysicalDeviceType>(fsaType);
}

EnumRaidLevel getRaidLevelFromFsa(const FSA_CONTAINER_INFO_EXTND* record) {
  if (record == nullptr) return static_cast<EnumRaidLevel>(kNoRaidLevel);
  const int type = record->extendedContainerType != 0 ? record->extendedContainerType : record->containerType;
  const bool rs = (record->containerFlags & 0x100) != 0;
  if (type == 0 || type == 3 || type == 21) return static_cast<EnumRaidLevel>(record->numberOfElements < 2 ? 15 : 13);
  if (type >= 45 && type <= 48) return static_cast<EnumRaidLevel>(rs ? 18 : 16);
  if (type >= 49 && type <= 53) return static_cast<EnumRaidLevel>(rs ? 19 : 17);
  for (const LevelRow& row : kLevels) {
    if (type >= row.first && type <= row.last) return static_cast<EnumRaidLevel>(row.level);
  }
  return static_cast<EnumRaidLevel>(kNoRaidLevel);
}

HardDrive* getHardDriveFromFsa(Adapter* adapter, const FSA_STORAGE_DEVICE* device) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "getHardDriveFromFsa()");
  if (adapter == nullptr || device == nullptr) return nullptr;
  Addr address;
  address.setAdapterID(adapter->getAddr().getAdapterID());
  address.setChannelID(device->busNumber);
  address.setDeviceID(fsaDeviceId(*device));
  RaidObject* found = adapter->getChild(address, true);
  return found != nullptr && found->isInstanceOf("HardDrive") ? static_cast<HardDrive*>(found) : nullptr;
}

void SafeAsciiCopy(void* dst, const void* src, int len) {
  auto* out = static_cast<char*>(dst);
  if (out == nullptr) return;
  out[0] = '\0';
  if (src == nullptr || len <= 0) return;
  const auto* in = static_cast<const unsigned char*>(src);
  int i = 0;
  for (; i < len; ++i) {
    const unsigned char c = in[i];
    if (c == 0) break;
    out[i] = (c < 0x20 || c >= 0x80) ? '?' : static_cast<char>(c);
  }
  out[i] = '\0';
}
