#include "tolmar/cli/Registry.h"

#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/infra/Messages.h"

namespace tolmar {

CpRegistry& CpRegistry::getInstance() {
  static CpRegistry registry;
  return registry;
}

void CpRegistry::add(uint16_t token, ProcessorFactory factory) {
  if (token >= kTokens) {
    printMessage(kMsgText,
                 formatText("TokenID %d exceeded MAX_FIRST_OPTION_TOKENS\n", token).c_str());
    return;
  }
  auto& slot = slots_[token];
  if (slot.size() >= kPerToken) {
    printMessage(kMsgText, formatText("Count %d exceeded for token id %d\n",
                                      static_cast<int>(slot.size()), token)
                               .c_str());
    return;
  }
  slot.push_back(factory);
}

std::unique_ptr<CommandProcessor> CpRegistry::find(CpController*, CmdObject* command) const {
  uint16_t token = command->getTokenId();
  if (token >= kTokens) return nullptr;
  for (ProcessorFactory factory : slots_[token]) {
    if (auto processor = factory(0)) return processor;
  }
  return nullptr;
}

void CpRegistry::clear() {
  for (auto& slot : slots_) slot.clear();
}

CpSubRegistry& CpSubRegistry::getInstance() {
  static CpSubRegistry registry;
  return registry;
}

void CpSubRegistry::add(uint16_t id, ProcessorFactory factory) {
  if (id > kMaxId) {
    printMessage(kMsgText, formatText("TokenID %d exceeded MAX_FIRST_OPTION_TOKENS\n", id).c_str());
    return;
  }
  auto& slot = slots_[id];
  if (slot.size() >= kPerId) {
    printMessage(kMsgText, formatText("Count %d exceeded for token id %d\n",
                                      static_cast<int>(slot.size()), id)
                               .c_str());
    return;
  }
  slot.push_back(factory);
}

std::unique_ptr<CommandProcessor> CpSubRegistry::find(CpController* controller,
                                                      CmdObject* command) const {
  uint16_t id = command->getSubTokenId();
  if (id > kMaxId) return nullptr;
  uint16_t kind = controller == nullptr ? 0 : controller->kindCode();
  for (ProcessorFactory factory : slots_[id]) {
    if (auto processor = factory(kind)) return processor;
  }
  return nullptr;
}

void CpSubRegistry::clear() {
  for (auto& slot : slots_) slot.clear();
}

ProcessorSets& processorSets() {
  static ProcessorSets sets;
  return sets;
}

void registerRaidCommandProcessors() {
  if (processorSets().registerRaid != nullptr) processorSets().registerRaid();
}

void registerItCommandProcessors() {
  if (processorSets().registerIt != nullptr) processorSets().registerIt();
}

}  // namespace tolmar
