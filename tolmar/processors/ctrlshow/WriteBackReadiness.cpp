#include "tolmar/processors/ctrlshow/WriteBackReadiness.h"

#include <vector>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/ArrayList.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/Elements.h"
#include "tolmar/model/VuruZivager.h"

namespace tolmar {

namespace {

constexpr uint32_t kBatteryStatusOpcode = 0x05010000;
constexpr uint8_t kBatteryNone = 0;
constexpr uint8_t kBatteryNoLearnTest = 2;
constexpr uint32_t kReplace = 1u << 10;
constexpr uint32_t kLowCapacity = 1u << 11;
constexpr uint32_t kBit5IsNoLearn = 1u << 12;

}  // namespace

int32_t judgeBattery(common::ByteView record, std::string* reason) {
  int32_t result = 0;
  auto fail = [&](const char* text) {
    result = -1;
    *reason = text;
  };
  const uint32_t bits = bytes::get32(record, 8);
  const uint8_t type = bytes::get8(record, 0);
  if (type == kBatteryNone) {
    fail("No battery present.");
    return result;
  }
  if (bits & kReplace) fail("Battery needs replacement.");
  if (bits & kLowCapacity) fail("Battery capacity is below the threshold value.");
  const bool learning = (bits & (1u << 6)) != 0 ||
                        ((bits & (1u << 5)) != 0 && (bits & kBit5IsNoLearn) == 0) ||
                        (bits & (1u << 4)) != 0 || (bits & (1u << 1)) != 0;
  if (type != kBatteryNoLearnTest && learning) fail("Learn cycle is active currently.");
  return result;
}

WriteBackCheck checkImmediateWriteBack(Controller* controller, bool altWording) {
  WriteBackCheck check;
  VuruZivager* manager = controller != nullptr ? VuruZivager::getInstance(controller) : nullptr;
  if (manager == nullptr) {
    check.result = check.status = -1;
    check.earlyMessage = "Memory Allocation Failed.";
    return check;
  }
  Adapter* adapter = nullptr;
  if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
    check.result = check.status = -1;
    check.earlyMessage = "Failed to communicate with the Controller.";
    return check;
  }
  uint8_t battery[64] = {};
  logDebugMessage(3, "Entering SwCtPrCp::sendCmd requecting DCMD=0X%08lX",
                  static_cast<unsigned long>(kBatteryStatusOpcode));
  DcmdKfxDpParams read(kBatteryStatusOpcode, 0, 0, 0, battery, sizeof battery);
  const int32_t st = controller->processCommand(&read);
  if (st != 0) {
    check.result = -1;
    check.status = st;
    return check;
  }
  check.result = judgeBattery(bytes::view(battery), &check.reason);
  if (check.result == 0) {
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) == 0 && vds != nullptr) {
      for (uint16_t i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = (*vds)[i];
        uint8_t progress[36] = {};
        if (vd == nullptr || vd->getVdProgress(progress) != 0) continue;
        if (progress[0] & 0x08) {
          check.result = -1;
          check.reason =
              std::string(altWording ? "Transformation" : "Reconstruction") + " is in progress.";
        }
      }
    }
  }
  check.status = check.result;
  return check;
}

}  // namespace tolmar
