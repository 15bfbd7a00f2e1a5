// The controller information read: refreshes the attributes of one array
// controller from its sense buffers. The visit sends the commands and hands
// each buffer to the publish functions declared here; a publish function
// never sends the command whose buffer it receives. Buffers are the bytes as
// the controller returned them (little-endian, zero-filled when a command
// failed); a field beyond the bytes received reads as 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Core {
class Capability;
}

namespace Operations {

class ReadArrayControllerInfo : public Schema::VisitorArrayController,
                                public Core::CapabilityPublisher,
                                public Core::DeviceOperation {
 public:
  using Bytes = std::vector<uint8_t>;

  static constexpr uint16_t MNP_DEFAULT = 60;
  static constexpr uint8_t POST_PROMPT_TIMEOUT_MIN = 0;
  static constexpr uint8_t POST_PROMPT_TIMEOUT_DEFAULT = 15;
  static constexpr uint8_t POST_PROMPT_TIMEOUT_MAX = 255;

  // Runs in the top-down walks and again in the bottom-up walk.
  ReadArrayControllerInfo() : Core::DeviceOperation(15) {}

  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // The RAID levels and strip sizes the controller offers for a new logical
  // drive; an empty tree for a controller that is not in RAID mode.
  Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

  // Validity of the identify buffer's flag words: bit 20 of the yet-more
  // flags set and a fixed structure length beyond the word's offset.
  static bool isExtraControllerFlagsValid(const Bytes& identify);
  static bool isEvenMoreControllerFlagsValid(const Bytes& identify);
  // The even-more flags are valid and their bit 31 is set.
  static bool isSenseFeatureSupported(const Bytes& identify);
  // Transformation memory, or powerless transformation support.
  static bool isATransformer(Schema::ArrayController& controller);

  // RAID capability tree and minimum strip sizes.
  static Common::shared_ptr<Core::Capability> getRaidCapabilityPtr(Common::shared_ptr<Core::Device> device);
  static void publishStripInfo(Common::shared_ptr<Core::Capability>& raidClass, const char* level,
                               unsigned short minimum, unsigned short maximum, const std::string& defaultText);
  void publishMinStripSize(Schema::ArrayController& controller, const Bytes& identify);

  // Controller and HBA mode (sends SENSE CONTROLLER PARAMETERS itself),
  // firmware versions, MNP delay, reboot status (may send the OOB message
  // interface sense itself).
  void publishControllerAndHBAModeInfo(Schema::ArrayController& controller, const Bytes& identify,
                                       const Bytes& senseFeature, bool useSenseFeature);
  void publishFirmwareVersion(Schema::ArrayController& controller, const std::string& controllerName,
                              const Bytes& identify);
  static void publishMNPStatusInfo(Core::Device& controller, const Bytes& identify, const Bytes& mnpStatus);
  void publishRebootStatus(Schema::ArrayController& controller, const Bytes& identify);

  // Feature flags.
  static void publishBackgroundInfo(Schema::ArrayController& controller, const Bytes& identify,
                                    const Bytes& senseFeature, bool useSenseFeature);
  static void publishControllerIOInfo(Schema::ArrayController& controller, const Bytes& identify,
                                      const Bytes& senseFeature, bool useSenseFeature);
  static void publishControllerMiscInfo(Schema::ArrayController& controller, const Bytes& identify,
                                        const Bytes& senseFeature, bool useSenseFeature);
  static void publishIdentifyControllerSupportInfo(Schema::ArrayController& controller, const Bytes& identify,
                                                   const Bytes& senseFeature, bool useSenseFeature);
  static void publishControllerParamsInfo(Schema::ArrayController& controller, const Bytes& identify,
                                          const Bytes& senseFeature, bool useSenseFeature);
  static void publishOFAStatusInfo(Schema::ArrayController& controller, const Bytes& identify,
                                   const Bytes& senseFeature, bool useSenseFeature);
  static void publishTarrowInfo(Schema::ArrayController& controller, const Bytes& identify,
                                const Bytes& senseFeature, bool useSenseFeature);

  // Out-of-band management: support flags (one probe command for the Brund
  // family), then the current settings (up to three commands).
  static void publishOOBSupport(Schema::ArrayController& controller, const Bytes& identify,
                                const Bytes& senseFeature, bool useSenseFeature);
  static void publishOOBInfo(Schema::ArrayController& controller);

  // Cache ratio, sizes and support.
  static void GetReadWriteCachePercent(const Bytes& cache, uint8_t& readPercent, uint8_t& writePercent);
  static bool areCacheOperationsSupported(const Bytes& identify, const Bytes& cache, const Bytes& senseFeature,
                                          bool useSenseFeature);
  static void publishCacheRatioInfo(Core::Device& controller, const Bytes& identify, const Bytes& cache);
  static void publishCacheSizeInfo(Schema::ArrayController& controller, const Bytes& cache, const Bytes& identify,
                                   const Bytes& senseFeature, bool useSenseFeature, bool splitCache);
  // The accelerator (cache board, status, batteries); subsystem may be null
  // when the subsystem information was not read.
  static void publishAcceleratorInfo(Schema::ArrayController& controller, const Bytes& cache, const Bytes& identify,
                                     const Bytes* subsystem, const Bytes& senseFeature, bool useSenseFeature);

 protected:
  std::string nameImpl() const override { return "OPERATION_READ_ARRAY_CONTROLLER_INFO"; }
  int eTypeImpl() const override { return READ; }
  // Allows every device and gives no reason.
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// The drive write-cache policy of one attribute name (a drive-kind prefix
// and a configuration-kind suffix) in the six policy bytes: the DWC value
// text, or empty for "no value" and for a name of no known drive kind.
std::string DecodeDWCPolicy(const std::string& name, const uint8_t* policy);

}  // namespace Operations
