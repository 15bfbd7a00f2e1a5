// The general one-container call: per sub-command its checks, the command
// it sends (code and parameter words) and the status it gives back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "tests/velkor/fsa/containers/CreationFirmware.h"
#include "velkor/fsa/containers/ContainerClear.h"
#include "velkor/fsa/containers/ContainerOperation.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace creation_test {
namespace operation_test {

struct Tasks : FsaContainerTaskView {
  std::map<uint32_t, std::vector<uint32_t>> byContainer;
  std::vector<uint32_t> containerTasks(FSAAPI_CONTEXT*, uint32_t n) const override {
    auto it = byContainer.find(n);
    return it == byContainer.end() ? std::vector<uint32_t>{} : it->second;
  }
  std::vector<uint32_t> driveTasks(FSAAPI_CONTEXT*, uint32_t) const override { return {}; }
  FSA_STATUS stopDriveTasks(FSAAPI_CONTEXT*, uint32_t) const override { return 1; }
};

struct Usage : FsaContainerOsView {
  std::map<uint32_t, int> of;
  int usage(uint32_t n) override { return of.count(n) != 0 ? of[n] : 0; }
  char driveLetter(uint32_t) override { return 0; }
  int diskNumber(uint32_t) override { return -1; }
};

struct Event {
  uint32_t code;
  std::vector<uint8_t> details;
};
std::vector<Event>* gEvents = nullptr;
void recordEvent(FSAAPI_CONTEXT*, uint32_t code, const uint8_t* details) {
  gEvents->push_back({code, std::vector<uint8_t>(details, details + 12)});
}

// Container 3: a RAID 5 of three drive partitions; the success statuses of
// the commands the sub-commands send.
struct Op : Firmware {
  Tasks tasks;
  Usage usage;
  std::vector<Event> events;
  Op() {
    FsaContainerState& s = FsaContainerStateOf(adapter.context());
    s.taskView = &tasks;
    s.osView = &usage;
    s.sendEvent = recordEvent;
    gEvents = &events;
    for (uint32_t t = 0; t < 3; ++t) parts.push_back(Part{t, 1000, 5000, 3});
    container(3, 4, {1, 2, 3});
    statusFor = {{50, 11}, {49, 13}, {25, 0}, {71, 186}, {98, 216}, {107, 237}, {106, 236}, {61, 163},
                 {67, 163}, {141, 163}, {142, 163}, {149, 253}, {131, 218}, {120, 287}};
  }
  ~Op() { gEvents = nullptr; }
  // Container 3 becomes a stripe over container 4, a mirror of parts 1, 2.
  void multilevel() {
    parts.push_back(Part{0xFFFF, 0, 0, 3, 3, 1, {{40, 4}}});
    container(4, 2, {1, 2});
    container(3, 3, {4});
  }
  void deadMember() { parts[1].words[64] = 1u << 1; }
};

struct Command {
  uint32_t code;
  uint32_t p1, p2;
};
// The commands of these codes change the container; the checks send none.
const uint32_t kChanging[] = {50, 49, 25, 71, 98, 106, 61, 67, 141, 142, 149, 131, 120, 51, 52, 21, 17};

std::vector<Command> changes(const Op& f) {
  std::vector<Command> out;
  for (const Sent& s : f.sent)
    for (uint32_t c : kChanging)
      if (s.code == c) out.push_back({s.code, s.params[0], s.params[1]});
  return out;
}

struct Row {
  const char* name;
  uint32_t sub;
  uint32_t number;
  std::function<void(Op&)> setup;
  uint32_t data;  // passed by pointer as a u32 (u16 for the user flags)
  FSA_STATUS status;
  std::vector<Command> sends;
};

const Row kRows[] = {
    {"lock", FSA_CO_LOCK, 3, {}, 0, 1, {{50, 3, 0}}},
    {"lock refused by the firmware", FSA_CO_LOCK, 3, [](Op& f) { f.statusFor[50] = 12; }, 0, 56, {{50, 3, 0}}},
    {"lock of a second-level member", FSA_CO_LOCK, 3, [](Op& f) { f.parts[0].halves[76] = 2; }, 0, 142, {}},
    {"unlock", FSA_CO_UNLOCK, 3, {}, 0, 1, {{49, 3, 0}}},
    {"unlock with a task running", FSA_CO_UNLOCK, 3, [](Op& f) { f.tasks.byContainer[3] = {19}; }, 0, 145, {}},
    {"mirror delay 100", FSA_CO_SET_DELAY, 3, {}, 100, 1, {{25, 3, 100}}},
    {"mirror delay 101", FSA_CO_SET_DELAY, 3, {}, 101, 226, {}},
    {"mirror delay of an unknown container", FSA_CO_SET_DELAY, 9, {}, 10, 11, {}},
    {"mirror delay without an event channel", FSA_CO_SET_DELAY, 3,
     [](Op& f) { FsaContainerStateOf(f.adapter.context()).sendEvent = nullptr; }, 10, 66, {}},
    {"promote", FSA_CO_PROMOTE, 3, {}, 0, 1, {{71, 3, 0}}},
    {"promote with every hidden number in use", FSA_CO_PROMOTE, 3,
     [](Op& f) {
       for (uint32_t n = 32; n < 64; ++n) f.container(n, 4, {1});
     },
     0, 388, {}},
    {"promote a locked container", FSA_CO_PROMOTE, 3, [](Op& f) { f.container(3, 4, {1, 2, 3}, 1u << 31); }, 0,
     42, {}},
    {"add a level", FSA_CO_ADD_LEVEL, 3, {}, 0, 1, {{98, 3, 0}}},
    {"add a level to a reconfiguration pair", FSA_CO_ADD_LEVEL, 3, [](Op& f) { f.parts[0].halves[54] = 0x0503; },
     0, 212, {}},
    {"set user flags", FSA_CO_SET_USER_FLAGS, 3, [](Op& f) { f.word1For[107] = 0x0011; }, 0x0100, 1,
     {{106, 3, 0x0111}}},
    {"clear user flags", FSA_CO_CLEAR_USER_FLAGS, 3, [](Op& f) { f.word1For[107] = 0x0011; }, 0x0001, 1,
     {{106, 3, 0x0010}}},
    {"user flags of a snapshot", FSA_CO_SET_USER_FLAGS, 3, [](Op& f) { f.types[3] = 5; }, 1, 186, {}},
    {"scrub a single-level container", FSA_CO_SCRUB, 3, {}, 0, 1, {{61, 3, 0}}},
    {"scrub a multilevel container", FSA_CO_SCRUB, 3, [](Op& f) { f.multilevel(); }, 0, 1, {{67, 3, 0}}},
    {"scrub with a dead member", FSA_CO_SCRUB, 3, [](Op& f) { f.deadMember(); }, 0, 526, {}},
    {"scrub refused by the firmware", FSA_CO_SCRUB, 3, [](Op& f) { f.statusFor[61] = 176; }, 0, 97, {{61, 3, 0}}},
    {"check a single-level container", FSA_CO_CHECK, 3, {}, 0, 1, {{141, 3, 0}}},
    {"check a multilevel container", FSA_CO_CHECK, 3, [](Op& f) { f.multilevel(); }, 0, 1, {{142, 3, 0}}},
    {"check a stripe", FSA_CO_CHECK, 3, [](Op& f) { f.types[3] = 3; }, 0, 180, {}},
    {"restart a morph", FSA_CO_RESTART_MORPH, 3, {}, 0, 1, {{149, 3, 0}}},
    {"restart a morph, refused", FSA_CO_RESTART_MORPH, 3, [](Op& f) { f.statusFor[149] = 255; }, 0, 324,
     {{149, 3, 0}}},
    {"restore without dead partitions", FSA_CO_RESTORE_CONTAINER, 3, {}, 0, 405, {}},
    {"restore with a dead member", FSA_CO_RESTORE_CONTAINER, 3, [](Op& f) { f.deadMember(); }, 0, 1,
     {{120, 3, 0x1234}}},
    {"restore refused", FSA_CO_RESTORE_CONTAINER, 3,
     [](Op& f) {
       f.deadMember();
       f.statusFor[120] = 288;
     },
     0, 404, {{120, 3, 0x1234}}},
    {"sub-command 24", 24, 3, {}, 0, 92, {}},
    {"sub-command 31", 31, 3, {}, 0, 92, {}},
    {"sub-command 15 on a second container holding data", 15, 3, [](Op& f) { f.usage.of[5] = 13; }, 5, 93, {}},
    {"sub-command 15", 15, 3, {}, 5, 66, {}},
    {"sub-command 16 on a pass-through container", 16, 3, [](Op& f) { f.types[3] = 8; }, 0, 356, {}},
    {"sub-command 17", 17, 3, {}, 0, 66, {}},
    {"sub-command 27", 27, 3, {}, 0, 66, {}},
    {"sub-command 28", 28, 3, {}, 0, 66, {}},
};

TEST(ContainerOperation, OneRowPerSubCommandCase) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Op f;
    if (row.setup) row.setup(f);
    tag_FSA_CONTAINER id{row.number, 0x1234, kSerial};
    uint32_t word = row.data;
    uint16_t half = static_cast<uint16_t>(row.data);
    void* data = (row.sub == FSA_CO_SET_USER_FLAGS || row.sub == FSA_CO_CLEAR_USER_FLAGS)
                     ? static_cast<void*>(&half)
                     : static_cast<void*>(&word);
    EXPECT_EQ(FsaContainer(f.adapter.handle(), &id, row.sub, data), row.status);
    const std::vector<Command> got = changes(f);
    ASSERT_EQ(got.size(), row.sends.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].code, row.sends[i].code);
      EXPECT_EQ(got[i].p1, row.sends[i].p1);
      EXPECT_EQ(got[i].p2, row.sends[i].p2);
    }
  }
}

