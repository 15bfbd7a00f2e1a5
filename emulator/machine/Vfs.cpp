#include "emulator/machine/Vfs.h"

#include "emulator/machine/Family.h"

#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace emulator {

namespace {

std::vector<std::string> splitVfsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') throw std::invalid_argument("not an absolute path: " + path);
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (part == "..") throw std::invalid_argument("'..' in an emulated path: " + path);
    if (!part.empty() && part != ".") parts.push_back(part);
    i = j + 1;
  }
  if (parts.empty() || (parts[0] != "proc" && parts[0] != "sys" && parts[0] != "dev")) {
    throw std::invalid_argument("not under /proc, /sys or /dev: " + path);
  }
  return parts;
}

void addMajor(std::vector<std::pair<unsigned, std::string>>& list, unsigned major,
              const std::string& name) {
  std::pair<unsigned, std::string> entry{major, name};
  if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

std::string majorLines(std::vector<std::pair<unsigned, std::string>> list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& [major, name] : list) {
    char line[32];
    std::snprintf(line, sizeof line, "%3u ", major);
    out += line;
    out += name;
    out += '\n';
  }
  return out;
}

// /dev/null: reads end at once, writes vanish.
class NullNode : public NodeHandler {
 public:
  int ioctl(Machine&, unsigned long, void*) override {
    errno = ENOTTY;
    return -1;
  }
  ssize_t read(Machine&, void*, size_t) override { return 0; }
  ssize_t write(Machine&, const void*, size_t count) override {
    return static_cast<ssize_t>(count);
  }
};

NullNode nullNode;

}  // namespace

Vfs::Vfs() : root_(std::make_unique<Node>()) {
  root_->inode = nextInode();
  // The standard majors every Linux machine lists.
  for (auto [major, name] : {std::pair<unsigned, const char*>{1, "mem"},
                             {4, "/dev/vc/0"},
                             {4, "tty"},
                             {5, "/dev/tty"},
                             {5, "/dev/console"},
                             {5, "/dev/ptmx"},
                             {10, "misc"}}) {
    registerCharMajor(major, name);
  }
  registerBlockMajor(7, "loop");
  registerBlockMajor(259, "blkext");
  addDirectory("/proc");
  addDirectory("/sys");
  addDirectory("/dev");
  addGeneratedFile("/proc/devices", [this] { return procDevices(); });
  addCharDevice("/dev/null", 1, 3, &nullNode);
}

Vfs::~Vfs() = default;

Vfs::Node* Vfs::makeParents(const std::string& path, std::string* leaf) {
  std::vector<std::string> parts = splitVfsPath(path);
  Node* dir = root_.get();
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    auto it = dir->children.find(parts[i]);
    if (it == dir->children.end()) {
      auto node = std::make_unique<Node>();
      node->inode = nextInode();
      it = dir->children.emplace(parts[i], std::move(node)).first;
    } else if (it->second->type != Type::Directory) {
      throw std::invalid_argument("not a directory on the way to " + path);
    }
    dir = it->second.get();
  }
  *leaf = parts.back();
  return dir;
}

Vfs::Node* Vfs::place(const std::string& path, Type type) {
  std::string leaf;
  Node* dir = makeParents(path, &leaf);
  auto& slot = dir->children[leaf];
  if (slot && slot->type == Type::Directory && type == Type::Directory) return slot.get();
  slot = std::make_unique<Node>();
  slot->type = type;
  slot->inode = nextInode();
  return slot.get();
}

void Vfs::addDirectory(const std::string& path) { place(path, Type::Directory); }

void Vfs::addFile(const std::string& path, std::string content) {
  place(path, Type::File)->content = std::move(content);
}

void Vfs::addGeneratedFile(const std::string& path, FileGenerator generator, FileWriter writer) {
  Node* node = place(path, Type::File);
  node->generator = std::move(generator);
  node->writer = std::move(writer);
}

void Vfs::addSymlink(const std::string& path, std::string target) {
  if (target.empty()) throw std::invalid_argument("empty symlink target for " + path);
  place(path, Type::Symlink)->target = std::move(target);
}

void Vfs::addCharDevice(const std::string& path, unsigned major, unsigned minor,
                        NodeHandler* handler) {
  Node* node = place(path, Type::CharDevice);
  node->rdev = makedev(major, minor);
  if (handler != nullptr) bindCharDevice(major, minor, handler);
}

