// Container commands that read and change single settings: pausing and
// releasing the adapter's I/O, a container's name and user flags, the
// controller's drive-cache policy and the alarm. The container is parameter 1; a
// container number the adapter does not have gets command status 219.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/ContainerAnswer.h"
#include "emulator/fsa/Wire.h"
#include "emulator/machine/Machine.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Part;
using core::Reply;
using nlohmann::json;

constexpr std::uint32_t kPauseOk = 173;
constexpr std::uint32_t kReleaseOk = 174;
constexpr std::uint32_t kWriteFlagsOk = 236;
constexpr std::uint32_t kReadFlagsOk = 237;
constexpr std::uint32_t kNoSuchContainer = 219;
constexpr std::size_t kNameSize = 16;

enum SettingCode : std::uint32_t {
  kCtPauseIo = 65,
  kCtReleaseIo = 66,
  kCtWriteUserFlags = 106,
  kCtReadUserFlags = 107,
  kCtReadName = 130,
  kCtWriteName = 131,
  kCtAlarmSetState = 191,
  kCtAlarmOnOff = 192,
  kCtSetControllerCachePolicy = 238,
  kCtGetControllerCachePolicy = 239,
};

const LogicalDrive* containerOf(const Command& c) {
  const std::uint32_t id = ctParameter(c, 1);
  for (const LogicalDrive& l : c.adapter.logicalDrives)
    if (l.id == id) return &l;
  return nullptr;
}

// The container's entry in the description, for a change.
json& mutableContainer(Command& c, std::uint32_t id) {
  json& list = c.m.mutableDescription()["controllers"][c.index]["logicalDrives"];
  for (json& l : list)
    if (l.value("id", 0xFFFFFFFFu) == id) return l;
  throw std::logic_error("the container left the description");
}

json& mutableAdapter(Command& c) { return c.m.mutableDescription()["controllers"][c.index]; }

// 65: I/O paused until released; the paused query answers paused meanwhile.
void pauseIo(Command& c, Reply& r) {
  mutableAdapter(c)["paused"] = true;
  ctAnswer(c, r, kPauseOk, 0, 0, {});
}

// 66: I/O released.
void releaseIo(Command& c, Reply& r) {
  mutableAdapter(c)["paused"] = false;
  ctAnswer(c, r, kReleaseOk, 0, 0, {});
}

// 130: the container's 16-byte name.
void readName(Command& c, Reply& r) {
  const LogicalDrive* l = containerOf(c);
  if (l == nullptr) return ctAnswer(c, r, kNoSuchContainer, 0, 0, {});
  std::vector<std::uint8_t> name(kNameSize, 0);
  std::copy_n(l->name.begin(), std::min(l->name.size(), kNameSize), name.begin());
  ctAnswer(c, r, kCtOk, 0, 0, name);
}

// 131: a new name from the 16-byte payload (up to its first NUL); a name of
// other than printable ASCII is refused as invalid.
void writeName(Command& c, Reply& r) {
  const LogicalDrive* l = containerOf(c);
  if (l == nullptr) return ctAnswer(c, r, kNoSuchContainer, 0, 0, {});
  if (c.dataSize < kCtRequestPayload + kNameSize) return ctAnswer(c, r, kStInvalid, 0, 0, {});
  std::string name;
  for (std::size_t i = 0; i < kNameSize; ++i) {
    const std::uint8_t ch = c.data[kCtRequestPayload + i];
    if (ch == 0) break;
    if (ch < 0x20 || ch > 0x7E) return ctAnswer(c, r, kStInvalid, 0, 0, {});
    name += static_cast<char>(ch);
  }
  mutableContainer(c, l->id)["name"] = name;
  ctAnswer(c, r, kCtOk, 0, 0, {});
}

// 107: the container's user flags in answer word 1.
void readUserFlags(Command& c, Reply& r) {
  const LogicalDrive* l = containerOf(c);
  if (l == nullptr) return ctAnswer(c, r, kNoSuchContainer, 0, 0, {});
  ctAnswer(c, r, kReadFlagsOk, l->userFlags, 0, {});
}

// 106: parameter 2's low 16 bits become the user flags.
void writeUserFlags(Command& c, Reply& r) {
  const LogicalDrive* l = containerOf(c);
  if (l == nullptr) return ctAnswer(c, r, kNoSuchContainer, 0, 0, {});
  mutableContainer(c, l->id)["userFlags"] = ctParameter(c, 2) & 0xFFFF;
  ctAnswer(c, r, kWriteFlagsOk, 0, 0, {});
}

