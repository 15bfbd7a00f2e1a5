#include "emulator/machine/Machine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

#include "emulator/machine/Clock.h"
#include "emulator/machine/Counters.h"
#include "emulator/machine/DescriptionFile.h"
#include "emulator/machine/Family.h"
#include "emulator/machine/Faults.h"
#include "emulator/machine/Schema.h"
#include "emulator/machine/SideFiles.h"
#include "emulator/machine/Terminal.h"
#include "emulator/machine/Vfs.h"

namespace emulator {

namespace {

std::int64_t clockStart(const nlohmann::json& d) {
  auto it = d.find("clock");
  if (it == d.end()) return Clock::kDefaultStart;
  if (!it->is_object()) throw std::runtime_error("\"clock\" must be an object");
  auto start = it->find("start");
  if (start == it->end()) return Clock::kDefaultStart;
  std::int64_t nanos = 0;
  if (!start->is_string() || !Clock::parseStart(start->get<std::string>(), &nanos)) {
    throw std::runtime_error("\"clock\".\"start\" must be a time such as \"2026-01-15T09:30:00Z\"");
  }
  return nanos;
}

bool isWhole(const nlohmann::json& j, unsigned long long max) {
  return j.is_number_unsigned() && j.get<unsigned long long>() <= max;
}

// The device nodes programs made or removed under /dev, kept beside the
// description (blobs/devices.json) so that a program making its node does
// not rewrite machine.json.
constexpr const char* kDevicesFile = "devices.json";

// One entry of the list: {"path": "/dev/...", "kind": "char" | "block",
// "major", "minor", "mode"} for a node made, {"path", "kind": "removed"} for
// one taken away.
void checkDevice(const nlohmann::json& e, size_t i) {
  const std::string where = "entry " + std::to_string(i);
  if (!e.is_object()) throw std::runtime_error(where + " must be an object");
  auto path = e.find("path");
  if (path == e.end() || !path->is_string() || path->get<std::string>().rfind("/dev/", 0) != 0 ||
      path->get<std::string>().size() <= 5) {
    throw std::runtime_error(where + ".path must be a path under /dev");
  }
  auto kind = e.find("kind");
  if (kind == e.end() || !kind->is_string() ||
      (*kind != "char" && *kind != "block" && *kind != "removed")) {
    throw std::runtime_error(where + ".kind must be \"char\", \"block\" or \"removed\"");
  }
  if (*kind == "removed") return;
  if (!e.contains("major") || !isWhole(e["major"], 4095))
    throw std::runtime_error(where + ".major must be a number from 0 to 4095");
  if (!e.contains("minor") || !isWhole(e["minor"], 1048575))
    throw std::runtime_error(where + ".minor must be a number from 0 to 1048575");
  if (e.contains("mode") && !isWhole(e["mode"], 07777))
    throw std::runtime_error(where + ".mode must be permission bits (0 to 4095)");
}

// The list as staged or on disk (empty when there is none). Throws on a
// file that cannot be read or is not such a list.
nlohmann::json readDevices(const SideFiles& files, const std::string& directory) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = files.read(kDevicesFile);
  } catch (const std::runtime_error&) {
    struct stat st {};
    const std::string path = directory + "/blobs/" + kDevicesFile;
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return nlohmann::json::array();
    throw;
  }
  nlohmann::json list = nlohmann::json::parse(bytes.begin(), bytes.end());
  if (!list.is_array()) throw std::runtime_error("must be a list");
  for (size_t i = 0; i < list.size(); ++i) checkDevice(list[i], i);
  return list;
}

