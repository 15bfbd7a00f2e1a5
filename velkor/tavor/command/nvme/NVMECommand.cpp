#include "velkor/tavor/command/nvme/NVMECommand.h"

#include <cstdio>
#include <cstring>

#include "velkor/tavor/command/cache/CommandCache.h"
#include "velkor/tavor/command/cache/Profiling.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/Timer.h"

namespace {
void logTiming(const char* format, const Common::Synchronization::Timer& timer) {
  if (!Interface::CommandMod::profilingEnabled()) return;
  char seconds[153];
  std::snprintf(seconds, sizeof seconds, "%f", static_cast<double>(timer.elapsedSeconds()));
  Common::DebugLogger::Log(1, format, seconds);
}
}  // namespace

bool ConcreteNVMEDevice::sendNVMECommand(NVMECommand& command) const {
  Common::Synchronization::Timer timer;
  const bool result = Interface::CommandMod::ProcessNVMECommand(handle_, command.Request());
  logTiming("NVME Command took %s seconds", timer);
  return result;
}

NVMECommand::NVMECommand() { std::memset(&request_, 0, sizeof request_); }

bool NVMECommand::operator()(NVMEDevice& device) {
  request_.timeout = timeout_;
  const bool result = sendCommand(device);
  if (result) PostProcessCommand();
  return result;
}

NVMEIdentify::NVMEIdentify(uint32_t namespaceId, uint32_t cns) : buffer_(kSize, 0x55) {
  request_.direction = Interface::SysMod::Command::TRANSFER_IN;
  request_.commandDwords[0] = 0x06;  // IDENTIFY
  request_.commandDwords[1] = namespaceId;
  const uint64_t address = reinterpret_cast<uintptr_t>(buffer_.data());
  request_.commandDwords[6] = static_cast<uint32_t>(address);
  request_.commandDwords[7] = static_cast<uint32_t>(address >> 32);
  request_.commandDwords[9] = kSize;
  request_.commandDwords[10] = cns;
  request_.dataBuffer = buffer_.data();
  request_.dataLength = kSize;
}

bool ConcreteCSMIDevice::sendCSMICommand(Interface::SysMod::Command::CSMIRequest& request) const {
  Common::Synchronization::Timer timer;
  const bool result = Interface::CommandMod::ProcessCSMICommand(handle_, request);
  logTiming("CSMI Command took %s seconds", timer);
  return result;
}

bool CSMICommand::operator()(CSMIDevice& device) {
  Interface::SysMod::Command::CSMIRequest request{};
  return sendCommand(device, request);
}

bool CSMIPauseResumeActivity::sendCommand(CSMIDevice& device,
                                          Interface::SysMod::Command::CSMIRequest& request) {
  request.pause = pause_;
  return device.sendCSMICommand(request);
}