TEST(ContainerOperation, MirrorDelayAnnouncesTheChange) {
  Op f;
  tag_FSA_CONTAINER id{3, 0x1234, kSerial};
  uint32_t delay = 100;
  ASSERT_EQ(FsaContainer(f.adapter.handle(), &id, FSA_CO_SET_DELAY, &delay), 1);
  ASSERT_EQ(f.events.size(), 1u);
  EXPECT_EQ(f.events[0].code, 0x200000u);
  EXPECT_EQ(le32(f.events[0].details, 0), 3u);
  EXPECT_EQ(le32(f.events[0].details, 8), kSerial);

  Op refused;
  delay = 101;
  EXPECT_EQ(FsaContainer(refused.adapter.handle(), &id, FSA_CO_SET_DELAY, &delay), 226);
  EXPECT_TRUE(refused.events.empty());
}

TEST(ContainerOperation, LabelGoesOutAsSixteenBytes) {
  Op f;
  tag_FSA_CONTAINER id{3, 0x1234, kSerial};
  char name[16] = "Archive-2026";
  ASSERT_EQ(FsaContainer(f.adapter.handle(), &id, FSA_CO_SET_LABEL, name), 1);
  const auto sent = f.sentOf(131);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->params[0], 3u);
  EXPECT_EQ(std::memcmp(sent[0]->payload.data(), name, 16), 0);
  EXPECT_EQ(sent[0]->payload[16], 0);

  Op refused;
  refused.statusFor[131] = 219;
  EXPECT_EQ(FsaContainer(refused.adapter.handle(), &id, FSA_CO_SET_LABEL, name), 348);
}

