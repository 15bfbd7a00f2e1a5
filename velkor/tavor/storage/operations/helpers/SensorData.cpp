#include "velkor/tavor/storage/operations/helpers/SensorData.h"

#include <algorithm>

#include "common/ByteView.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations {

namespace {

constexpr std::size_t kSensorRecordsAt = 12;
constexpr uint32_t kMaxSensorRecords = 32;

uint32_t recordWord(const SensorData::SensorInfo& info, std::size_t at) {
  return common::ByteView(info.bytes.data(), info.bytes.size()).u32le(at).value_or(0);
}

}  // namespace

uint32_t SensorData::SensorInfo::currentReading() const { return recordWord(*this, 4); }

uint32_t SensorData::SensorInfo::maximumSincePowerOn() const { return recordWord(*this, 15); }

bool SensorData::SensorInfo::alsoOnController() const {
  return common::ByteView(bytes.data(), bytes.size()).u16le(13).value_or(0) != 0;
}

SensorData::SensorData(Common::shared_ptr<Core::Device> device) {
  if (auto* controller = dynamic_cast<Schema::ArrayController*>(device.get())) {
    read(*controller);
  } else {
    result_ = Core::OperationReturn("ATTR_VALUE_STATUS_NOT_SUPPORTED");
  }
}

SensorData::SensorData(Schema::ArrayController& controller) { read(controller); }

void SensorData::read(Schema::ArrayController& controller) {
  // The sensor form of the command: index high byte 1.
  SenseControllerCommand<SenseSensorInfoTrait> command;
  command.setExtension(1);
  if (!DeviceCommandReturn::executeCommand(command, controller, result_)) return;
  const common::ByteView reply(command.data(), command.capacity());
  uint32_t count = reply.u32le(0).value_or(0);
  if (count > kMaxSensorRecords) count = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // Records past the bytes the reply holds read as zeros.
    SensorInfo info;
    const std::size_t at = kSensorRecordsAt + SensorInfo::kSize * i;
    for (std::size_t b = 0; b < SensorInfo::kSize; ++b) info.bytes[b] = reply.u8(at + b).value_or(0);
    records_.push_back(info);
  }
}

const SensorData::SensorInfo* SensorData::GetInfo(uint32_t index) const {
  return index < records_.size() ? &records_[index] : nullptr;
}

std::string SensorData::DecodeLocation(unsigned char code) {
  static const char* const kLocations[] = {
      "ATTR_VALUE_SENSOR_LOCATION_INLET_AMBIENT", "ATTR_VALUE_SENSOR_LOCATION_ASIC",
      "ATTR_VALUE_SENSOR_LOCATION_TOP",           "ATTR_VALUE_SENSOR_LOCATION_BOTTOM",
      "ATTR_VALUE_SENSOR_LOCATION_FRONT",         "ATTR_VALUE_SENSOR_LOCATION_BACK",
      "ATTR_VALUE_SENSOR_LOCATION_CACHE",         "ATTR_VALUE_SENSOR_LOCATION_CAPACITOR"};
  return code < 8 ? kLocations[code] : "ATTR_VALUE_SENSOR_LOCATION_UNKNOWN";
}

}  // namespace Operations