void Vfs::bindCharDevice(unsigned major, unsigned minor, NodeHandler* handler) {
  charHandlers_[makedev(major, minor)] = handler;
}

void Vfs::addBlockDevice(const std::string& path, unsigned major, unsigned minor,
                         NodeHandler* handler) {
  Node* node = place(path, Type::BlockDevice);
  node->rdev = makedev(major, minor);
  if (handler != nullptr) bindBlockDevice(major, minor, handler);
}

void Vfs::bindBlockDevice(unsigned major, unsigned minor, NodeHandler* handler) {
  blockHandlers_[makedev(major, minor)] = handler;
}

void Vfs::registerCharMajor(unsigned major, const std::string& name) {
  addMajor(charMajors_, major, name);
}

void Vfs::registerBlockMajor(unsigned major, const std::string& name) {
  addMajor(blockMajors_, major, name);
}

std::string Vfs::procDevices() const {
  return "Character devices:\n" + majorLines(charMajors_) + "\nBlock devices:\n" +
         majorLines(blockMajors_);
}

NodeHandler* Vfs::handlerFor(Type type, dev_t rdev) const {
  const auto& handlers = type == Type::BlockDevice ? blockHandlers_ : charHandlers_;
  if (type != Type::BlockDevice && type != Type::CharDevice) return nullptr;
  auto it = handlers.find(rdev);
  return it == handlers.end() ? nullptr : it->second;
}

Vfs::Node* Vfs::child(Node* dir, const std::string& name) const {
  if (dir == nullptr || dir->type != Type::Directory) return nullptr;
  auto it = dir->children.find(name);
  return it == dir->children.end() ? nullptr : it->second.get();
}

void Vfs::addDeviceNode(const std::string& path, Type type, dev_t rdev, mode_t permissions) {
  if (type != Type::CharDevice && type != Type::BlockDevice) {
    throw std::invalid_argument("not a device node type for " + path);
  }
  Node* node = place(path, type);
  node->rdev = rdev;
  node->permissions = permissions;
}

void Vfs::removeEntry(const std::string& path) {
  std::vector<std::string> parts = splitVfsPath(path);
  Node* dir = root_.get();
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    dir = child(dir, parts[i]);
    if (dir == nullptr || dir->type != Type::Directory) return;
  }
  removeNode(dir, parts.back());
}

int Vfs::makeNode(Node* dir, const std::string& name, Type type, dev_t rdev,
                  mode_t permissions) {
  if (dir == nullptr || dir->type != Type::Directory) return ENOTDIR;
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return EINVAL;
  }
  if (dir->children.count(name) != 0) return EEXIST;
  auto node = std::make_unique<Node>();
  node->type = type;
  node->rdev = rdev;
  node->permissions = permissions;
  node->inode = nextInode();
  dir->children.emplace(name, std::move(node));
  return 0;
}

int Vfs::removeNode(Node* dir, const std::string& name) {
  if (dir == nullptr || dir->type != Type::Directory) return ENOTDIR;
  auto it = dir->children.find(name);
  if (it == dir->children.end()) return ENOENT;
  if (it->second->type == Type::Directory && !it->second->children.empty()) return ENOTEMPTY;
  dir->children.erase(it);
  return 0;
}

int Vfs::moveNode(Node* fromDir, const std::string& fromName, Node* toDir,
                  const std::string& toName) {
  if (fromDir == nullptr || toDir == nullptr || toDir->type != Type::Directory) return ENOTDIR;
  auto it = fromDir->children.find(fromName);
  if (it == fromDir->children.end()) return ENOENT;
  if (toName.empty() || toName == "." || toName == "..") return EINVAL;
  if (fromDir == toDir && fromName == toName) return 0;
  auto existing = toDir->children.find(toName);
  if (existing != toDir->children.end()) {
    bool fromIsDir = it->second->type == Type::Directory;
    bool toIsDir = existing->second->type == Type::Directory;
    if (toIsDir && !fromIsDir) return EISDIR;
    if (!toIsDir && fromIsDir) return ENOTDIR;
    if (toIsDir && !existing->second->children.empty()) return ENOTEMPTY;
  }
  std::unique_ptr<Node> moving = std::move(it->second);
  fromDir->children.erase(it);
  toDir->children[toName] = std::move(moving);
  return 0;
}

}  // namespace emulator
