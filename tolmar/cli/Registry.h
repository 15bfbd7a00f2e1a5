// The processor registries: the root registry by verb token, the
// sub-processor registry by command id. Each entry is a processor class's
// factory, which answers null for controller kinds it does not serve.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "tolmar/cli/CommandProcessor.h"

namespace tolmar {

class CpController;
class CmdObject;

using ProcessorFactory = std::unique_ptr<CommandProcessor> (*)(uint16_t kindCode);

class CpRegistry {
 public:
  static constexpr size_t kTokens = 1011;
  static constexpr size_t kPerToken = 20;

  static CpRegistry& getInstance();
  void add(uint16_t token, ProcessorFactory factory);
  // The root processor for the command's verb (always asked with kind 0).
  std::unique_ptr<CommandProcessor> find(CpController* controller, CmdObject* command) const;
  size_t countOf(uint16_t token) const { return token < kTokens ? slots_[token].size() : 0; }
  // Forgets every entry (tests).
  void clear();

 private:
  std::array<std::vector<ProcessorFactory>, kTokens> slots_{};
};

class CpSubRegistry {
 public:
  static constexpr uint16_t kMaxId = 254;
  static constexpr size_t kPerId = 4;

  static CpSubRegistry& getInstance();
  void add(uint16_t id, ProcessorFactory factory);
  // The sub-processor for the command id and the controller's kind.
  std::unique_ptr<CommandProcessor> find(CpController* controller, CmdObject* command) const;
  bool isEmpty(uint16_t id) const { return id > kMaxId || slots_[id].empty(); }
  size_t countOf(uint16_t id) const { return id > kMaxId ? 0 : slots_[id].size(); }
  void clear();

 private:
  std::array<std::vector<ProcessorFactory>, kMaxId + 1> slots_{};
};

// A processor class X provides:
//   static std::unique_ptr<CommandProcessor> create(uint16_t kindCode);
//   static std::vector<uint16_t> getCpidList();
template <typename X>
struct CpRegistration {
  CpRegistration() {
    for (uint16_t token : X::getCpidList()) CpRegistry::getInstance().add(token, &X::create);
  }
};

template <typename X>
struct CpSubRegistration {
  CpSubRegistration() {
    for (uint16_t id : X::getCpidList()) CpSubRegistry::getInstance().add(id, &X::create);
  }
};

// A factory helper: a new X when the kind is one of the listed ones.
template <typename X>
std::unique_ptr<CommandProcessor> createForKinds(uint16_t kindCode,
                                                 std::initializer_list<uint16_t> kinds) {
  for (uint16_t k : kinds) {
    if (k == kindCode) return std::make_unique<X>(kindCode);
  }
  return nullptr;
}

// The functions that register the RAID and the HBA processor sets (each
// effective once per process). The program installs them; until then
// nothing is registered.
struct ProcessorSets {
  void (*registerRaid)() = nullptr;
  void (*registerIt)() = nullptr;
};
ProcessorSets& processorSets();
void registerRaidCommandProcessors();
void registerItCommandProcessors();

}  // namespace tolmar