// 239: the two controller drive-cache flags as bits 1 and 0 of answer word 1.
void getControllerCachePolicy(Command& c, Reply& r) {
  ctAnswer(c, r, kCtOk, c.adapter.controllerCachePolicy, 0, {});
}

// 238: parameter 2 holds the two flags (0 to 3).
void setControllerCachePolicy(Command& c, Reply& r) {
  const std::uint32_t value = ctParameter(c, 2);
  if (value > 3) return ctAnswer(c, r, kStInvalid, 0, 0, {});
  mutableAdapter(c)["controllerCachePolicy"] = value;
  ctAnswer(c, r, kCtOk, 0, 0, {});
}

// The alarm commands carry the 8-byte alarm record (flags 0x1 sound, 0x2
// enabled; a value) as payload and answer status 1; parameter 1 must be 1.
constexpr std::uint32_t kAlarmOk = 1;
constexpr std::uint32_t kAlarmBadRequest = 2;
constexpr std::uint8_t kAlarmEnabled = 0x2, kAlarmSounding = 0x4;

bool alarmRequest(Command& c, Reply& r, std::uint32_t* flags) {
  if (ctParameter(c, 1) != 1 || c.dataSize < kCtRequestPayload + 8) {
    ctAnswer(c, r, kAlarmBadRequest, 0, 0, {});
    return false;
  }
  *flags = le32(c.request(), kCtRequestPayload);
  return true;
}

// 191: enable (flags 0x2) or disable the alarm; disabling silences it.
void alarmSetState(Command& c, Reply& r) {
  std::uint32_t flags = 0;
  if (!alarmRequest(c, r, &flags)) return;
  const std::uint8_t now = (flags & kAlarmEnabled) != 0
                               ? static_cast<std::uint8_t>(c.adapter.alarm | kAlarmEnabled)
                               : static_cast<std::uint8_t>(c.adapter.alarm & ~(kAlarmEnabled | kAlarmSounding));
  mutableAdapter(c)["alarm"] = now;
  ctAnswer(c, r, kAlarmOk, 0, 0, {});
}

// 192: sound (flags 0x1) or silence the alarm.
void alarmOnOff(Command& c, Reply& r) {
  std::uint32_t flags = 0;
  if (!alarmRequest(c, r, &flags)) return;
  const std::uint8_t now = (flags & 0x1) != 0 ? static_cast<std::uint8_t>(c.adapter.alarm | kAlarmSounding)
                                              : static_cast<std::uint8_t>(c.adapter.alarm & ~kAlarmSounding);
  mutableAdapter(c)["alarm"] = now;
  ctAnswer(c, r, kAlarmOk, 0, 0, {});
}

}  // namespace

Rows containerSettingRows() {
  constexpr std::uint32_t fib = kFibContainerCommand;
  constexpr std::uint32_t ct = kVmContainerConfig;
  return {
      {{fib, ct, kCtPauseIo}, "pause the adapter's I/O", Effect::changes({Part::Settings}), pauseIo},
      {{fib, ct, kCtReleaseIo}, "release the adapter's I/O", Effect::changes({Part::Settings}),
       releaseIo},
      {{fib, ct, kCtReadName}, "read a container's name", Effect::reads(), readName},
      {{fib, ct, kCtWriteName}, "name a container", Effect::changes({Part::Configuration}),
       writeName},
      {{fib, ct, kCtReadUserFlags}, "read a container's user flags", Effect::reads(),
       readUserFlags},
      {{fib, ct, kCtWriteUserFlags}, "write a container's user flags",
       Effect::changes({Part::Configuration}), writeUserFlags},
      {{fib, ct, kCtGetControllerCachePolicy}, "read the controller's drive-cache policy",
       Effect::reads(), getControllerCachePolicy},
      {{fib, ct, kCtSetControllerCachePolicy}, "set the controller's drive-cache policy",
       Effect::changes({Part::Settings}), setControllerCachePolicy},
      {{fib, ct, kCtAlarmSetState}, "enable or disable the alarm", Effect::changes({Part::Settings}),
       alarmSetState},
      {{fib, ct, kCtAlarmOnOff}, "sound or silence the alarm", Effect::changes({Part::Settings}), alarmOnOff},
  };
}

}  // namespace emulator::fsa