TEST(ContainerOperation, SnapshotMapMasksTheEntriesInUse) {
  struct Case {
    const char* name;
    std::vector<unsigned> inUse;
    uint32_t status;
    FSA_STATUS result;
    uint64_t mask;
  };
  const Case cases[] = {{"entries 0 and 5", {0, 5}, 0, 1, 0x21},
                        {"the last entry", {23}, 0, 1, 1ull << 23},
                        {"refused as too many", {0}, 378, 175, 0},
                        {"refused as a bad container", {0}, 379, 7, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Op f;
    std::vector<uint8_t> map(384, 0);
    for (unsigned i : k.inUse) put32(map.data(), 16 * i + 4, 7);
    f.dataFor[220] = map;
    if (k.status != 0) f.statusFor[220] = k.status;
    FSA_SNAPSHOT_MAP_REQUEST request;
    request.container = 6;
    request.mask = ~0ull;
    EXPECT_EQ(FsaContainer(f.adapter.handle(), nullptr, FSA_CO_GET_SNAPSHOT_MAP, &request), k.result);
    EXPECT_EQ(request.mask, k.mask);
    const auto sent = f.sentOf(220);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->params[0], 6u);
  }
}

TEST(ContainerOperation, RefusedBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    uint32_t sub;
    FSA_ACCESS access;
    bool withData;
    FSA_STATUS status;
  };
  // Read-only/read-write, deleting and renumbering need the
  // operating-system side of a change, which is not built: 66.
  const Case cases[] = {{"read-only handle", FSA_CO_LOCK, FSA_ACC_READ_ONLY, true, 122},
                        {"mirror delay without its value", FSA_CO_SET_DELAY, FSA_ACC_READ_WRITE, false, 7},
                        {"label without a name", FSA_CO_SET_LABEL, FSA_ACC_READ_WRITE, false, 7},
                        {"snapshot map without its record", FSA_CO_GET_SNAPSHOT_MAP, FSA_ACC_READ_WRITE, false, 7},
                        {"make read-only", FSA_CO_MAKE_READ_ONLY, FSA_ACC_READ_WRITE, true, 66},
                        {"make read-write", FSA_CO_MAKE_READ_WRITE, FSA_ACC_READ_WRITE, true, 66},
                        {"delete", FSA_CO_DELETE, FSA_ACC_READ_WRITE, true, 66},
                        {"delete safe", FSA_CO_DELETE_SAFE, FSA_ACC_READ_WRITE, true, 66},
                        {"delete force", FSA_CO_DELETE_FORCE, FSA_ACC_READ_WRITE, true, 66},
                        {"delete unconditional", FSA_CO_DELETE_UNCONDITIONAL, FSA_ACC_READ_WRITE, true, 66},
                        {"move", FSA_CO_MOVE, FSA_ACC_READ_WRITE, true, 66}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Op f;
    f.ctx()->accessMode = k.access;
    tag_FSA_CONTAINER id{3, 0x1234, kSerial};
    uint32_t word = 7;
    EXPECT_EQ(FsaContainer(f.adapter.handle(), &id, k.sub, k.withData ? &word : nullptr), k.status);
    EXPECT_TRUE(f.sent.empty());
  }
}

