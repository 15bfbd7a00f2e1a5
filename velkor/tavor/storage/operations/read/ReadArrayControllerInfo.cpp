#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"

#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"

namespace Operations {

namespace {

namespace id = controller_info::identify;

// The controller information read is offered on every device it is asked
// about: it gives no reason and refuses nothing.
class ReadArrayControllerInfoFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override { return Core::FilterReturn(true); }
};

bool flagsWordValid(const ReadArrayControllerInfo::Bytes& identify, std::size_t wordOffset) {
  return controller_info::bitAt(identify, id::kYetMoreControllerFlags, 20) &&
         controller_info::u32At(identify, id::kFixedStructureLength) > wordOffset;
}

}  // namespace

Common::shared_ptr<Core::Filter> ReadArrayControllerInfo::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new ReadArrayControllerInfoFilter);
}

bool ReadArrayControllerInfo::isExtraControllerFlagsValid(const Bytes& identify) {
  return flagsWordValid(identify, id::kExtraControllerFlags);
}

bool ReadArrayControllerInfo::isEvenMoreControllerFlagsValid(const Bytes& identify) {
  return flagsWordValid(identify, id::kEvenMoreControllerFlags);
}

bool ReadArrayControllerInfo::isSenseFeatureSupported(const Bytes& identify) {
  return isEvenMoreControllerFlagsValid(identify) &&
         controller_info::bitAt(identify, id::kEvenMoreControllerFlags, 31);
}

bool ReadArrayControllerInfo::isATransformer(Schema::ArrayController& controller) {
  return controller.getTransformationMemorySize() != 0 || controller.getPowerlessTransformSupport();
}

}  // namespace Operations
