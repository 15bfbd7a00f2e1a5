// Membership tests and checks of the virtual drives, drive groups and
// drives a command names, for the processors.
#include <vector>

#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/infra/ArrayList.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/Array.h"
#include "tolmar/model/Elements.h"
#include "tolmar/model/RaidElement.h"
#include "tolmar/model/VuruZivager.h"

namespace tolmar {

namespace {

constexpr uint16_t kMemberPd = 654;
constexpr uint16_t kMemberEnclosure = 655;
constexpr uint16_t kMemberVd = 664;
constexpr uint16_t kMemberDg = 690;
constexpr uint16_t kMemberEpd = 850;
constexpr uint16_t kMemberJbod = 863;
constexpr int32_t kAll = 706;

std::vector<int32_t> valuesOf(const KeyValueListRef& options, uint16_t key) {
  std::vector<int32_t> values;
  for (int i = 0; i < options.countOfKey(key); ++i) {
    values.push_back(options.getByKey(key, i)->getValueAsInt());
  }
  return values;
}

bool hasValue(const std::vector<int32_t>& values, int32_t value) {
  for (int32_t v : values) {
    if (v == value) return true;
  }
  return false;
}

VuruZivager* currentModel() {
  Controller* controller = commandOutputState().currentController;
  return controller == nullptr ? nullptr : VuruZivager::getInstance(controller);
}

// The first virtual drive of a drive group's first array, or null.
VirtualDisk* firstVd(DiskGroup* group, ArrayList<Array*>** arrays) {
  *arrays = nullptr;
  if (group->getArrayList(arrays) != 0 || *arrays == nullptr || (*arrays)->getCount() == 0) {
    return nullptr;
  }
  ArrayList<VirtualDisk*>* vds = nullptr;
  Array* first = (*arrays)->get(0);
  if (first == nullptr || first->getVdList(&vds) != 0 || vds == nullptr || vds->getCount() == 0) {
    return nullptr;
  }
  return vds->get(0);
}

// The drive groups that carry numbers: those whose first virtual drive is
// not a JBOD, in list order.
std::vector<DiskGroup*> numberedGroups(VuruZivager* model) {
  std::vector<DiskGroup*> groups;
  ArrayList<DiskGroup*>* all = nullptr;
  if (model == nullptr || model->getDiskGroupList(&all) != 0 || all == nullptr) return groups;
  for (uint16_t i = 0; i < all->getCount(); ++i) {
    ArrayList<Array*>* arrays = nullptr;
    VirtualDisk* vd = firstVd(all->get(i), &arrays);
    if (arrays == nullptr) continue;
    if (vd != nullptr && vd->isVolumeEPD()) continue;
    groups.push_back(all->get(i));
  }
  return groups;
}

int32_t numberOf(RaidElement* element) {
  RaidElementId* id = element == nullptr ? nullptr : element->getId();
  return id == nullptr ? -1 : id->getNumber();
}

}  // namespace

bool MWCliRootCp::isVdInUsrList(VirtualDisk* vd, const KeyValueListRef& options) {
  return hasValue(valuesOf(options, kMemberVd), numberOf(vd));
}

bool MWCliRootCp::isDgInGivenDgList(int32_t dg, const KeyValueListRef& options) {
  return hasValue(valuesOf(options, kMemberDg), dg);
}

bool MWCliRootCp::GivenPdsValid(const KeyValueListRef& options) {
  VuruZivager* model = currentModel();
  ArrayList<PhysicalDevice*>* all = nullptr;
  if (model != nullptr) model->getPdList(&all);
  std::vector<int32_t> slots = valuesOf(options, kMemberPd);
  if (slots.empty() || slots[0] == kAll) return true;
  std::vector<int32_t> enclosures = valuesOf(options, kMemberEnclosure);
  for (size_t i = 0; i < slots.size(); ++i) {
    int32_t enclosure = i < enclosures.size() ? enclosures[i] : 65535;
    bool present = false;
    if (model != nullptr && enclosure >= 0 && enclosure <= 0xFFFF && slots[i] >= 0 &&
        slots[i] <= 0xFF) {
      EnclSlotId address(static_cast<uint16_t>(enclosure), static_cast<uint8_t>(slots[i]));
      PhysicalDevice* pd = model->getPd(&address);
      uint16_t deviceId = 0;
      if (pd != nullptr && all != nullptr && pd->getDeviceId(&deviceId) == 0) {
        for (uint16_t k = 0; k < all->getCount() && !present; ++k) {
          uint16_t other = 0;
          present =
              all->get(k) != nullptr && all->get(k)->getDeviceId(&other) == 0 && other == deviceId;
        }
      }
    }
    logDebugMessage(4, "MWCliRootCp::GivenPdsValid ex:sx=E%d:S%d %s ", enclosure, slots[i],
                    present ? "present" : "not-present");
    if (!present) return false;
  }
  return true;
}

bool MWCliRootCp::isVdInGivenDgList(VirtualDisk* vd, const KeyValueListRef& options) {
  std::vector<int32_t> dgs = valuesOf(options, kMemberDg);
  if (!dgs.empty() && dgs[0] == kAll) return true;
  std::vector<DiskGroup*> groups = numberedGroups(currentModel());
  int32_t wanted = numberOf(vd);
  for (int32_t dg : dgs) {
    if (dg < 0 || static_cast<size_t>(dg) >= groups.size()) continue;
    ArrayList<Array*>* arrays = nullptr;
    VirtualDisk* first = firstVd(groups[dg], &arrays);
    if (arrays == nullptr) return false;
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (arrays->get(0)->getVdList(&vds) != 0 || vds == nullptr) return false;
    if (first != nullptr && first->isVolumeEPD()) continue;
    for (uint16_t i = 0; i < vds->getCount(); ++i) {
      if (numberOf(vds->get(i)) == wanted) return true;
    }
  }
  logDebugMessage(4, "MWCliRootCp::isVdInGivenDgList given vd=%d is not present", wanted);
  return false;
}

bool MWCliRootCp::isPdInGivenDgList(PhysicalDevice* pd, const KeyValueListRef& options) {
  std::vector<int32_t> dgs = valuesOf(options, kMemberDg);
  bool all = !dgs.empty() && dgs[0] == kAll;
  uint16_t deviceId = 0;
  if (pd == nullptr || pd->getDeviceId(&deviceId) != 0) return false;
  logDebugMessage(4, "MWCliRootCp::isPdInGivenDgList for pdDeviceid=%d dgAll=%d", deviceId,
                  all ? 1 : 0);
  std::vector<DiskGroup*> groups = numberedGroups(currentModel());
  std::vector<int32_t> named;
  if (all) {
    for (size_t i = 0; i < groups.size(); ++i) named.push_back(static_cast<int32_t>(i));
  } else {
    named = dgs;
  }
  for (int32_t dg : named) {
    if (dg < 0 || static_cast<size_t>(dg) >= groups.size()) continue;
    ArrayList<Array*>* arrays = nullptr;
    if (groups[dg]->getArrayList(&arrays) != 0 || arrays == nullptr) return false;
    for (uint16_t a = 0; a < arrays->getCount(); ++a) {
      ArrayList<PhysicalDevice*>* drives = nullptr;
      if (arrays->get(a) == nullptr || arrays->get(a)->getPdList(&drives) != 0 ||
          drives == nullptr) {
        continue;
      }
      for (uint16_t k = 0; k < drives->getCount(); ++k) {
        uint16_t other = 0;
        if (drives->get(k) != nullptr && drives->get(k)->getDeviceId(&other) == 0 &&
            other == deviceId) {
          return true;
        }
      }
    }
  }
  return false;
}

int32_t MWCliRootCp::validateVDorEPDList(CpController* controller, const KeyValueListRef& options,
                                         const std::string& operation, bool* isVd, bool* isAll) {
  std::string label = options.countOfKey(kMemberJbod) > 0 ? "JBOD" : "EPD";
  *isVd = options.countOfKey(kMemberVd) > 0;
  std::vector<int32_t> values = valuesOf(options, *isVd ? kMemberVd : kMemberEpd);
  *isAll = !values.empty() && values[0] == kAll;
  std::string failed = operation + " " + (*isVd ? std::string("VD") : label) + " operation failed";
  Controller* hardware = controller == nullptr ? nullptr : controller->getController();
  VuruZivager* model = hardware == nullptr ? nullptr : VuruZivager::getInstance(hardware);
  if (model == nullptr) {
    handleOuput(-1, failed);
    return -1;
  }
  Adapter* adapter = nullptr;
  if (model->getAdapter(&adapter) != 0 || adapter == nullptr) {
    handleOuput(-1, "Failed to communicate with the Controller.");
    return -1;
  }
  ArrayList<VirtualDisk*>* vds = nullptr;
  if (model->getVdList(&vds) != 0) {
    handleOuput(-1, failed);
    return -1;
  }
  // A configuration without virtual drives holds no list at all: that is a
  // controller with none, not a failure.
  if (vds != nullptr) model->sortVdList(vds);
  int plain = 0;
  int jbods = 0;
  for (uint16_t i = 0; vds != nullptr && i < vds->getCount(); ++i) {
    VirtualDisk* vd = vds->get(i);
    if (vd == nullptr) continue;
    if (vd->isVolumeEPD()) {
      ++jbods;
    } else {
      ++plain;
    }
  }
  logDebugMessage(4, "MWCliRootCp::validateVDorEPDList vdCnt=%d epdCnt=%d isAllTkn=%d", plain,
                  jbods, *isAll ? 1 : 0);
  if (*isVd && plain == 0 && *isAll) {
    handleOuput(0, Resource::getInstance().expand(2));
    return -1;
  }
  if (!*isVd && jbods == 0 && *isAll) {
    handleOuput(0, "No " + label + "s have been configured");
    return -1;
  }
  return 0;
}

int32_t MWCliRootCp::validateIsVDorEPD(VirtualDisk* vd, bool isVd, const std::string& operation,
                                       bool isAll, uint8_t number, bool epdLabel) {
  bool jbod = vd != nullptr && vd->isVolumeEPD();
  return validateKind(jbod, isVd, operation, isAll, number, epdLabel);
}

int32_t MWCliRootCp::validateKind(bool vdIsJbod, bool isVd, const std::string& operation,
                                  bool isAll, uint8_t number, bool epdLabel) {
  logDebugMessage(3,
                  "Entering MWCliRootCp::validateIsVDorEPD ldNumber=%d isEPD=%d isUserReqisVD=%d",
                  number, vdIsJbod ? 1 : 0, isVd ? 1 : 0);
  if (vdIsJbod != isVd) return 0;
  if (isAll) return -1;
  std::string message =
      vdIsJbod ? "Invalid VD number" : (epdLabel ? "Invalid EPD number" : "Invalid JBOD number");
  json::Object row;
  crtDtldStatusForLdOp(number, operation, -1, message, row, isVd, false);
  sharedResponse().detailedStatus.Insert(row);
  return -1;
}

}  // namespace tolmar
