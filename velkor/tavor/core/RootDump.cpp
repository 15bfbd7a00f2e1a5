// The readable text dump of the whole device tree below the root.
#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/Os.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/core/Module.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/core/SecretNames.h"

namespace Schema {

namespace Names = Interface::TAVORMod;
using DevicePtr = Common::shared_ptr<Core::Device>;

namespace {

const char LF = '\n';
const char TAB = '\t';

std::string repeat(char c, size_t n) { return std::string(n, c); }

std::string dumpDecimal(unsigned value) {
  char text[16] = {};
  std::snprintf(text, sizeof text, "%u", value);
  return text;
}

// The local time as ctime writes it, line feed included; the machine's
// clock and time zone come through the platform seam.
std::string capturedTime() {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  platform::Os& os = platform::os();
  const time_t now = os.time(nullptr);
  struct tm local = {};
  if (!os.localtime_r(&now, &local)) return "\n";
  char text[64] = {};
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                days[(local.tm_wday % 7 + 7) % 7], months[(local.tm_mon % 12 + 12) % 12],
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 1900 + local.tm_year);
  return text;
}

std::string textOf(const DevicePtr& device, const char* name) { return device->getValueFor(name); }

// The readable value of one attribute; list values are joined by ", ".
std::string readableValueOf(const std::string& name, const Core::AttributeValue& value) {
  if (Core::isSecretName(name)) return Core::shownValue(name, value);
  std::string readableName, readable;
  if (value.value().type() == typeid(Core::List<Core::AttributeValue>)) {
    const auto elements = value.value().value<Core::List<Core::AttributeValue>>();
    std::string joined;
    bool first = true;
    for (const Core::AttributeValue& element : elements) {
      TranslateAttribute(name, element.text(), readableName, readable);
      if (!first) joined += ", ";
      joined += readable;
      first = false;
    }
    return joined;
  }
  TranslateAttribute(name, value.text(), readableName, readable);
  return readable;
}

// The list's sort: passes over neighbouring pairs, swapping a pair whose
// first is not less than the second (so equal names are swapped too).
void sortNames(std::vector<std::string>& names) {
  const size_t n = names.size();
  for (size_t pass = 1; pass < n; ++pass)
    for (size_t i = 0; i + 1 < n; ++i)
      if (!(names[i] < names[i + 1])) std::swap(names[i], names[i + 1]);
}

Core::DeviceList devicesOfType(const DevicePtr& root, const char* type) {
  Core::DeviceFinder finder(root);
  finder.AddAttribute(Core::Attribute(Names::Device::ATTR_NAME_TYPE, Core::AttributeValue(type)));
  Core::DeviceList found;
  finder.find(found, Core::DeviceFinder::DIRECTION_DOWN);
  return found;
}

}  // namespace

void NSPReplace(std::string& text, const std::string& search, const std::string& replacement) {
  if (search.empty()) return;
  size_t position = text.find(search, 0);
  while (position != std::string::npos) {
    text.replace(position, search.size(), replacement);
    position = text.find(search, position + replacement.size());
  }
}

std::string readableText(const std::string& text) {
  std::string copy = text;
  NSPReplace(copy, "_", " ");
  std::string out;
  if (copy.empty()) return out;
  out += static_cast<char>(std::toupper(static_cast<unsigned char>(copy[0])));
  for (size_t i = 1; i < copy.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(copy[i]);
    if (!std::isprint(c)) break;
    // The first character does not count as a blank before the second.
    const bool afterBlank = i > 1 && copy[i - 1] == ' ';
    out += afterBlank ? static_cast<char>(c) : static_cast<char>(std::tolower(c));
  }
  return out;
}

void TranslateAttribute(const std::string& name, const std::string& value, std::string& readableName,
                        std::string& readableValue) {
  std::string escaped = value;
  NSPReplace(escaped, "&", "&amp;");
  NSPReplace(escaped, "<", "&lt;");
  NSPReplace(escaped, ">", "&gt;");
  NSPReplace(escaped, "\"", "&quot;");
  NSPReplace(escaped, "'", "&#x27;");
  NSPReplace(escaped, "/", "&#x2F;");
  NSPReplace(escaped, "%", "&#x25;");
  NSPReplace(escaped, "|", "&#x7C;");
  std::string plainName = name;
  NSPReplace(plainName, "ATTR_NAME_", "");
  readableName = readableText(plainName);
  std::string prefix = name + "_";
  NSPReplace(prefix, "ATTR_NAME_", "ATTR_VALUE_");
  if (escaped.find(prefix) != std::string::npos) {
    NSPReplace(escaped, prefix, "");
    readableValue = readableText(escaped);
  } else {
    readableValue = escaped;
  }
}

void TranslateOperation(const std::string& name, std::string& readable) {
  std::string plain = name;
  NSPReplace(plain, "OPERATION_", "");
  readable = readableText(plain);
}

void TranslateAssociation(const std::string& name, std::string& readable) {
  std::string plain = name;
  NSPReplace(plain, "ASSOCIATION_", "");
  readable = readableText(plain);
}