// Checks the entries the core reads; families check their own.
void checkDescription(const nlohmann::json& d, const std::vector<std::string>& known) {
  if (!d.is_object()) throw std::runtime_error("the description must be a JSON object");
  if (auto it = d.find("pid"); it != d.end()) {
    if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > 4194304) {
      throw std::runtime_error("\"pid\" must be a process id (1 to 4194304)");
    }
  }
  if (auto it = d.find("euid"); it != d.end()) {
    if (!it->is_number_integer() || it->get<long long>() < 0 ||
        it->get<long long>() > 4294967294LL) {
      throw std::runtime_error("\"euid\" must be a user id (0 to 4294967294)");
    }
  }
  if (auto it = d.find("uname"); it != d.end()) {
    if (!it->is_object()) throw std::runtime_error("\"uname\" must be an object");
    for (const auto& [key, value] : it->items()) {
      if (key != "sysname" && key != "nodename" && key != "release" && key != "version" &&
          key != "machine" && key != "domainname") {
        throw std::runtime_error("\"uname\" has an unknown field \"" + key + "\"");
      }
      if (!value.is_string() || value.get<std::string>().size() >= 65) {
        throw std::runtime_error("\"uname\".\"" + key + "\" must be a text of at most 64 bytes");
      }
    }
  }
  for (const char* table : {"files", "symlinks"}) {
    if (auto it = d.find(table); it != d.end()) {
      if (!it->is_object())
        throw std::runtime_error(std::string("\"") + table + "\" must be an object");
      for (const auto& [path, value] : it->items()) {
        if (!value.is_string()) {
          throw std::runtime_error(std::string("\"") + table + "\".\"" + path +
                                   "\" must be a string");
        }
      }
    }
  }
  if (auto it = d.find("controllers"); it != d.end()) {
    if (!it->is_array()) throw std::runtime_error("\"controllers\" must be a list");
    for (size_t i = 0; i < it->size(); ++i) {
      const nlohmann::json& c = (*it)[i];
      const std::string where = "\"controllers\"[" + std::to_string(i) + "]";
      if (!c.is_object() || !c.contains("family") || !c["family"].is_string()) {
        throw std::runtime_error(where + " must be an object with a \"family\"");
      }
      const std::string family = c["family"].get<std::string>();
      bool found = false;
      for (const auto& k : known) found = found || k == family;
      if (!found) {
        throw std::runtime_error(where + ": family \"" + family +
                                 "\" is not emulated by this build");
      }
    }
  }
}

}  // namespace

struct Machine::State {
  std::recursive_mutex mutex;
  DescriptionFile file;
  nlohmann::json description;
  bool dirty = false;
  int depth = 0;
  std::uint64_t generation = 0;
  Clock clock;
  CommandCounters counters;
  FaultPlan faults;
  Terminal terminal;
  std::vector<std::pair<std::string, std::unique_ptr<Family>>> families;
  std::vector<std::string> emulated;  // the names of the families made
  std::unique_ptr<Vfs> vfs;
  std::vector<std::function<int(Vfs&)>> localChanges;
  std::string statsPath;
  SideFiles sideFiles;

  explicit State(const std::string& directory) : file(directory), sideFiles(file.directory()) {}
};

