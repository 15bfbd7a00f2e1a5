// From the machine description to the XML record: the emulated adapter's
// scripted events are polled through the event channel and written as the
// controller event log writes them, against a golden file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/Golden.h"
#include "tests/support/TempMachine.h"
#include "velkor/backend/fsa/VelkEvent.h"
#include "velkor/fsa/adapter/EventDelivery.h"
#include "velkor/fsa/adapter/OpenAdapter.h"
#include "velkor/model/XMLWriter.h"
#include "velkor/support/Addr.h"

namespace {

using nlohmann::json;

json healthyMachine() {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../../../e2e/machines/velkor-fsa-healthy/machine.json");
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

TEST(ScriptedEvents, PolledAndWrittenAsRecords) {
  json d = healthyMachine();
  d["controllers"][0]["events"] = json::parse(R"([
    {"kind": "notify", "type": 7, "words": [1, 2, 0]},
    {"kind": "notify", "type": 13, "words": [4, 3, 31]},
    {"kind": "notify", "type": 23, "raw": {"0x4": "00 00 00 00 02 00 00 00 6d 61 69 6e 2e 63 00 00 00 00 00 00 4d 00 00 00 62 6f 6f 74"}},
    {"kind": "jobProgress", "jobs": [{"id": 9, "type": 106, "object": 1, "status": 102, "total": 1000, "done": 250}]},
    {"kind": "notify", "type": 206}
  ])");
  testsupport::TempMachine machine(d.dump());
  testsupport::EmulatedOsGuard guard(machine.directory());
  FsaHandle h = nullptr;
  ASSERT_EQ(FsaOpenAdapter2A("kel0", nullptr, 20884, 0, 1, nullptr, nullptr, &h, nullptr, 1), 1);

  char* text = nullptr;
  std::string xml;
  {
    XMLWriter w(&text);
    tag_FSA_EVENT e;
    FSA_STATUS polled = 1;
    int events = 0;
    // Every status but success ends the loop, so a refusing driver cannot
    // keep it going.
    while ((polled = FsaPollForEvent(h, sizeof e, &e)) == 1 && events < 100) {
      Addr addr;
      w.addTag("<event");
      VelkWriteEvent(e, w, addr);
      w.addTag("/>\n");
      ++events;
    }
    EXPECT_EQ(polled, 336);
    EXPECT_EQ(events, 5);
    xml = text != nullptr ? text : "";
  }
  EXPECT_GOLDEN(xml, std::string(TEST_SOURCE_DIR) + "/golden/scripted-events.xml");
  EXPECT_EQ(FsaCloseAdapter(h), 1);
}

}  // namespace
