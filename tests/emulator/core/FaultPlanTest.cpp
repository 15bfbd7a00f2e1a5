// The machine's one fault plan: each old form of a planned fault is read
// into entries of the same plan at load (and answers as it did: see the
// runner's and the firmware's fault tests).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/Families.h"
#include "emulator/machine/Faults.h"
#include "emulator/machine/Machine.h"
#include "tests/support/TempMachine.h"

namespace {

std::string controller(const std::string& fields) {
  return R"({"family": "zorvath", "host": 4, "pci": "0000:04:00.0")" +
         (fields.empty() ? std::string() : ", " + fields) + "}";
}

TEST(FaultPlan, EachOldFormUpgradesToEntriesOfThePlan) {
  struct Case {
    const char* what;
    std::string description;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"faults: an errno on a node",
       R"({"faults": [{"node": "/dev/x", "call": "open", "errno": "EBUSY", "count": 2}]})",
       {"/dev/x open: errno 16, 2 time(s)"}},
      {"faults: a status over the answer",
       R"({"faults": [{"family": "zorvath", "opcode": "0x010E8481", "status": 45}]})",
       {"zorvath 0x010E8481: status 45 over the answer, 1 time(s)"}},
      {"faults: a truncated answer",
       R"({"faults": [{"family": "zorvath", "opcode": 16, "truncate": 8, "count": 3}]})",
       {"zorvath 16: truncated to 8 over the answer, 3 time(s)"}},
      {"statuses",
       R"({"controllers": [)" + controller(R"("statuses": {"0x01030100": 34, "0x01010000": "x"})") + "]}",
       {"zorvath controller 0 0x01030100: status 34 in place of the command, every time"}},
      {"failFrom, then statuses, per controller",
       R"({"controllers": [)" + controller("") + ", " +
           controller(R"("statuses": {"0x01030100": 34},
                         "failFrom": [{"opcode": "0x02020000", "from": 3, "status": 12},
                                      {"opcode": 33685504, "status": 5}])") + "]}",
       {"zorvath controller 1 33685504: status 12 in place of the command, from the 3., every time",
        "zorvath controller 1 33685504: status 5 in place of the command, every time",
        "zorvath controller 1 0x01030100: status 34 in place of the command, every time"}},
      {"written in the plan's own form",
       R"({"faults": [{"family": "zorvath", "controller": 1, "command": "0x02020000", "from": 3,
                       "status": 12, "level": "command", "count": "always"},
                      {"family": "zorvath", "command": "dcdb", "errno": "EIO", "count": 2},
                      {"family": "zorvath", "command": 16, "word": {"offset": 4, "value": 9}}]})",
       {"zorvath controller 1 0x02020000: status 12 in place of the command, from the 3., every time",
        "zorvath dcdb: errno 5 on the ioctl, 2 time(s)",
        "zorvath 16: word at 4 set to 9 over the answer, 1 time(s)"}},
      {"failFrom, malformed",
       R"({"controllers": [)" + controller(R"("failFrom": [{"from": 2}, {"opcode": "z", "status": 1}])") + "]}",
       {"zorvath controller 0 *: unreadable (\"failFrom\" entries need \"opcode\" and \"status\"), every time",
        "zorvath controller 0 *: unreadable (\"failFrom\" \"opcode\": stoul), every time"}},
  };
  for (const Case& c : cases) {
    testsupport::TempMachine dir(c.description);
    emulator::Machine m(dir.directory(), emulator::builtInFamilies());
    EXPECT_EQ(m.faults().describe(), c.entries) << c.what;
  }
}

TEST(FaultPlan, RefusalsFollowTheOldReadingOrder) {
  // The first failFrom entry naming a command decides; until it fires the
  // controller's statuses answer; a malformed entry reached first fails the
  // command as unreadable, one after the deciding entry is never read.
  testsupport::TempMachine dir(R"({"controllers": [)" + controller(R"(
      "statuses": {"0x00000010": 34},
      "failFrom": [{"opcode": 16, "from": 2, "status": 12}, {"opcode": 16, "status": 5},
                   {"from": 1}, {"opcode": 32, "status": 7}])") + "]}");
  emulator::Machine m(dir.directory(), emulator::builtInFamilies());
  emulator::FaultPlan& plan = m.faults();
  EXPECT_EQ(plan.takeRefusal("zorvath", 0, "0x00000010"), 34);
  EXPECT_EQ(plan.takeRefusal("zorvath", 0, "0x00000010"), 12);
  EXPECT_EQ(plan.takeRefusal("zorvath", 0, "0x00000010"), 12);
  EXPECT_THROW(plan.takeRefusal("zorvath", 0, "0x00000020"), std::runtime_error);
  EXPECT_EQ(plan.takeRefusal("zorvath", 1, "0x00000010"), std::nullopt) << "another controller";
  EXPECT_EQ(plan.takeRefusal("hba", 0, "0x00000010"), std::nullopt) << "another family";
}