Machine::Machine(const std::string& directory, const FamilyList& families)
    : s_(std::make_unique<State>(directory)) {
  for (const FamilyEntry& entry : families) {
    if (!entry.make) continue;
    std::unique_ptr<Family> family = entry.make();
    if (!family) continue;
    s_->emulated.push_back(entry.name);
    s_->families.emplace_back(entry.name, std::move(family));
  }
  s_->description = s_->file.load();
  const std::string where = s_->file.descriptionPath() + ": ";
  try {
    upgradeDescription(s_->description);
    checkDescription(s_->description, s_->emulated);
    s_->clock.reset(clockStart(s_->description));
    s_->faults.load(s_->description);
    auto terminal = s_->description.find("terminal");
    s_->terminal.load(terminal == s_->description.end() ? nullptr : &*terminal);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(where + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(where + e.what());
  }
  rebuildVfs();
  if (const char* stats = std::getenv("EMULATED_MACHINE_STATS"); stats != nullptr && *stats) {
    s_->statsPath = stats;
  }
}

Machine::~Machine() {
  if (!s_->statsPath.empty() && !s_->counters.writeTo(s_->statsPath)) {
    std::fprintf(stderr, "EMULATED_MACHINE_STATS: cannot write %s: %s\n", s_->statsPath.c_str(),
                 std::strerror(errno));
  }
  // The tree refers to the families' handlers: it goes first.
  s_->vfs.reset();
}

void Machine::rebuildVfs() {
  const std::string where = s_->file.descriptionPath() + ": ";
  auto vfs = std::make_unique<Vfs>();
  for (auto& [name, family] : s_->families) {
    try {
      family->populate(*this, *vfs);
    } catch (const std::exception& e) {
      throw std::runtime_error(where + "family \"" + name + "\": " + e.what());
    }
  }
  const nlohmann::json& d = s_->description;
  try {
    if (auto it = d.find("files"); it != d.end()) {
      for (const auto& [path, content] : it->items())
        vfs->addFile(path, content.get<std::string>());
    }
    if (auto it = d.find("symlinks"); it != d.end()) {
      for (const auto& [path, target] : it->items()) {
        vfs->addSymlink(path, target.get<std::string>());
      }
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(where + "\"files\"/\"symlinks\": " + e.what());
  }
  for (const auto& change : s_->localChanges) change(*vfs);
  // Device nodes made or removed by programs (in earlier runs, or by another
  // process since this one loaded), in order, over what the families and
  // this run's own changes put there: a node another process removed stays
  // removed here too.
  const std::string devicesWhere = directory() + "/blobs/" + kDevicesFile + ": ";
  try {
    for (const auto& e : readDevices(s_->sideFiles, directory())) {
      const std::string path = e["path"].get<std::string>();
      if (e["kind"] == "removed") {
        vfs->removeEntry(path);
        continue;
      }
      const Vfs::Type type = e["kind"] == "char" ? Vfs::Type::CharDevice : Vfs::Type::BlockDevice;
      const mode_t mode = e.contains("mode") ? e["mode"].get<unsigned>() : 0600;
      vfs->addDeviceNode(path, type, makedev(e["major"].get<unsigned>(), e["minor"].get<unsigned>()),
                         mode);
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(devicesWhere + e.what());
  }
  s_->vfs = std::move(vfs);
}

const std::string& Machine::directory() const { return s_->file.directory(); }

const nlohmann::json& Machine::description() const { return s_->description; }

nlohmann::json& Machine::mutableDescription() {
  // A change outside a transaction would be neither locked nor saved.
  if (s_->depth == 0) {
    throw std::logic_error("the description can change only inside a node's call or a file write");
  }
  s_->dirty = true;
  ++s_->generation;
  return s_->description;
}

std::uint64_t Machine::descriptionGeneration() const { return s_->generation; }

std::vector<std::uint8_t> Machine::readSideFile(const std::string& name) const {
  return s_->sideFiles.read(name);
}

void Machine::writeSideFile(const std::string& name, std::vector<std::uint8_t> bytes) {
  if (s_->depth == 0) {
    throw std::logic_error("a side file can change only inside a node's call or a file write");
  }
  s_->sideFiles.stage(name, std::move(bytes));
}

SideFiles& Machine::sideFiles() { return s_->sideFiles; }

bool Machine::descriptionChanging() const { return s_->dirty; }

void Machine::countCommand(const std::string& family, const std::string& opcode) {
  s_->counters.count(family, opcode);
}

std::optional<CommandFault> Machine::takeFault(const std::string& family,
                                               const std::string& opcode) {
  return s_->faults.takeCommandFault(family, opcode);
}

std::int64_t Machine::nowNanos() const { return s_->clock.realtime(); }

time_t Machine::now() const {
  return static_cast<time_t>(s_->clock.realtime() / Clock::kNanosPerSecond);
}

void Machine::advance(std::int64_t nanos) { s_->clock.advance(nanos); }

Family* Machine::family(const std::string& name) {
  for (auto& [n, f] : s_->families)
    if (n == name) return f.get();
  return nullptr;
}

Clock& Machine::clock() { return s_->clock; }
CommandCounters& Machine::counters() { return s_->counters; }
FaultPlan& Machine::faults() { return s_->faults; }
Terminal& Machine::terminal() { return s_->terminal; }

Vfs& Machine::vfs() { return *s_->vfs; }
std::recursive_mutex& Machine::mutex() { return s_->mutex; }

void Machine::reload() {
  // Until a description loads whole, every call retries it (and fails): the
  // machine never goes on, nor saves, from a state older than the file.
  try {
    nlohmann::json fresh = s_->file.load();
    try {
      upgradeDescription(fresh);
      checkDescription(fresh, s_->emulated);
    } catch (const std::exception& e) {
      throw std::runtime_error(s_->file.descriptionPath() + ": " + e.what());
    }
    std::swap(s_->description, fresh);
    ++s_->generation;
    s_->dirty = false;
    try {
      rebuildVfs();
    } catch (...) {
      std::swap(s_->description, fresh);
      ++s_->generation;
      throw;
    }
    s_->faults.reloadControllers(s_->description);
  } catch (...) {
    s_->file.forget();
    throw;
  }
}

void Machine::refresh() {
  std::lock_guard<std::recursive_mutex> lock(s_->mutex);
  if (s_->depth > 0 || !s_->file.changedOnDisk()) return;
  reload();
}

long Machine::transaction(const std::function<long()>& body) {
  std::lock_guard<std::recursive_mutex> lock(s_->mutex);
  if (s_->depth > 0) return body();
  DescriptionFile::Lock fileLock = s_->file.lock();
  if (!fileLock.held()) return -1;
  try {
    if (s_->file.changedOnDisk()) reload();
  } catch (const std::exception&) {
    errno = EIO;
    return -1;
  }
  s_->dirty = false;
  long result = 0;
  int savedErrno = 0;
  bool failed = false;
  ++s_->depth;
  try {
    errno = 0;
    result = body();
    savedErrno = errno;
    // A failure must carry a reason: never let it read as "Success".
    if (result < 0 && savedErrno == 0) savedErrno = EIO;
  } catch (...) {
    failed = true;
    savedErrno = EIO;
  }
  --s_->depth;
  // Side files first: the saved description may name them.
  if (!failed && s_->sideFiles.hasStaged() && !s_->sideFiles.commit()) {
    failed = true;
    savedErrno = errno;
  }
  s_->sideFiles.drop();
  if (!failed && s_->dirty) {
    if (!s_->file.save(s_->description)) {
      failed = true;
      savedErrno = errno;
    }
  }
  if (failed) {
    // Drop what the failed command changed: back to what is on disk.
    try {
      reload();
    } catch (const std::exception&) {
    }
    s_->dirty = false;
    errno = savedErrno;
    return -1;
  }
  s_->dirty = false;
  errno = savedErrno;
  return result;
}

void Machine::recordDevice(const std::string& path, const std::string& kind, unsigned major,
                           unsigned minor, unsigned mode) {
  if (s_->depth == 0) {
    throw std::logic_error("a device node can be kept only inside a node's call or a file write");
  }
  nlohmann::json devices = readDevices(s_->sideFiles, directory());
  // One entry per path: the latest change is the one that holds.
  for (auto it = devices.begin(); it != devices.end();) {
    it = (*it)["path"] == path ? devices.erase(it) : it + 1;
  }
  nlohmann::json entry = {{"path", path}, {"kind", kind}};
  if (kind != "removed") {
    entry["major"] = major;
    entry["minor"] = minor;
    entry["mode"] = mode;
  }
  devices.push_back(std::move(entry));
  const std::string text = devices.dump(2) + "\n";
  s_->sideFiles.stage(kDevicesFile, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void Machine::keepLocalChange(std::function<int(Vfs&)> change) {
  std::lock_guard<std::recursive_mutex> lock(s_->mutex);
  s_->localChanges.push_back(std::move(change));
}

int Machine::applyLocalChange(const std::function<int(Vfs&)>& change) {
  std::lock_guard<std::recursive_mutex> lock(s_->mutex);
  int result = change(*s_->vfs);
  if (result == 0) s_->localChanges.push_back(change);
  return result;
}

}  // namespace emulator
