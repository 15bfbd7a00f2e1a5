// The node of one adapter: driver checks, then the runner.
#include "emulator/fsa/Node.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <vector>

#include "emulator/fsa/Wire.h"
#include "emulator/machine/Machine.h"

namespace emulator::fsa {

namespace {

int fail(int error) {
  errno = error;
  return -1;
}

// The size of a driver call's buffer, or 0 for a call that takes a value.
std::size_t bufferSize(unsigned long request) {
  switch (request) {
    case kMiniportRevCheck: return 12;
    case kPciInfo: return 8;
    case kVersionStatus: return kVersionStatusSize;
    case kHbaInfo: return kHbaInfoSize;
    case kOpenAifChannel: return 8;
    case kNextAif: return 16;
    default: return 0;
  }
}

}  // namespace

int Node::ioctl(Machine& m, unsigned long request, void* arg) {
  const nlohmann::json& d = m.description();
  auto list = d.find("controllers");
  if (list == d.end() || !list->is_array()) return fail(ENODEV);
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& c = (*list)[i];
    if (!c.is_object() || c.value("family", std::string()) != "fsa") continue;
    if (!c.contains("node") || !c["node"].is_number_unsigned() || c["node"].get<std::uint64_t>() != index_)
      continue;
    const Adapter a = adapterFromJson(c, "controllers[" + std::to_string(i) + "]");
    switch (request) {
      case kSendFib:
      case kSendLargeFib:
        if (arg == nullptr) return fail(EFAULT);
        return fib(m, i, a, request, static_cast<std::uint8_t*>(arg));
      case kSendRawSrb:
        if (arg == nullptr) return fail(EFAULT);
        return rawSrb(m, i, a, static_cast<std::uint8_t*>(arg));
      case kMiniportRevCheck:
      case kPciInfo:
      case kVersionStatus:
      case kHbaInfo:
      case kOpenAifChannel:
      case kNextAif:
      case kCloseAifChannel:
        return driverCall(m, i, a, request, arg);
      default:
        return fail(ENOTTY);
    }
  }
  // The adapter behind this node is gone.
  return fail(ENODEV);
}

int Node::scriptedFailure(std::size_t controller, const Adapter& a, const std::string& name) {
  bool named = false;
  for (const IoctlFailure& f : a.ioctlFailures) named = named || f.command == name;
  if (!named) return 0;
  const std::uint64_t n = ++run_.seen[{controller, name}];
  for (const IoctlFailure& f : a.ioctlFailures) {
    if (f.command != name) continue;
    // The first entry naming the command decides.
    if (n >= f.from && (f.count == 0 || n < f.from + f.count)) return f.error;
    return 0;
  }
  return 0;
}

int Node::fib(Machine& m, std::size_t controller, const Adapter& a, unsigned long request,
              std::uint8_t* frame) {
  std::size_t size = kSmallFib;
  if (request == kSendLargeFib) {
    // The driver copies as many bytes as the header's sender size says.
    size = le16({frame, kSmallFib}, kFibSenderSize);
    if (size < kFibHeader + 4 || size > kLargeFib) return fail(EINVAL);
  }
  ReceivedFrame record;
  record.request = request;
  record.node = index_;
  record.bytes.assign(frame, frame + size);
  const std::uint8_t* data = record.bytes.data() + kFibHeader;
  const std::size_t area = size - kFibHeader;
  const std::uint16_t command = le16(record.bytes, kFibCommand);
  const std::uint16_t length = le16(record.bytes, kFibSize);

  // Structure type 1, or 4 as the second line's library writes it.
  bool malformed = (frame[kFibStructType] != 1 && frame[kFibStructType] != 4) || length > area;
  if (!malformed && command == kFibContainerCommand) {
    const std::uint32_t vm = le32(common::ByteView(record.bytes).within(kFibHeader, length), 0);
    malformed = length < 4 || (vm == kVmContainerConfig && length < 32) ||
                (vm == kVmIoctl && length < 20);
  }
  const core::Key key = malformed ? core::Key{kMalformed} : keyOfFib(command, data, area);
  if (int error = scriptedFailure(controller, a, countName(key))) return fail(error);

  Command c{m, controller, a, run_.session, data, area, area, 0, std::nullopt};
  std::vector<std::uint8_t> answer(area, 0);
  const core::Outcome done =
      runner_.run(m, controller, key, c, {answer, {}}, std::move(record));
  // A planned errno fails the ioctl: the frame comes back as it was sent.
  if (done.error != 0) return fail(done.error);
  if (done.status != 0) {
    // The status goes where the program reads it: a container command's
    // command status (its VM status stays 0), else the first reply word.
    std::fill(answer.begin(), answer.end(), 0);
    if (key.depth == 3 && key.levels[0] == kFibContainerCommand &&
        key.levels[1] == kVmContainerConfig) {
      put32(answer, 4, key.levels[2]);
      put32(answer, 8, done.status);
      put32(answer, 20, kCtAnswerComplete);
    } else {
      put32(answer, 0, done.status);
    }
  }
  common::ByteWriter out(frame, size);
  out.bytes(kFibHeader, answer);
  if (c.replySize && done.status == 0) put16(out, kFibSize, *c.replySize);
  return 0;
}

int Node::driverCall(Machine& m, std::size_t controller, const Adapter& a,
                     unsigned long request, void* arg) {
  const std::size_t size = bufferSize(request);
  if (size != 0 && arg == nullptr) return fail(EFAULT);
  const core::Key key{kDriverCall, static_cast<std::uint32_t>(request)};
  if (int error = scriptedFailure(controller, a, countName(key))) return fail(error);
  ReceivedFrame record;
  record.request = request;
  record.node = index_;
  std::vector<std::uint8_t> in;
  if (size != 0) in.assign(static_cast<std::uint8_t*>(arg), static_cast<std::uint8_t*>(arg) + size);
  record.bytes = in;
  // The next event goes to the 512-byte buffer the request points to.
  std::uint8_t* eventBuffer = nullptr;
  if (request == kNextAif) {
    std::uint64_t pointer = 0;
    std::memcpy(&pointer, in.data() + 8, sizeof pointer);
    eventBuffer = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(pointer));
    if (eventBuffer == nullptr) return fail(EFAULT);
  }
  Command c{m, controller, a, run_.session, in.data(), size, size, 0, std::nullopt};
  if (size == 0) c.argValue = reinterpret_cast<std::uintptr_t>(arg);
  std::vector<std::uint8_t> answer(eventBuffer != nullptr ? kAifSize : size, 0);
  const core::Outcome done = runner_.run(m, controller, key, c, {answer, {}}, std::move(record));
  if (done.error != 0) return fail(done.error);
  if (done.status != 0) return fail(static_cast<int>(done.status));
  if (eventBuffer != nullptr) {
    std::memcpy(eventBuffer, answer.data(), kAifSize);
  } else if (size != 0) {
    std::memcpy(arg, answer.data(), done.dataCopied);
  }
  return 0;
}

int DeadNode::ioctl(Machine&, unsigned long, void*) { return fail(ENODEV); }

}  // namespace emulator::fsa
