#include "emulator/machine/Family.h"

#include <cerrno>
#include <map>
#include <mutex>

namespace emulator {

namespace {

struct FamilyRegistry {
  std::mutex mutex;
  std::map<std::string, FamilyFactory> factories;
};

FamilyRegistry& familyRegistry() {
  static FamilyRegistry registry;
  return registry;
}

}  // namespace

ssize_t NodeHandler::read(Machine&, void*, size_t) {
  errno = EINVAL;
  return -1;
}

ssize_t NodeHandler::write(Machine&, const void*, size_t) {
  errno = EINVAL;
  return -1;
}

void registerFamily(const std::string& name, FamilyFactory factory) {
  FamilyRegistry& r = familyRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.factories[name] = std::move(factory);
}

std::vector<std::string> registeredFamilies() {
  FamilyRegistry& r = familyRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<std::string> names;
  for (const auto& entry : r.factories) names.push_back(entry.first);
  return names;
}

std::unique_ptr<Family> makeFamily(const std::string& name) {
  FamilyRegistry& r = familyRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.factories.find(name);
  if (it == r.factories.end() || !it->second) return nullptr;
  return it->second();
}

}  // namespace emulator
