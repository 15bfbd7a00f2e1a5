// The enclosure processors, the physical devices and the links between the
// devices and the enclosures' slots and elements.
#include <cstring>
#include <exception>
#include <memory>

#include "common/ByteView.h"
#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/VelkHardDrive.h"
#include "velkor/backend/VelkPhysicalDeviceAttach.h"
#include "velkor/backend/VelkSES2EnclosureDevice.h"
#include "velkor/backend/VelkTapeDrive.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/backend/fsa/FsaChildSource.h"
#include "velkor/backend/fsa/FsaChildrenBuilder.h"
#include "velkor/backend/fsa/FsaConversions.h"
#include "velkor/backend/fsa/FsaDeviceRecord.h"
#include "velkor/fsa/devices/Enclosure.h"
#include "velkor/fsa/devices/SmartInfo.h"
#include "velkor/fsa/devices/StorageDevice.h"
#include "velkor/model/Channel.h"
#include "velkor/model/SESElement.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr FSA_STATUS kEnclosureIsSafte = 264;
constexpr unsigned kMaxFailedDeviceReads = 1023;

uint32_t inlineWord(const FSA_ENCLOSURE_MGT& request, size_t at) {
  return common::ByteView(request.inlineData).u32le(at).value_or(0);
}

// An element's SAS address, most significant byte first.
uint64_t sasAddressOf(const uint8_t (&bytes)[8]) { return common::ByteView(bytes, 8).u64be(0).value_or(0); }

// Copies the first `size` bytes of the request's inline answer into the
// enclosure record at `at`.
void keepInline(FsaEnclosureInfo& info, size_t at, const FSA_ENCLOSURE_MGT& request, size_t size) {
  common::ByteWriter(info.bytes).bytes(at, common::ByteView(request.inlineData).within(0, size));
}

}  // namespace

bool FsaChildrenBuilder::findEnclosures() {
  VelkTracePrintf("--- GET ENCLOSURES ---");
  notify(0, 13);
  auto request = std::make_unique<FSA_ENCLOSURE_MGT>();
  request->functionCode = FSA_ECM_GET_EMP_COUNT;
  FSA_STATUS status = src_.enclosureMgt(request.get());
  uint32_t count = 0;
  if (status != 1) {
    apiError("FsaEnclosureMgt(FSA_ECM_GET_EMP_COUNT)", status, __LINE__);
  } else {
    count = inlineWord(*request, 0);
    VelkTracePrintf("Found %d enclosures", static_cast<int>(count));
  }
  std::unique_ptr<FsaEnclosureInfo> spare;  // left over from a failed index
  for (uint32_t i = 0; i < count; ++i) {
    notify(static_cast<int>(i), 13);
    *request = FSA_ENCLOSURE_MGT{};
    request->functionCode = FSA_ECM_GET_EMP_INFO;
    request->parameters[0] = i;
    status = src_.enclosureMgt(request.get());
    // The answer: bus, target and lun in parameters 1 to 3, the processor's
    // type in parameter 4 (80: SES-2).
    const bool ses2 = status == 1 && request->parameters[3] == kEcmSes2Marker;
    if (ses2) {
      VelkTracePrintf("Found SES2 enclosure");
      auto record = std::make_unique<FsaSes2EnumInfo>();
      record->bus = request->parameters[0];
      record->target = request->parameters[1];
      record->lun = request->parameters[2];
      record->index = i;
      ses_.push_back(std::move(record));
    } else if (status == 1 || status == kEnclosureIsSafte) {
      VelkTracePrintf("Found SAFTE enclosure");
      if (!spare) spare = std::make_unique<FsaEnclosureInfo>();
      spare->setIndex(i);
      *request = FSA_ENCLOSURE_MGT{};
      request->functionCode = FSA_ECM_ENCLOSURE_OP;
      request->subCommand = kEcmReadConfig;
      request->parameters[0] = i;
      status = src_.enclosureMgt(request.get());
      if (status == 1) {
        keepInline(*spare, FsaEnclosureInfo::kConfigAt, *request, FsaEnclosureInfo::kConfigSize);
        *request = FSA_ENCLOSURE_MGT{};
        request->functionCode = FSA_ECM_ENCLOSURE_OP;
        request->subCommand = kEcmReadStatus;
        request->parameters[0] = i;
        status = src_.enclosureMgt(request.get());
      }
      if (status == 1) {
        keepInline(*spare, FsaEnclosureInfo::kStatusAt, *request, FsaEnclosureInfo::kStatusSize);
        safte_.push_back(std::move(spare));
      } else {
        apiError("FsaEnclosureMgt(FSA_ECM_ENCLOSURE_OP)", status, __LINE__);
      }
    } else {
      apiError("FsaEnclosureMgt(FSA_ECM_GET_EMP_INFO)", status, __LINE__);
    }
    notify(static_cast<int>(i), 14);
  }
  notify(0, 14);
  return true;
}