TEST(FaultPlan, AChangedDescriptionBringsItsRefusalsAndKeepsTheRunsCounts) {
  testsupport::TempMachine dir(R"({"controllers": [)" +
                               controller(R"("failFrom": [{"opcode": 16, "from": 2, "status": 12}])") +
                               "]}");
  emulator::Machine m(dir.directory(), emulator::builtInFamilies());
  EXPECT_EQ(m.faults().takeRefusal("zorvath", 0, "0x00000010"), std::nullopt);
  // Another process adds a status for another command.
  dir.setDescription(R"({"controllers": [)" +
                     controller(R"("statuses": {"0x00000020": 3},
                                   "failFrom": [{"opcode": 16, "from": 2, "status": 12}])") +
                     "]}");
  m.refresh();
  EXPECT_EQ(m.faults().takeRefusal("zorvath", 0, "0x00000020"), 3);
  EXPECT_EQ(m.faults().takeRefusal("zorvath", 0, "0x00000010"), 12) << "the 2nd of the run";
}

// Entries name a controller by its family's id and keep reaching that
// controller when the list changes under them; the old place form becomes
// the id of the controller at that place when the plan is read.
TEST(FaultPlan, EntriesNameControllersByTheirIds) {
  auto host = [](int h) {
    return R"({"family": "zorvath", "host": )" + std::to_string(h) + R"(, "pci": "0000:0)" +
           std::to_string(h) + R"(:00.0"})";
  };
  const std::string two = "[" + host(4) + ", " + host(7) + "]";
  struct Case {
    const char* what;
    std::string controllerField;
    std::string line;  // what describe() gives
  } cases[] = {
      {"by id", R"({"host": 7})", "zorvath controller host 7 0x02020000: status 12 over the answer, every time"},
      {"by place", "1", "zorvath controller host 7 0x02020000: status 12 over the answer, every time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempMachine dir(R"({"faults": [{"family": "zorvath", "controller": )" +
                                 c.controllerField +
                                 R"(, "command": "0x02020000", "status": 12, "count": "always"}],
                                 "controllers": )" + two + "}");
    emulator::Machine m(dir.directory(), emulator::builtInFamilies());
    EXPECT_EQ(m.faults().describe(), std::vector<std::string>{c.line});
    EXPECT_FALSE(m.faults().takeCommandFault("zorvath", 0, "0x02020000"));
    EXPECT_TRUE(m.faults().takeCommandFault("zorvath", 1, "0x02020000"));
    // Another process removes the first controller: host 7 is now at place 0.
    dir.setDescription(R"({"faults": [{"family": "zorvath", "controller": )" + c.controllerField +
                       R"(, "command": "0x02020000", "status": 12, "count": "always"}],
                       "controllers": [)" + host(7) + "]}");
    m.refresh();
    EXPECT_TRUE(m.faults().takeCommandFault("zorvath", 0, "0x02020000"));
    EXPECT_FALSE(m.faults().takeCommandFault("zorvath", 1, "0x02020000"));
  }
  // An id no controller carries, or a name that is no id, stops the load.
  for (const char* bad : {R"({"host": 9})", R"({"host": 4, "pci": "x"})", R"("4")"}) {
    SCOPED_TRACE(bad);
    testsupport::TempMachine dir(std::string(R"({"faults": [{"family": "zorvath", "controller": )") +
                                 bad + R"(, "command": "0x02020000", "status": 12}],
                                 "controllers": )" + two + "}");
    EXPECT_THROW(emulator::Machine(dir.directory(), emulator::builtInFamilies()),
                 std::runtime_error);
  }
}

}  // namespace
