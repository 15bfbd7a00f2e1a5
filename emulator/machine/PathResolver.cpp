#include "emulator/machine/PathResolver.h"

#include <cerrno>
#include <deque>

namespace emulator {

namespace {

constexpr int kMaxSymlinks = 40;

void splitInto(const std::string& path, std::deque<std::string>* out, bool front) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    if (j > i) parts.push_back(path.substr(i, j - i));
    i = j + 1;
  }
  if (front) {
    out->insert(out->begin(), parts.begin(), parts.end());
  } else {
    out->insert(out->end(), parts.begin(), parts.end());
  }
}

bool isVfsTop(const std::string& name) { return name == "proc" || name == "sys" || name == "dev"; }

std::string joinComponents(const std::vector<std::string>& components) {
  if (components.empty()) return "/";
  std::string out;
  for (const auto& c : components) out += "/" + c;
  return out;
}

}  // namespace

PathResolver::PathResolver(std::string machineDirectory)
    : machine_(std::move(machineDirectory)), root_(machine_ + "/root") {}

std::string PathResolver::hostPathOf(const std::vector<std::string>& components) const {
  std::string emulated = joinComponents(components);
  // Paths inside the machine directory itself are taken as they are.
  if (emulated == machine_ || emulated.compare(0, machine_.size() + 1, machine_ + "/") == 0) {
    return emulated;
  }
  return components.empty() ? root_ : root_ + emulated;
}

std::string PathResolver::toEmulated(const std::string& hostPath) const {
  if (hostPath == root_) return "/";
  if (hostPath.compare(0, root_.size() + 1, root_ + "/") == 0) return hostPath.substr(root_.size());
  return hostPath;
}

ResolvedPath PathResolver::resolve(Vfs& vfs, const std::string& path, bool followLast) const {
  ResolvedPath r;
  if (path.empty()) {
    r.error = ENOENT;
    return r;
  }
  if (path[0] != '/') {
    r.hostPath = path;
    return r;
  }
  std::deque<std::string> pending;
  splitInto(path, &pending, false);
  bool trailingSlash = path.size() > 1 && path.back() == '/';
  std::vector<std::string> stack;  // canonical components so far
  std::vector<Vfs::Node*> nodes;   // the Vfs node of each component
  int links = 0;
  while (!pending.empty()) {
    std::string part = std::move(pending.front());
    pending.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      if (!stack.empty()) {
        stack.pop_back();
        nodes.pop_back();
      }
      continue;
    }
    if (stack.empty() && !isVfsTop(part)) {
      // Outside /proc, /sys and /dev: the host under the machine's root,
      // with ".." taken lexically so that nothing leads out of it.
      stack.push_back(part);
      while (!pending.empty()) {
        std::string next = std::move(pending.front());
        pending.pop_front();
        if (next == ".") continue;
        if (next == "..") {
          if (!stack.empty()) stack.pop_back();
          continue;
        }
        stack.push_back(std::move(next));
      }
      r.hostPath = hostPathOf(stack);
      if (trailingSlash) r.hostPath += "/";
      return r;
    }
    Vfs::Node* dir = nodes.empty() ? vfs.root() : nodes.back();
    if (dir->type != Vfs::Type::Directory) {
      r.inVfs = true;
      r.error = ENOTDIR;
      return r;
    }
    Vfs::Node* node = vfs.child(dir, part);
    if (node == nullptr) {
      r.inVfs = true;
      r.error = ENOENT;
      if (pending.empty()) {
        r.parent = dir;
        r.name = part;
        r.parentComponents = stack;
        stack.push_back(part);
        r.path = joinComponents(stack);
      }
      return r;
    }
    bool last = pending.empty();
    if (node->type == Vfs::Type::Symlink && (!last || followLast || trailingSlash)) {
      if (++links > kMaxSymlinks) {
        r.inVfs = true;
        r.error = ELOOP;
        return r;
      }
      if (!node->target.empty() && node->target[0] == '/') {
        stack.clear();
        nodes.clear();
      }
      splitInto(node->target, &pending, true);
      continue;
    }
    stack.push_back(part);
    nodes.push_back(node);
  }
  if (stack.empty()) {
    r.hostPath = root_;
    return r;
  }
  r.inVfs = true;
  r.node = nodes.back();
  r.parent = nodes.size() >= 2 ? nodes[nodes.size() - 2] : vfs.root();
  r.name = stack.back();
  r.parentComponents.assign(stack.begin(), stack.end() - 1);
  r.path = joinComponents(stack);
  if (trailingSlash && r.node->type != Vfs::Type::Directory) {
    r.error = ENOTDIR;
    r.node = nullptr;
  }
  return r;
}

Vfs::Node* findVfsDirectory(Vfs& vfs, const std::vector<std::string>& components) {
  Vfs::Node* node = vfs.root();
  for (const auto& c : components) {
    node = vfs.child(node, c);
    if (node == nullptr || node->type != Vfs::Type::Directory) return nullptr;
  }
  return node;
}

}  // namespace emulator
