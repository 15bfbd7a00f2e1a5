// A temperature sensor of the controller itself, a child of the controller.
#pragma once

#include <cstdint>

#include "velkor/model/RaidObject.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

class TemperatureSensor : public RaidObject {
 public:
  TemperatureSensor() = default;
  // Copies the four values; the library device is not shared.
  TemperatureSensor(const TemperatureSensor& other);
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "TemperatureSensor"; }
  const char* serializedName() const override { return "TemperatureSensor"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer*) const override {}

  int32_t getSensorID() const { return sensorID; }
  int32_t getCurrentValue() const { return currentValue; }
  int32_t getMaxValueSincePowerOn() const { return maxValueSincePowerOn; }
  int32_t getTemperatureSensorLocation() const { return temperatureSensorLocation; }
  Common::shared_ptr<Core::Device> getVantleArrayDevicePtr() const { return device; }

  // Set by the back end; degrees Celsius, 0x7FFFFFFF when unknown.
  Common::shared_ptr<Core::Device> device;
  int32_t sensorID = 0x7FFFFFFF;
  int32_t currentValue = 0x7FFFFFFF;
  int32_t maxValueSincePowerOn = 0x7FFFFFFF;
  int32_t temperatureSensorLocation = 8;
};
