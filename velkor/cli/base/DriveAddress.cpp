#include "velkor/cli/base/DriveAddress.h"

#include <algorithm>
#include <cstring>

#include "velkor/cli/base/ValueParsing.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/HardDrive.h"

namespace velkor::cli {

namespace {

bool isDecimal(const char* word) {
  if (word == nullptr || *word == '\0') return false;
  for (const char* p = word; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return true;
}

}  // namespace

int getChannelAndDeviceID(const Adapter* adapter, unsigned long connector, unsigned long enclosure,
                          unsigned long slot, unsigned long* channel, unsigned long* device) {
  *channel = kUnsetId;
  *device = kUnsetId;
  if (adapter == nullptr) return 0;
  std::vector<RaidObject*> drives;
  adapter->getChildren(drives, "HardDrive", true, true);
  for (RaidObject* o : drives) {
    if (o == nullptr || !o->isInstanceOf("HardDrive")) continue;
    auto* d = static_cast<HardDrive*>(o);
    if (d->getEnclosureID() != enclosure || d->getSlotID() != slot) continue;
    std::vector<uint32_t> connectors = d->getDeviceConnectorIdVector();
    if (std::find(connectors.begin(), connectors.end(), connector) == connectors.end()) continue;
    *channel = static_cast<unsigned long>(d->getAddr().getChannelID());
    *device = static_cast<unsigned long>(d->getAddr().getDeviceID());
    break;
  }
  return *channel != kUnsetId && *device != kUnsetId ? 0 : -1;
}

int getDeviceAddress(int wordsLeft, const Adapter* adapter, char** words,
                     std::vector<unsigned long>& channels, std::vector<unsigned long>& devices) {
  int position = 0;
  bool rangeInProgress = false;
  unsigned long connector = 0, enclosure = 0;
  SlotSpec slot;
  unsigned long current = 0;
  while (wordsLeft > 0) {
    char* w = words[position];
    if (w == nullptr) break;
    if (!rangeInProgress) {
      if (std::strchr(w, ':') == nullptr && !isDecimal(w)) break;
      bool range = std::strchr(w, '-') != nullptr;
      int used = getnextdeviceAddress(wordsLeft, words + position, &connector, &enclosure, &slot);
      if (used < 0) return -1;
      position += used;
      wordsLeft -= used;
      current = slot.first;
      unsigned long channel = 0, device = 0;
      if (getChannelAndDeviceID(adapter, connector, enclosure, current, &channel, &device) != 0) {
        return -1;
      }
      if (!range) {
        channels.push_back(channel);
        devices.push_back(device);
        continue;
      }
      rangeInProgress = true;
    }
    unsigned long channel = 0, device = 0;
    if (getChannelAndDeviceID(adapter, connector, enclosure, current, &channel, &device) != 0) {
      return -1;
    }
    if (current == slot.last) {
      // The range is done: its word is used up.
      ++position;
      --wordsLeft;
      rangeInProgress = false;
    } else if (slot.last < current) {
      return -1;
    } else {
      ++current;
    }
    channels.push_back(channel);
    devices.push_back(device);
  }
  return position;
}

}  // namespace velkor::cli
