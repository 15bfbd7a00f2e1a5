// A short diagnostic statement attached, as a child, to the controller,
// array, logical drive, hard drive, SES enclosure or tape drive it concerns.
// An object carries at most one alert per code.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/model/RaidObject.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

class Adapter;

// 0 and 1 are warnings, 2 and 3 errors.
enum EnumDeviceAlertLevel : int32_t {};

class DeviceAlerts : public RaidObject {
 public:
  DeviceAlerts();
  ~DeviceAlerts() override;
  DeviceAlerts(const DeviceAlerts& other);

  // Creates the alert for object (held by controller) and adds it below the
  // object; nothing when the object's class takes no alerts or it already
  // has one with this code. Answers the alert added, or null.
  static DeviceAlerts* create(RaidObject* object, Adapter* controller,
                              const Common::shared_ptr<Core::Device>& device, const char* message,
                              EnumDeviceAlertLevel level, int32_t code);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "DeviceAlerts"; }
  const char* serializedName() const override { return "DeviceAlerts"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer*) const override {}
  virtual void setDeviceAlertLevel(EnumDeviceAlertLevel level) { level_ = level; }

  EnumDeviceAlertLevel getDeviceAlertLevel() const { return level_; }
  const char* getDeviceAlertMessage() const { return message_.c_str(); }
  void setDeviceAlertMessage(const char* text) { message_ = text ? text : ""; }
  int32_t getDeviceAlertsCode() const { return code_; }
  Addr getDeviceAlertsAddr() const { return objectAddr_; }

 private:
  Adapter* controller_ = nullptr;
  RaidObject* object_ = nullptr;
  EnumDeviceAlertLevel level_ = static_cast<EnumDeviceAlertLevel>(255);
  std::string message_ = "Not Applicable";
  Addr objectAddr_;
  int32_t code_ = 0x7FFFFFFF;
};
