#include "velkor/tavor/storage/operations/read/ReadExtendedInfo.h"

#include <initializer_list>

#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {

bool interfaceIsOneOf(const Core::Device& drive, std::initializer_list<const char*> values) {
  for (const char* v : values)
    if (drive.hasAttributeAndIs("ATTR_NAME_INTERFACE", v)) return true;
  return false;
}

// The 4K-sector kinds are read like their base kinds: their logs are the same.
constexpr std::initializer_list<const char*> kArraySas = {"ATTR_VALUE_INTERFACE_SAS_SSD",
                                                          "ATTR_VALUE_INTERFACE_SAS_SSD_4K"};
constexpr std::initializer_list<const char*> kArraySata = {"ATTR_VALUE_INTERFACE_SATA_SSD",
                                                           "ATTR_VALUE_INTERFACE_SATA_SSD_4K"};
constexpr std::initializer_list<const char*> kNvme = {"ATTR_VALUE_INTERFACE_NVME_HDD", "ATTR_VALUE_INTERFACE_NVME_HDD_4K",
                                                      "ATTR_VALUE_INTERFACE_NVME_SSD",
                                                      "ATTR_VALUE_INTERFACE_NVME_SSD_4K"};
constexpr std::initializer_list<const char*> kHbaSas = {"ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_INTERFACE_SAS_4K",
                                                        "ATTR_VALUE_INTERFACE_SAS_SSD",
                                                        "ATTR_VALUE_INTERFACE_SAS_SSD_4K"};
constexpr std::initializer_list<const char*> kHbaSata = {"ATTR_VALUE_INTERFACE_SATA", "ATTR_VALUE_INTERFACE_SATA_4K",
                                                         "ATTR_VALUE_INTERFACE_SATA_SSD",
                                                         "ATTR_VALUE_INTERFACE_SATA_SSD_4K"};

class ReadExtendedInfoFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn result;
    if (device && (interfaceIsOneOf(*device, kArraySas) || interfaceIsOneOf(*device, kArraySata) ||
                   interfaceIsOneOf(*device, kNvme)))
      return result;
    result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
    return result;
  }
};

// No failed read reaches the result: it shows only as missing attributes.
Core::OperationReturn success() { return Core::OperationReturn(); }

}  // namespace

Common::shared_ptr<Core::Filter> ReadExtendedInfo::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new ReadExtendedInfoFilter);
}

Core::OperationReturn ReadExtendedInfo::visit(Schema::PhysicalDrive& drive) {
  if (interfaceIsOneOf(drive, kArraySas))
    PublishLogInfoSAS(drive, drive);
  else if (interfaceIsOneOf(drive, kArraySata))
    PublishLogInfoSATA(drive, drive);
  return success();
}

// A drive counts as NVMe by its own interface or by its adapter's type; a
// drive with no adapter above it is judged by its interface alone.
Core::OperationReturn ReadExtendedInfo::visit(Schema::NonVantleArrayPhysicalDrive& drive) {
  const Common::shared_ptr<Core::Device> adapter = storageSystemFinder(drive.getDevicePtr());
  const bool nvme = interfaceIsOneOf(drive, kNvme) ||
                    (adapter && adapter->hasAttributeAndIs("ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_NVME"));
  if (nvme)
    PublishLogInfoNVME(drive, drive, drive);
  else if (interfaceIsOneOf(drive, kHbaSas))
    PublishLogInfoSAS(drive, drive);
  else if (interfaceIsOneOf(drive, kHbaSata))
    PublishLogInfoSATA(drive, drive);
  return success();
}

}  // namespace Operations
