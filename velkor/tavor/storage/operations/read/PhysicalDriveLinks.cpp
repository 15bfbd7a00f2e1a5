// The connectors and paths of a physical drive.
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/read/PhysicalDriveSteps.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"

namespace Operations::drive_read {

namespace {

const char* portModeOf(uint8_t code) { return Schema::Port::sMode[code > 2 ? 3 : code]; }

void publishByte(Core::Device& d, const char* name, uint8_t value) {
  Core::AttributePublisher::Publish(d, Core::Attribute(name, Core::AttributeValue(Common::Any(static_cast<unsigned char>(value)))),
                                    false);
}

}  // namespace

void publishConnectors(Run& run) {
  if (!isTrue(run.controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED")) return;
  const DriveStatus& s = run.status;
  Schema::PhysicalDrive& d = run.drive;
  const uint8_t mode = s.connectorMode();
  publishText(d, "ATTR_NAME_PORT_MODE", portModeOf(mode));
  static const char* const kPhys[] = {"ATTR_NAME_DRIVE_CONNECTOR_PHY0", "ATTR_NAME_DRIVE_CONNECTOR_PHY1",
                                      "ATTR_NAME_DRIVE_CONNECTOR_PHY2", "ATTR_NAME_DRIVE_CONNECTOR_PHY3"};
  for (unsigned k = 0; k < DriveStatus::kConnectors; ++k) publishByte(d, kPhys[k], s.connectorInfo(k));
  bool match = true, hba = false, pending = false, boot = false;
  unsigned connected = 0;
  for (unsigned k = 0; k < DriveStatus::kConnectors; ++k) {
    const uint8_t connection = s.connectorInfo(k);
    if (connection != 0xFF) {
      ++connected;
      // Ports keep their connection number as decimal text.
      Core::DeviceFinder finder(run.controller);
      finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PORT"));
      finder.AddAttribute(Core::Attribute("ATTR_NAME_PORT_CONNECTION_NUMBER", decimal(connection)));
      if (Common::shared_ptr<Core::Device> port = finder.find(Core::DeviceFinder::DIRECTION_DOWN)) {
        const std::string portMode = port->getValueFor("ATTR_NAME_PORT_MODE");
        if (mode <= 2 && portMode != portModeOf(mode)) match = false;
        if (portMode == "ATTR_VALUE_PORT_MODE_HBA") hba = true;
        if (port->hasAttributeAndIs("ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_HBA")) pending = true;
        if (port->hasAttributeAndIsTrue("ATTR_NAME_PORT_IS_BOOT_CONNECTOR")) boot = true;
      }
    }
    publishText(d, "ATTR_NAME_DRIVE_PORTS_MATCH",
                match ? "ATTR_VALUE_DRIVE_PORTS_MATCH_TRUE" : "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE");
  }
  if (hba)
    publishText(d, "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE");
  else if (pending)
    publishText(d, "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING");
  publishText(d, "ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR",
              boot ? "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE" : "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE");
  publishText(d, "ATTR_NAME_DRIVE_CONNECTOR_DUAL_DOMAIN", connected >= 2 ? "ATTR_VALUE_DRIVE_CONNECTOR_DUAL_DOMAIN_TRUE"
                                                                         : "ATTR_VALUE_DRIVE_CONNECTOR_DUAL_DOMAIN_FALSE");
}

void publishPaths(Run& run) {
  if (!isTrue(run.pathController, "ATTR_NAME_MULTI_PATH_SUPPORTED")) return;
  const DriveStatus& s = run.status;
  Schema::PhysicalDrive& d = run.drive;
  const bool longNames = isTrue(run.owner, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED");
  const uint8_t paths = s.pathPresentMap() | s.pathFailureMap();
  Common::list<Core::AttributeValue> active, others;
  unsigned total = 0;
  for (unsigned j = 0; j < DriveStatus::kPaths; ++j) {
    if ((paths >> j & 1) == 0) continue;
    ++total;
    // An active path number past the eight paths makes none of them active.
    const bool isActive = s.activePathNumber() == j;
    Common::map<std::string, Core::AttributeValue> path;
    path["ATTR_NAME_PORT"] = Core::AttributeValue(Common::Trim(longNames ? s.longConnectorName(j) : s.multiPathPort(j)));
    path["ATTR_NAME_BOX"] = Core::AttributeValue(decimal(s.multiPathBox(j)));
    path["ATTR_NAME_BAY"] = Core::AttributeValue(decimal(s.physicalBay()));
    path["ATTR_NAME_MULTI_DOMAIN_STATUS"] = Core::AttributeValue(
        (s.pathFailureMap() >> j & 1) != 0 ? "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE" : "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK");
    path["ATTR_NAME_IS_PATH_ACTIVE"] =
        Core::AttributeValue(isActive ? "ATTR_VALUE_IS_PATH_ACTIVE_TRUE" : "ATTR_VALUE_IS_PATH_ACTIVE_FALSE");
    (isActive ? active : others).push_back(Core::AttributeValue(Common::Any(path)));
  }
  for (const auto& p : others) active.push_back(p);
  // Told by its paths, not by its (always empty) text: one path is shown too.
  if (!active.empty())
    d.Receive(Core::Attribute("ATTR_NAME_MULTI_DOMAIN_PATHS", Core::AttributeValue(Common::Any(active))));
  publishByte(d, "ATTR_NAME_MULTI_DOMAIN_PATH_ACTIVE_PATH", s.activePathNumber());
  publishByte(d, "ATTR_NAME_MULTI_DOMAIN_PATH_TOTAL_PATHS", static_cast<uint8_t>(total));
  static const char* const kPathTexts[] = {"ATTR_NAME_MULTI_DOMAIN_PATH_0", "ATTR_NAME_MULTI_DOMAIN_PATH_1",
                                           "ATTR_NAME_MULTI_DOMAIN_PATH_2", "ATTR_NAME_MULTI_DOMAIN_PATH_3"};
  for (unsigned k = 0; k < 4; ++k)
    if ((s.pathPresentMap() >> k & 1) != 0)
      publishText(d, kPathTexts[k],
                  s.multiPathPort(k) + ":" + decimal(s.multiPathBox(k)) + ":" + decimal(s.physicalBay()));
}

void publishPathStatus(Run& run) {
  if (run.status.pathPresentMap() == 0) return;
  storeText(run.drive, "ATTR_NAME_MULTI_DOMAIN_STATUS", run.status.pathFailureMap() != 0
                                                            ? "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"
                                                            : "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK");
}

}  // namespace Operations::drive_read
