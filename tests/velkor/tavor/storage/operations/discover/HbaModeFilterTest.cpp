// The HBA-mode filter over hand-built trees: a controller's mode attributes,
// and on a mixed-mode controller the port agreement of its drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/tavor/storage/operations/discover/HbaModeFilter.h"

namespace hba_mode_filter {

using Attrs = std::vector<std::pair<const char*, const char*>>;

struct Drive {
  const char* status;  // null: none
  const char* portsMatch;
};

TEST(HbaModeFilter, RefusesHbaModeAndMismatchedPorts) {
  const char* inHba = "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE";
  const char* mismatched = "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_HAS_MISMATCHED_PORTS";
  const Attrs mixed = {{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}};
  const Drive mismatch = {nullptr, "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE"};
  struct Case {
    const char* what;
    Attrs controller;
    std::vector<Drive> drives;
    const char* reason;  // null: available
  };
  const Case cases[] = {
      {"mode HBA, HBA mode not enabled", {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"},
                                          {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_FALSE"}},
       {}, inHba},
      {"HBA mode enabled for the next reboot", {{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}},
       {}, inHba},
      {"HBA mode wins over mismatched drives",
       {{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"},
        {"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}},
       {mismatch}, inHba},
      {"a boolean reads true only in its exact text", {{"ATTR_NAME_HBA_MODE_ENABLED", "TRUE"}}, {}, nullptr},
      {"without mixed mode the drives are not looked at", {}, {mismatch}, nullptr},
      {"a failed mismatched drive is passed over", mixed,
       {{"ATTR_VALUE_STATUS_FAILED", "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE"}, {nullptr, nullptr}}, nullptr},
      {"one mismatched drive among matching ones", mixed,
       {{nullptr, "ATTR_VALUE_DRIVE_PORTS_MATCH_TRUE"}, {"ATTR_VALUE_STATUS_OK", "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE"}},
       mismatched},
      {"no drive", mixed, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    faketree::Tree tree;
    auto controller =
        tree.add(new faketree::Node("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "AC:", "1", faketree::newRegistry()));
    for (const auto& [name, value] : c.controller) faketree::set(*controller, name, value);
    // The drives sit below an enclosure: the finder walks the whole subtree.
    auto enclosure = tree.add(
        new faketree::Node("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "SE:", "1", faketree::newRegistry()), controller);
    int n = 0;
    for (const Drive& d : c.drives) {
      auto drive = tree.add(new faketree::Node("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PD:", std::to_string(n++),
                                               faketree::newRegistry()),
                            enclosure);
      if (d.status) faketree::set(*drive, "ATTR_NAME_STATUS", d.status);
      if (d.portsMatch) faketree::set(*drive, "ATTR_NAME_DRIVE_PORTS_MATCH", d.portsMatch);
    }
    EXPECT_EQ(Operations::physicalDriveFinder(controller).size(), c.drives.size());
    const Core::FilterReturn verdict = Operations::FilterControllerStatusHBAMode().applyImpl(enclosure);
    EXPECT_EQ(verdict.isAvailable(), c.reason == nullptr);
    EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), c.reason ? c.reason : "");
    if (c.reason)
      EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"),
                std::string(c.reason) == inHba
                    ? "Controller is in HBA mode, or scheduled to be in HBA mode after the next reboot"
                    : "The controller has connected physical drives with mismatched port modes.");
  }
}

}  // namespace hba_mode_filter
