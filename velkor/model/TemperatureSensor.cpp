#include "velkor/model/TemperatureSensor.h"

#include <cstring>

#include "velkor/model/Writer.h"

TemperatureSensor::TemperatureSensor(const TemperatureSensor& o)
    : RaidObject(),
      sensorID(o.sensorID),
      currentValue(o.currentValue),
      maxValueSincePowerOn(o.maxValueSincePowerOn),
      temperatureSensorLocation(o.temperatureSensorLocation) {}

bool TemperatureSensor::isInstanceOf(const char* n) const {
  return (n && std::strcmp(n, "TemperatureSensor") == 0) || RaidObject::isInstanceOf(n);
}

void TemperatureSensor::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
  w->writeInt("sensorID", sensorID);
  w->writeInt("currentValue", currentValue);
  w->writeInt("maxValueSincePowerOn", maxValueSincePowerOn);
  w->writeInt("temperatureSensorLocation", temperatureSensorLocation);
}
