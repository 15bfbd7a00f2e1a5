// An emulated controller's RAID manager with its snapshot taken, and a row of
// a model table as one line of text: what the tests of the table rows share.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/KfxData.h"
#include "tolmar/model/SnapShotVuruZivager.h"
#include "tolmar/model/VuruZivager.h"

namespace ctlrdata_test {

// One row as text: members in order, numbers marked with '#', any other
// value (null) as "null".
inline std::string rowText(const tolmar::json::Object& row) {
  std::string out;
  for (auto m = row.Begin(); m != row.End(); ++m) {
    if (m != row.Begin()) out += " | ";
    out += m->name + "=";
    if (const tolmar::json::String* s = m->element.get<tolmar::json::String>()) {
      out += s->Value();
    } else if (const tolmar::json::Number* n = m->element.get<tolmar::json::Number>()) {
      out += "#" + std::to_string(n->Value());
    } else {
      out += "null";
    }
  }
  return out;
}

class EmulatedManager : public EmulatedController {
 protected:
  // A machine with the controller of `extra`, and its manager's snapshot.
  void load(const nlohmann::json& extra, const nlohmann::json& faults = nullptr) {
    tolmar::VuruZivager::releaseInstances();
    openController(machineWith(extra, faults));
    if (!ctrl_) return;
    rm_ = dynamic_cast<tolmar::SnapShotVuruZivager*>(
        tolmar::VuruZivager::getInstance(ctrl_.get()));
    ASSERT_NE(rm_, nullptr);
    ASSERT_EQ(rm_->initialize(), 0);
  }
  void TearDown() override {
    tolmar::oem3Wording = false;
    tolmar::VuruZivager::releaseInstances();
    EmulatedController::TearDown();
  }
  // The virtual drive of a target id in the snapshot, or null.
  tolmar::VirtualDisk* volume(uint8_t targetId) {
    tolmar::ArrayList<tolmar::VirtualDisk*>* vds = nullptr;
    EXPECT_EQ(rm_->getVdList(&vds), 0);
    for (uint16_t i = 0; vds != nullptr && i < vds->getCount(); ++i) {
      auto* id = dynamic_cast<tolmar::VdIdKfx*>(vds->get(i)->getId());
      if (id != nullptr && id->getTargetId() == targetId) return vds->get(i);
    }
    return nullptr;
  }

  tolmar::SnapShotVuruZivager* rm_ = nullptr;
};

}  // namespace ctlrdata_test
