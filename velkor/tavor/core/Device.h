// The device-management library's device tree as far as the configuration
// model uses it: devices carrying attributes and offering named operations,
// the operations' arguments and capabilities, and their results.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "velkor/tavor/common/Any.h"
#include "velkor/tavor/common/Convertible.h"
#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/common/SharedPtr.h"

namespace Core {

// One attribute value: a variant holding a text, or nothing.
class AttributeValue : public Common::Convertible {
 public:
  AttributeValue() = default;
  // A copy of the text; a null pointer gives a value that holds nothing.
  explicit AttributeValue(const char* text)
      : value_(text ? Common::Any(std::string(text)) : Common::Any()) {}
  explicit AttributeValue(const std::string& text) : value_(text) {}
  std::string toString() const override { return value_.toString(); }
  bool empty() const { return value_.empty(); }
  bool operator==(const AttributeValue& o) const { return value_ == o.value_; }
  const Common::Any& value() const { return value_; }

 private:
  Common::Any value_;
};

// A set of attributes (name to value), kept in the order first set.
class AttributeSource {
 public:
  virtual ~AttributeSource() = default;
  // The value as text; the empty text when the attribute is absent.
  std::string getValueFor(const std::string& name) const;
  bool hasAttribute(const std::string& name) const;
  void setAttribute(const std::string& name, const std::string& value);
  const Common::map<std::string, AttributeValue>& attributes() const { return attributes_; }

 private:
  Common::map<std::string, AttributeValue> attributes_;
};

// A node of an operation's capability tree: allowed values and limits.
class Capability : public AttributeSource {
 public:
  std::vector<Common::shared_ptr<Capability>> children;
};

// The result of an operation: "ATTR_NAME_STATUS" holds its status.
class OperationReturn : public AttributeSource {
 public:
  explicit OperationReturn(const std::string& status) { setAttribute("ATTR_NAME_STATUS", status); }
};

class Device;

class DeviceOperation {
 public:
  enum EnAction : int { SET = 8 };
  using Argument = Common::pair<EnAction, Common::pair<std::string, AttributeValue>>;

  virtual ~DeviceOperation() = default;
  // Replaces an earlier argument of the same name, or appends it.
  void SetArgument(const Argument& argument);
  const std::vector<Argument>& arguments() const { return arguments_; }
  std::string argument(const std::string& name) const;
  void clearArguments() { arguments_.clear(); }
  virtual Common::shared_ptr<Capability> getCapabilityPtr(Common::shared_ptr<Device> device);
  // Carries the operation out on the device.
  virtual OperationReturn visit(Device& device) = 0;

  Common::shared_ptr<Capability> capability;

 private:
  std::vector<Argument> arguments_;
};

// Finds the first capability below a root that matches every criterion.
class CapabilityFinder {
 public:
  explicit CapabilityFinder(Common::shared_ptr<Capability> root) : root_(std::move(root)) {}
  void Add(const Common::pair<std::string, AttributeValue>& criterion);
  Common::shared_ptr<Capability> find() const;

 private:
  Common::shared_ptr<Capability> root_;
  std::vector<Common::pair<std::string, AttributeValue>> criteria_;
};

class Device : public AttributeSource {
 public:
  ~Device() override = default;
  bool hasOperation(const std::string& name) const;
  Common::shared_ptr<DeviceOperation> getOperation(const std::string& name) const;
  // Why the operation is unavailable ("ATTR_NAME_UNAVAILABLE_REASON"), or empty.
  Common::shared_ptr<AttributeSource> getUnavailableOperationReason(const std::string& name) const;
  OperationReturn perform(Common::shared_ptr<DeviceOperation> operation);

  void addOperation(const std::string& name, Common::shared_ptr<DeviceOperation> operation);
  void setUnavailableReason(const std::string& name, const std::string& reason);

 private:
  mutable std::recursive_mutex mutex_;
  std::map<std::string, Common::shared_ptr<DeviceOperation>> operations_;
  std::map<std::string, Common::shared_ptr<AttributeSource>> unavailable_;
};

}  // namespace Core

// Attribute names of the library's flash module and capability class.
inline constexpr const char* ATTR_NAME_SCSI_WRITE_BUFFER_MODE = "ATTR_NAME_SCSI_WRITE_BUFFER_MODE";
inline constexpr const char* ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE =
    "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE";
inline constexpr const char* ATTR_NAME_SCSI_WRITE_BUFFER_ID = "ATTR_NAME_SCSI_WRITE_BUFFER_ID";
inline constexpr const char* ATTR_NAME_ATTRIBUTE_NAME = "ATTR_NAME_ATTRIBUTE_NAME";