// Zeroing: on adapters that leave the operating system's view to the host
// (adapter information options bit 25) the checks, then command 59 over the
// whole container and event 128; elsewhere the removal from the operating
// system is not built and nothing changes.
TEST(ContainerOperation, Zeroing) {
  struct Case {
    const char* name;
    uint32_t sub;
    bool hostKeepsView;
    std::function<void(Op&)> setup;
    FSA_STATUS status;
    bool zeroed;
  };
  const Case cases[] = {
      {"zero always", FSA_CO_ZERO_ALWAYS, true, {}, 1, true},
      {"zero", FSA_CO_ZERO, true, {}, 1, true},
      {"clear", FSA_CO_CLEAR, true, {}, 1, true},
      {"zero without the OS check", FSA_CO_ZERO_NO_OS_CHECK, true, {}, 1, true},
      {"zero if no data, nothing on it", FSA_CO_ZERO_IF_NO_DATA, true, {}, 1, true},
      {"zero if no data on an open container", FSA_CO_ZERO_IF_NO_DATA, true, [](Op& f) { f.usage.of[3] = 13; }, 93,
       false},
      {"zero always on an open container", FSA_CO_ZERO_ALWAYS, true, [](Op& f) { f.usage.of[3] = 13; }, 1, true},
      {"zero a read-only container", FSA_CO_ZERO_NO_OS_CHECK, true,
       [](Op& f) { f.container(3, 4, {1, 2, 3}, 1u << 28); }, 143, false},
      {"zero with a task running", FSA_CO_ZERO, true, [](Op& f) { f.tasks.byContainer[3] = {19}; }, 145, false},
      {"zero a pass-through container", FSA_CO_ZERO_NO_OS_CHECK, true, [](Op& f) { f.types[3] = 8; }, 356, false},
      {"out of memory", FSA_CO_ZERO, true, [](Op& f) { f.statusFor[59] = 161; }, 609, false},
      {"the file-system clear's success status", FSA_CO_ZERO, true, [](Op& f) { f.statusFor[59] = 153; }, 106,
       false},
      {"the host's view must be taken first: not built", FSA_CO_ZERO_ALWAYS, false, {}, 66, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Op f;
    f.statusFor[59] = 159;
    if (k.hostKeepsView) f.ctx()->adapterInfoOptions |= 0x2000000;
    if (k.setup) k.setup(f);
    tag_FSA_CONTAINER id{3, 0x1234, kSerial};
    EXPECT_EQ(FsaContainer(f.adapter.handle(), &id, k.sub, nullptr), k.status);
    const auto sent = f.sentOf(59);
    if (k.zeroed || k.status == 609 || k.status == 106) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0]->params[0], 3u);
      EXPECT_EQ(sent[0]->params[1], 0xFFFFFFFFu);
    } else {
      EXPECT_TRUE(sent.empty());
    }
    ASSERT_EQ(f.events.size(), k.zeroed ? 1u : 0u);
    if (k.zeroed) {
      EXPECT_EQ(f.events[0].code, 128u);
      EXPECT_EQ(le32(f.events[0].details, 0), 3u);
      EXPECT_EQ(le32(f.events[0].details, 4), 0xA00003u) << "asked of the controller";
      EXPECT_EQ(le32(f.events[0].details, 8), kSerial);
    }
  }
}