bool FsaChildrenBuilder::buildPhysicalDevices() {
  VelkTracePrintf("--- GET PHYSICAL DEVICES ---");
  FSA_STORAGE_DEVICE_INFO info{};
  FSA_STORAGE_DEVICE previous{};
  bool havePrevious = false;
  unsigned failures = 0;
  try {
    for (;;) {
      notify(static_cast<int>(devicesRead_), 15);
      const FSA_STATUS status = src_.storageDeviceInfo(havePrevious ? &previous : nullptr, &info);
      if (status == FSA_STS_NO_MORE_DEVICES) break;
      if (status != 1) {
        ++failures;
        if (failures < kMaxFailedDeviceReads) {
          apiError("Moving to next device.  FsaGetStorageDeviceInfo() != FSA_STS_NO_MORE_DEVICES", status, __LINE__);
          continue;
        }
        apiError("FsaGetStorageDeviceInfo() != FSA_STS_NO_MORE_DEVICES", status, __LINE__);
        break;
      }
      previous = info.device;
      havePrevious = true;
      ++devicesRead_;

      const FSA_STORAGE_DEVICE& where = info.device;
      Channel* channel = channelFor(where.busNumber);
      const unsigned long id = static_cast<unsigned long>(fsaDeviceId(where));
      std::unique_ptr<PhysicalDevice> device;
      std::unique_ptr<FSA_SMART_DATA> smart;
      switch (info.stdDevType) {
        case 0:
          if (info.removableMedia == 0) {
            const uint64_t blocks = static_cast<uint64_t>(info.numBlocksHigh) << 32 | info.numBlocks;
            device = std::make_unique<VelkHardDrive>(&adapter_, channel, id, blocks);
            smart = std::make_unique<FSA_SMART_DATA>();
            if (src_.smartDeviceInfo(&info.device, smart.get()) != 1) smart.reset();
          } else {
            device = std::make_unique<VelkOtherDevice>(&adapter_, channel, id, PHYSICAL_DEVICE_HARD_DRIVE);
          }
          break;
        case 1:
          device = std::make_unique<VelkTapeDrive>(&adapter_, channel, id, "", "", "", "", "");
          break;
        case 3: {
          FsaEnclosureInfo* match = nullptr;
          for (auto& r : safte_) {
            if (r->bus() == where.busNumber && r->target() == where.target && r->lun() == where.lun) {
              match = r.get();
              break;
            }
          }
          if (match != nullptr) {
            device = std::make_unique<VelkEnclosure>(*match, &adapter_, channel, id);
            match->setTaken();
          } else {
            VelkErrorPrintf(__FILE__, __LINE__,
                            "Could not find a SAFTE enclosure to match processor device.  Creating new "
                            "VelkOtherDevice.");
            device = std::make_unique<VelkOtherDevice>(&adapter_, channel, id, PHYSICAL_DEVICE_ENCLOSURE);
          }
          break;
        }
        case 5:
          device = std::make_unique<VelkCDROMDrive>(&adapter_, channel, id);
          break;
        case 13: {
          FsaSes2EnumInfo* match = nullptr;
          for (auto& r : ses_) {
            if (r->bus == where.busNumber && r->target == where.target && r->lun == where.lun) {
              match = r.get();
              break;
            }
          }
          if (match != nullptr) {
            auto enclosure = std::make_unique<VelkSES2EnclosureDevice>(&adapter_, channel, id, match->index);
            match->pEnclosure = enclosure.get();
            device = std::move(enclosure);
          } else {
            VelkErrorPrintf(__FILE__, __LINE__,
                            "Could not find a SES-2 enclosure to match device type 13.  Creating new "
                            "VelkOtherDevice.");
            device = std::make_unique<VelkOtherDevice>(&adapter_, channel, id, PHYSICAL_DEVICE_ENCLOSURE_SERVICES);
          }
          break;
        }
        default:
          device = std::make_unique<VelkOtherDevice>(&adapter_, channel, id, GetDeviceTypeFromFsa(info.stdDevType));
          break;
      }
      // The record is made before the device joins its channel, so that the
      // channel never holds a device without its record.
      VelkPhysicalDeviceAttach& record = VelkPhysicalDeviceAttach::attachTo(channel, *device);
      fillDeviceFromFsa(adapter_, line_, record, *device, info, smart.get());
      channel->addChild(device.release());
    }
  } catch (const std::exception&) {
    VelkErrorPrintf(__FILE__, __LINE__, "Problem in VelkAdapter::buildChildren - FsaGetStorageDeviceInfo");
  }
  return true;
}

