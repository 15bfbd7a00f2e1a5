#include "velkor/tavor/storage/operations/discover/DiscoverHostBusAdapter.h"

#include <cstdint>
#include <string>

#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"
#include "velkor/tavor/sys/DeviceHandle.h"

namespace Operations {

namespace {

constexpr unsigned kIdeChannelField = 27;
constexpr const char* kGenericMarketingName = "Host Bus Adapter";

// Known adapter models by their 32-bit PCI subsystem id (subsystem vendor in
// the high half) written in decimal. No model is listed yet: every adapter
// takes its name from its handle's description, or the generic name.
struct HbaModel {
  const char* subsystemId;
  const char* marketingName;
  const char* hbaName;  // the ATTR_NAME_HBA_NAME value
};
const HbaModel* const kHbaModels = nullptr;
constexpr std::size_t kHbaModelCount = 0;

const HbaModel* hbaModelOf(const Core::Device& adapter) {
  if (!adapter.hasAttribute("ATTR_NAME_SUBSYSTEM_ID")) return nullptr;
  const std::string id = adapter.getValueFor("ATTR_NAME_SUBSYSTEM_ID");
  for (std::size_t i = 0; i < kHbaModelCount; ++i)
    if (id == kHbaModels[i].subsystemId) return &kHbaModels[i];
  return nullptr;
}

// A field of hexadecimal digits; 0 when it is empty or longer than 8
// characters. Digits after a stray character are what counts.
unsigned hbaHexField(const std::string& text) {
  unsigned value = 0;
  const int status = Conversion::xtoi(text, value);
  if (status == Conversion::XTOI_EMPTY || status == Conversion::XTOI_TOO_LONG) return 0;
  return value;
}

void publishHbaLocationPart(Core::Device& adapter, const char* name, const std::string& part) {
  if (part == std::string(part.size(), 'F')) return;
  publishText(adapter, name, std::to_string(hbaHexField(part)));
}

}  // namespace

std::string HBAMarketingNameFor(const Core::Device& adapter) {
  const HbaModel* model = hbaModelOf(adapter);
  return model != nullptr ? model->marketingName : kGenericMarketingName;
}

void DiscoverHostBusAdapter::PublishHBAName(Core::Device& adapter) {
  if (const HbaModel* model = hbaModelOf(adapter)) publishText(adapter, "ATTR_NAME_HBA_NAME", model->hbaName);
}

bool DiscoverHostBusAdapter::SetHBAProperties(Core::Device* adapter, const std::string& handle) {
  Core::SysMod::HandleFields f;
  Core::SysMod::toPropertyTable(handle, f);
  Core::Device& a = *adapter;
  const std::string& type = f[Core::SysMod::FIELD_DEVICE_TYPE];
  publishText(a, "ATTR_NAME_ADAPTER_TYPE",
              type == "CSMI_HBA"      ? "ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA"
              : type == "NVME_DEVICE" ? "ATTR_VALUE_ADAPTER_TYPE_NVME"
                                      : "ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA");
  const unsigned subsystemId = hbaHexField(f[Core::SysMod::FIELD_SUBSYSTEM_ID]);
  const unsigned deviceId = hbaHexField(f[Core::SysMod::FIELD_VENDOR_DEVICE_ID]);
  publishText(a, "ATTR_NAME_BUS_TYPE", "ATTR_VALUE_BUS_TYPE_PCI");

  const std::string& location = f[Core::SysMod::FIELD_PCI_LOCATION];
  const bool located = location.size() == 10;
  if (located) {
    publishHbaLocationPart(a, "ATTR_NAME_PCI_DOMAIN", location.substr(0, 4));
    publishHbaLocationPart(a, "ATTR_NAME_PCI_BUS", location.substr(4, 2));
    publishHbaLocationPart(a, "ATTR_NAME_PCI_DEVICE", location.substr(6, 2));
    publishHbaLocationPart(a, "ATTR_NAME_PCI_FUNCTION", location.substr(8, 2));
  }

  std::string slot = "UNKNOWN";
  const std::string& slotField = f[Core::SysMod::FIELD_SLOT];
  if (slotField != "UNKNOWN") {
    const std::size_t colon = slotField.find(':');
    if (slotField.substr(0, colon) == "S") slot = colon == std::string::npos ? std::string() : slotField.substr(colon + 1);
  }
  publishText(a, "ATTR_NAME_SLOT", slot == "UNKNOWN" ? "ATTR_VALUE_SLOT_UNKNOWN" : slot);

  publishText(a, "ATTR_NAME_SUBSYSTEM_ID", std::to_string(subsystemId));
  publishText(a, "ATTR_NAME_SUBSYSTEM_ID_HEX", Conversion::hexToString(subsystemId));
  publishText(a, "ATTR_NAME_DEVICE_ID", std::to_string(deviceId));
  publishText(a, "ATTR_NAME_DEVICE_ID_HEX", Conversion::hexToString(deviceId));
  PublishHBAName(a);
  std::string marketingName = HBAMarketingNameFor(a);
  if (marketingName == kGenericMarketingName && !f[Core::SysMod::FIELD_DESCRIPTION].empty())
    marketingName = f[Core::SysMod::FIELD_DESCRIPTION];
  publishText(a, "ATTR_NAME_MARKETING_NAME", marketingName);
  publishText(a, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
  publishText(a, "ATTR_NAME_FIRMWARE_VERSION", f[Core::SysMod::FIELD_FIRMWARE_VERSION]);
  publishText(a, "ATTR_NAME_OPTION_ROM_VERSION", f[Core::SysMod::FIELD_BIOS_VERSION]);
  publishText(a, "ATTR_NAME_SERIAL_NUMBER", f[Core::SysMod::FIELD_SERIAL]);
  publishText(a, "ATTR_NAME_DEVICE_NODE_NAME", f[Core::SysMod::FIELD_NODE]);
  publishText(a, "ATTR_NAME_DEVICE_IDE_CHANNEL", f[kIdeChannelField]);
  return located;
}

Core::OperationReturn DiscoverHostBusAdapter::visit(Schema::ModRoot& root) {
  StorageAdapterIterator adapters;
  for (const Common::list<std::string>* list :
       {&adapters.m_CSMIAdapters, &adapters.m_NVMEDevices, &adapters.m_OtherAdapters}) {
    for (const std::string& handle : *list) {
      Common::shared_ptr<Core::Device> adapter(new Schema::HostBusAdapter(handle));
      if (SetHBAProperties(adapter.get(), handle)) root.receive(adapter);
    }
  }
  return Core::OperationReturn();
}

}  // namespace Operations