TEST(ClearFileSystem, StatusesAndAnnouncement) {
  struct Case {
    uint32_t status;
    int announce;
    FSA_STATUS result;
    size_t events;
  };
  const Case cases[] = {{153, 0, 1, 0}, {153, 1, 1, 1}, {154, 1, 41, 0}, {159, 1, 45, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.status);
    Op f;
    f.statusFor[59] = k.status;
    EXPECT_EQ(FsaCatch([&] {
                CT_ClearFileSystem(f.ctx(), 3, k.announce);
                return 1;
              }),
              k.result);
    const auto sent = f.sentOf(59);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->params[0], 3u);
    EXPECT_EQ(sent[0]->params[1], 64u);
    EXPECT_EQ(f.events.size(), k.events);
  }
  Op silent;
  FsaContainerStateOf(silent.adapter.context()).sendEvent = nullptr;
  silent.statusFor[59] = 153;
  EXPECT_EQ(FsaCatch([&] {
              CT_ClearFileSystem(silent.ctx(), 3, 0);
              return 1;
            }),
            1)
      << "no event asked: no channel needed";
  EXPECT_EQ(FsaCatch([&] {
              CT_Zero(silent.ctx(), 3);
              return 1;
            }),
            66);
  EXPECT_EQ(silent.sentOf(59).size(), 1u) << "only the first clear was sent";
}

}  // namespace operation_test
}  // namespace creation_test