void FsaChildrenBuilder::mapEnclosureKeys() {
  for (auto& r : ses_) {
    if (r->pEnclosure == nullptr) {
      VelkTracePrintf("sesIt->pEnclosure == NULL,enclosure info was never matched to a device");
      continue;
    }
    r->pEnclosure->determineSlotIDMethod();
    r->pEnclosure->makeEnclosureKey();
    const char* key = r->pEnclosure->getEnclosureKey();
    if (key != nullptr && key[0] != '\0') {
      enclosureKeys_[key] = r->index + 1;
      VelkTracePrintf("Added entry to map [%s , %d]", key, static_cast<int>(r->index + 1));
    }
  }
  notify(static_cast<int>(devicesRead_), 16);
  notify(0, 17);
}

void FsaChildrenBuilder::mapSafteSlots() {
  VelkTracePrintf("--- MAP SAFTE DEVICES TO ENCLOSURE SLOTS ---");
  for (auto& r : safte_) {
    for (unsigned slot = 0; slot < r->slotCount(); ++slot) {
      Addr address;
      address.setAdapterID(adapter_.getAddr().getAdapterID());
      address.setChannelID(r->bus());
      address.setDeviceID(r->slotDeviceId(slot));
      RaidObject* found = adapter_.getChild(address, true);
      if (found == nullptr) continue;
      Serializable* attachment = found->getAttachment();
      if (attachment == nullptr || !attachment->isInstanceOf("VelkPhysicalDeviceAttach")) continue;
      auto& record = static_cast<VelkPhysicalDeviceAttach&>(*attachment);
      record.fsaEnclosureId = r->index();
      record.fsaSafteSlotNum = slot;
      record.fsaSlotNum = slot;
    }
  }
  // The records the enclosure objects copied are no longer needed.
  safte_.clear();
}

void FsaChildrenBuilder::mapSesEnclosureIds() {
  VelkTracePrintf("--- MAP HARDDRIVES TO ENCLOSURE,SLOT ---");
  for (const auto& [key, value] : enclosureKeys_) {
    (void)value;
    for (auto& r : ses_) {
      if (r->pEnclosure == nullptr || key != r->pEnclosure->getEnclosureKey()) continue;
      r->pEnclosure->setEnclosureID(static_cast<uint32_t>(r->target));
      r->pEnclosure->setHardDriveLocationMap(r->target);
      VelkTracePrintf("Setting values for harddrive, EnclosureID = %d", static_cast<int>(r->target));
    }
  }
}

void FsaChildrenBuilder::mapSesElements() {
  VelkTracePrintf("--- MAP SES DEVICES TO SES ELEMENTS ---");
  std::vector<RaidObject*> devices;
  adapter_.getChildren(devices, "PhysicalDevice", true, true);
  for (auto& r : ses_) {
    VelkSES2EnclosureDevice* enclosure = r->pEnclosure;
    if (enclosure == nullptr) continue;
    for (size_t e = 0; e < enclosure->getNumSESElements(); ++e) {
      SESElement* element = enclosure->getSESElement(e);
      if (element == nullptr || !element->isInstanceOf("SESElement")) continue;
      if (element->getType() != 1 && element->getType() != 23) continue;
      const SESSasDetails* sas = nullptr;
      if (element->isInstanceOf("SESDeviceSAS")) sas = &static_cast<SESDeviceSAS*>(element)->sas;
      if (element->isInstanceOf("SESArrayDeviceSAS")) sas = &static_cast<SESArrayDeviceSAS*>(element)->sas;
      if (sas == nullptr) continue;
      const uint64_t first = sasAddressOf(sas->firstSasAddress);
      if (first == 0) continue;
      const uint64_t second = sas->numPhys > 1 ? sasAddressOf(sas->secondSasAddress) : 0;
      for (RaidObject* d : devices) {
        Serializable* attachment = d->getAttachment();
        if (attachment == nullptr || !attachment->isInstanceOf("VelkPhysicalDeviceAttach")) continue;
        auto& record = static_cast<VelkPhysicalDeviceAttach&>(*attachment);
        const auto matches = [&](uint64_t a) { return a != 0 && (record.sasAddress1 == a || record.sasAddress2 == a); };
        if (!matches(first) && !matches(second)) continue;
        record.pSesElement = element;
        record.fsaEnclosureId = r->index;
        if (record.slotKind > 3) record.fsaSlotNum = record.reportedSlot;
      }
    }
  }
}