const std::string& ModRoot::DumpOperations() {
  static std::string output;
  DevicePtr self = getDevicePtr();
  self->Reenumerate(Core::Device::ReenumeratePredicate());
  output = "Date captured: " + capturedTime() + LF;
  output += "TAVORAPI Version: " + dumpDecimal(Names::VersionMajor() & 0xFFu) + "." +
            dumpDecimal(Names::VersionMinor() & 0xFFu) + "." + dumpDecimal(Names::VersionBuild() & 0xFFu) + "." +
            dumpDecimal(Names::VersionInternal() & 0xFFu) + "-" + Names::SCMRevision() + " " +
            Names::BuildDate() + LF + LF + LF;
  output = DumpServer(devicesOfType(self, "ATTR_VALUE_TYPE_SERVER"), output);
  output = DumpListItems(devicesOfType(self, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"), output);
  output = DumpListItems(devicesOfType(self, "ATTR_VALUE_TYPE_HBA"), output);
  return output;
}

std::string ModRoot::DumpServer(const Core::DeviceList& servers, const std::string& text) {
  std::string out = text;
  for (const DevicePtr& server : servers) {
    const std::string name = textOf(server, "ATTR_NAME_PRODUCT_NAME");
    out += "Server:    " + name + " " + LF + repeat('=', 64) + LF + LF;
    out += std::string("Server Attributes") + LF + repeat('-', 21) + LF;
    out += PrintAttributes(server, name, "", "Server");
    out += std::string() + LF + LF;
  }
  return out;
}

std::string ModRoot::DumpListItems(const Core::DeviceList& controllers, const std::string& text) {
  std::string out = text;
  for (const DevicePtr& controller : controllers) {
    const std::string name = textOf(controller, "ATTR_NAME_MARKETING_NAME");
    const std::string slot = textOf(controller, "ATTR_NAME_SLOT");
    const std::string heading = "Controller:    " + name + TAB + "Slot:" + slot;
    out += std::string() + LF + repeat('=', 80) + LF;
    out += heading + LF + LF;
    out += std::string("Controller Attributes") + LF + repeat('-', 47) + LF;
    out += PrintAttributes(controller, name, slot, "Controller");
    out += DumpOperationsAvailAndNot(controller, heading);
  }
  return out;
}

std::string ModRoot::PrintAttributes(DevicePtr device, const std::string& name, const std::string& slot,
                                     std::string kind) {
  std::string out;
  if (device->beginAttribute() != device->endAttribute()) {
    for (auto a = device->beginAttribute(); a != device->endAttribute(); ++a) {
      std::string readableName, ignored;
      TranslateAttribute(a->first, a->second.text(), readableName, ignored);
      out += TAB + readableName + " : " + readableValueOf(a->first, a->second) + LF;
    }
    out += LF;
    out += DumpOperationsAvailAndNot(device, name + " " + slot + " " + kind + " Device: ");
    out += LF;
    if (device->beginAssociation() != device->endAssociation()) {
      out += std::string() + TAB + "Device Associations" + LF + TAB + repeat('-', 38) + LF;
      for (auto it = device->beginAssociation(); it != device->endAssociation(); ++it) {
        std::string readable;
        TranslateAssociation((*it)->name(), readable);
        out += std::string() + TAB + TAB + readable + LF;
        for (auto d = (*it)->beginDevice(); d != (*it)->endDevice(); ++d)
          out += std::string() + TAB + TAB + TAB + (*d)->getValueFor(Names::Device::ATTR_NAME_UNIQUE_ID) + LF;
      }
      out += LF;
    }
  }
  out += LF;
  Core::DeviceList children;
  for (auto it = device->beginChild(); it != device->endChild(); ++it) children.push_back(*it);
  for (const DevicePtr& child : children) {
    out += kind + ": " + name + " Slot " + slot + TAB + "Device: " +
           child->getValueFor(Names::Device::ATTR_NAME_TYPE) + " " + LF + repeat('=', 64) + LF + LF;
    out += PrintAttributes(child, name, slot, "Controller");
  }
  out += LF;
  return out;
}

std::string ModRoot::DumpOperationsAvailAndNot(DevicePtr device, const std::string& heading) {
  std::string out;
  const std::string type = device->getValueFor(Names::Device::ATTR_NAME_TYPE);
  if (device->beginOperation() != device->endOperation()) {
    out += std::string() + LF + TAB + heading + type + " Supported Operations" + LF + TAB + repeat('-', 50) + LF;
    std::vector<std::string> names;
    for (auto it = device->beginOperation(); it != device->endOperation(); ++it) names.push_back((*it)->name());
    sortNames(names);
    for (const std::string& operationName : names) {
      std::string readable;
      TranslateOperation(operationName, readable);
      out += std::string() + TAB + TAB + readable + LF;
      Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(operationName);
      if (!operation) continue;
      Common::shared_ptr<Core::Capability> capability = operation->getCapabilityPtr(device);
      const std::string tree = capability ? capability->getCapsTree(3) : std::string();
      if (!tree.empty()) out += std::string() + TAB + TAB + repeat('.', 63) + LF + tree + LF;
    }
    out += LF;
  }
  if (device->beginUnavailableOperationReason() != device->endUnavailableOperationReason()) {
    out += std::string() + TAB + "Unsupported Operations" + LF + TAB + repeat('-', 50) + LF;
    for (auto it = device->beginUnavailableOperationReason(); it != device->endUnavailableOperationReason();
         ++it) {
      const auto& reason = *it;
      std::string operationName, readableName, readableReason;
      TranslateOperation(reason->getValueFor("ATTR_NAME_OPERATION_NAME"), operationName);
      TranslateAttribute("ATTR_NAME_UNAVAILABLE_REASON", reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
                         readableName, readableReason);
      const std::string comment = reason->hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT")
                                      ? reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT")
                                      : std::string();
      out += std::string() + TAB + TAB + operationName + " :" + TAB + readableReason + LF;
      if (!comment.empty()) out += std::string() + TAB + TAB + TAB + "Comment: " + comment + LF;
    }
    out += std::string() + LF + LF;
  }
  return out;
}

}  // namespace Schema
