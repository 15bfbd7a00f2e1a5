// EmulatedOs: the calls that work on names (stat, links, listings, nodes).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/EmulatedOsImpl.h"
#include "emulator/machine/Machine.h"
#include "emulator/machine/Vfs.h"

namespace emulator {

namespace {

bool underDev(const ResolvedPath& r) {
  return !r.parentComponents.empty() && r.parentComponents[0] == "dev";
}

// The absolute path of entry `name` in the directory at `dir` (components).
std::string vfsPathOf(const std::vector<std::string>& dir, const std::string& name) {
  std::string path;
  for (const std::string& c : dir) path += "/" + c;
  return path + "/" + name;
}

unsigned char direntType(Vfs::Type type) {
  switch (type) {
    case Vfs::Type::Directory:
      return DT_DIR;
    case Vfs::Type::File:
      return DT_REG;
    case Vfs::Type::Symlink:
      return DT_LNK;
    case Vfs::Type::CharDevice:
      return DT_CHR;
    case Vfs::Type::BlockDevice:
      return DT_BLK;
  }
  return DT_UNKNOWN;
}

}  // namespace

bool EmulatedOs::resolveFresh(const char* path, bool followLast, ResolvedPath* out) {
  try {
    machine_->refresh();
  } catch (const std::exception&) {
    errno = EIO;
    return false;
  }
  *out = impl_->resolver.resolve(machine_->vfs(), path, followLast);
  return true;
}

int EmulatedOs::stat(const char* path, struct stat* st) {
  if (path == nullptr) return failWith(EFAULT);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  ResolvedPath r;
  if (!resolveFresh(path, true, &r)) return -1;
  if (!r.inVfs) return r.error ? failWith(r.error) : ::stat(r.hostPath.c_str(), st);
  if (r.error != 0) return failWith(r.error);
  statVfsNode(*r.node, r.path, machine_->now(), st);
  return 0;
}

int EmulatedOs::lstat(const char* path, struct stat* st) {
  if (path == nullptr) return failWith(EFAULT);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  ResolvedPath r;
  if (!resolveFresh(path, false, &r)) return -1;
  if (!r.inVfs) return r.error ? failWith(r.error) : ::lstat(r.hostPath.c_str(), st);
  if (r.error != 0) return failWith(r.error);
  statVfsNode(*r.node, r.path, machine_->now(), st);
  return 0;
}

int EmulatedOs::access(const char* path, int mode) {
  if (path == nullptr) return failWith(EFAULT);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  ResolvedPath r;
  if (!resolveFresh(path, true, &r)) return -1;
  if (!r.inVfs) return r.error ? failWith(r.error) : ::access(r.hostPath.c_str(), mode);
  if (r.error != 0) return failWith(r.error);
  const Vfs::Node& node = *r.node;
  if ((mode & W_OK) != 0) {
    bool writable = node.type == Vfs::Type::CharDevice || node.type == Vfs::Type::BlockDevice ||
                    (node.type == Vfs::Type::File && node.writer) ||
                    (node.type == Vfs::Type::Directory && r.path.compare(0, 4, "/dev") == 0);
    if (!writable) return failWith(EACCES);
  }
  if ((mode & X_OK) != 0 && node.type != Vfs::Type::Directory) return failWith(EACCES);
  return 0;
}

ssize_t EmulatedOs::readlink(const char* path, char* buf, size_t size) {
  std::string target;
  {
    if (path == nullptr) return failWith(EFAULT);
    std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
    ResolvedPath r;
    if (!resolveFresh(path, false, &r)) return -1;
    if (!r.inVfs) {
      if (r.error != 0) return failWith(r.error);
      char host[PATH_MAX];
      ssize_t n = ::readlink(r.hostPath.c_str(), host, sizeof host - 1);
      if (n < 0) return -1;
      target = impl_->resolver.toEmulated(std::string(host, static_cast<size_t>(n)));
    } else {
      if (r.error != 0) return failWith(r.error);
      if (r.node->type != Vfs::Type::Symlink) return failWith(EINVAL);
      target = r.node->target;
    }
  }
  if (size == 0) return failWith(EINVAL);
  size_t n = std::min(size, target.size());
  std::memcpy(buf, target.data(), n);
  return static_cast<ssize_t>(n);
}

std::optional<std::string> EmulatedOs::realpath(const char* path) {
  if (path == nullptr) {
    errno = EINVAL;
    return std::nullopt;
  }
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  ResolvedPath r;
  if (!resolveFresh(path, true, &r)) return std::nullopt;
  if (r.error != 0) {
    errno = r.error;
    return std::nullopt;
  }
  if (r.inVfs) return r.path;
  char host[PATH_MAX];
  if (::realpath(r.hostPath.c_str(), host) == nullptr) return std::nullopt;
  return impl_->resolver.toEmulated(host);
}

std::optional<std::vector<platform::DirEntry>> EmulatedOs::listDirectory(const char* path) {
  if (path == nullptr) {
    errno = EFAULT;
    return std::nullopt;
  }
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  ResolvedPath r;
  if (!resolveFresh(path, true, &r)) return std::nullopt;
  if (r.error != 0) {
    errno = r.error;
    return std::nullopt;
  }
  std::vector<platform::DirEntry> entries;
  if (r.inVfs) {
    if (r.node->type != Vfs::Type::Directory) {
      errno = ENOTDIR;
      return std::nullopt;
    }
    for (const auto& [name, child] : r.node->children) {
      entries.push_back({name, direntType(child->type)});
    }
    return entries;
  }
  DIR* dir = ::opendir(r.hostPath.c_str());
  if (dir == nullptr) return std::nullopt;
  errno = 0;
  while (struct dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    entries.push_back({e->d_name, e->d_type});
  }
  int err = errno;
  ::closedir(dir);
  if (err != 0) {
    errno = err;
    return std::nullopt;
  }
  if (r.hostPath == impl_->resolver.hostRoot()) {
    for (const char* top : {"dev", "proc", "sys"}) entries.push_back({top, DT_DIR});
  }
  return entries;
}

int EmulatedOs::mknod(const char* path, mode_t mode, dev_t dev) {
  if (path == nullptr) return failWith(EFAULT);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  ResolvedPath r;
  if (!resolveFresh(path, false, &r)) return -1;
  if (!r.inVfs) {
    if (r.error != 0) return failWith(r.error);
    // Device nodes exist only in the emulated /dev.
    if (S_ISCHR(mode) || S_ISBLK(mode)) return failWith(EPERM);
    return ::mknod(r.hostPath.c_str(), mode, dev);
  }
  if (r.error == 0) return failWith(EEXIST);
  if (r.error != ENOENT || r.parent == nullptr) return failWith(r.error);
  if (!underDev(r)) return failWith(EACCES);
  if (!S_ISCHR(mode) && !S_ISBLK(mode)) return failWith(EPERM);
  const Vfs::Type type = S_ISCHR(mode) ? Vfs::Type::CharDevice : Vfs::Type::BlockDevice;
  // A node made under /dev stays for the next run, as on a real machine:
  // it is kept in the description in the same transaction that makes it.
  const std::vector<std::string> dir = r.parentComponents;
  const std::string name = r.name;
  const mode_t permissions = mode & 07777;
  long rc = machine_->transaction([&]() -> long {
    Vfs& vfs = machine_->vfs();
    Vfs::Node* parent = findVfsDirectory(vfs, dir);
    int err = parent == nullptr ? ENOENT : vfs.makeNode(parent, name, type, dev, permissions);
    if (err != 0) {
      errno = err;
      return -1;
    }
    machine_->recordDevice(vfsPathOf(dir, name), type == Vfs::Type::CharDevice ? "char" : "block",
                           major(dev), minor(dev), permissions);
    return 0;
  });
  if (rc != 0) return -1;
  // Also for the rest of this run, should the description be replaced whole.
  machine_->keepLocalChange([dir, name, type, dev, permissions](Vfs& vfs) {
    Vfs::Node* parent = findVfsDirectory(vfs, dir);
    return parent == nullptr ? ENOENT : vfs.makeNode(parent, name, type, dev, permissions);
  });
  return 0;
}

int EmulatedOs::mkdir(const char* path, mode_t mode) {
  if (path == nullptr) return failWith(EFAULT);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  ResolvedPath r;
  if (!resolveFresh(path, false, &r)) return -1;
  if (!r.inVfs) return r.error ? failWith(r.error) : ::mkdir(r.hostPath.c_str(), mode);
  if (r.error == 0) return failWith(EEXIST);
  if (r.error != ENOENT || r.parent == nullptr) return failWith(r.error);
  if (!underDev(r)) return failWith(EACCES);
  std::vector<std::string> dir = r.parentComponents;
  std::string name = r.name;
  int err = machine_->applyLocalChange([dir, name](Vfs& vfs) {
    Vfs::Node* parent = findVfsDirectory(vfs, dir);
    return parent == nullptr ? ENOENT : vfs.makeNode(parent, name, Vfs::Type::Directory);
  });
  return err == 0 ? 0 : failWith(err);
}

int EmulatedOs::unlink(const char* path) {
  if (path == nullptr) return failWith(EFAULT);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  ResolvedPath r;
  if (!resolveFresh(path, false, &r)) return -1;
  if (!r.inVfs) return r.error ? failWith(r.error) : ::unlink(r.hostPath.c_str());
  if (r.error != 0) return failWith(r.error);
  if (r.node->type == Vfs::Type::Directory) return failWith(EISDIR);
  if (!underDev(r)) return failWith(EACCES);
  std::vector<std::string> dir = r.parentComponents;
  std::string name = r.name;
  if (r.node->type == Vfs::Type::CharDevice || r.node->type == Vfs::Type::BlockDevice) {
    // A device node removed stays removed for the next run.
    long rc = machine_->transaction([&]() -> long {
      Vfs& vfs = machine_->vfs();
      Vfs::Node* parent = findVfsDirectory(vfs, dir);
      int err = parent == nullptr ? ENOENT : vfs.removeNode(parent, name);
      if (err != 0) {
        errno = err;
        return -1;
      }
      machine_->recordDevice(vfsPathOf(dir, name), "removed");
      return 0;
    });
    return rc == 0 ? 0 : -1;
  }
  int err = machine_->applyLocalChange([dir, name](Vfs& vfs) {
    Vfs::Node* parent = findVfsDirectory(vfs, dir);
    return parent == nullptr ? ENOENT : vfs.removeNode(parent, name);
  });
  return err == 0 ? 0 : failWith(err);
}

int EmulatedOs::rmdir(const char* path) {
  if (path == nullptr) return failWith(EFAULT);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  ResolvedPath r;
  if (!resolveFresh(path, false, &r)) return -1;
  if (!r.inVfs) return r.error ? failWith(r.error) : ::rmdir(r.hostPath.c_str());
  if (r.error != 0) return failWith(r.error);
  if (r.node->type != Vfs::Type::Directory) return failWith(ENOTDIR);
  if (!underDev(r) || r.parentComponents.empty()) return failWith(EACCES);
  if (!r.node->children.empty()) return failWith(ENOTEMPTY);
  std::vector<std::string> dir = r.parentComponents;
  std::string name = r.name;
  int err = machine_->applyLocalChange([dir, name](Vfs& vfs) {
    Vfs::Node* parent = findVfsDirectory(vfs, dir);
    return parent == nullptr ? ENOENT : vfs.removeNode(parent, name);
  });
  return err == 0 ? 0 : failWith(err);
}

int EmulatedOs::rename(const char* from, const char* to) {
  if (to == nullptr) return failWith(EFAULT);
  if (from == nullptr) return failWith(EFAULT);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  ResolvedPath a;
  if (!resolveFresh(from, false, &a)) return -1;
  ResolvedPath b = impl_->resolver.resolve(machine_->vfs(), to, false);
  if (!a.inVfs && !b.inVfs) {
    if (a.error != 0 || b.error != 0) return failWith(a.error ? a.error : b.error);
    return ::rename(a.hostPath.c_str(), b.hostPath.c_str());
  }
  if (a.error != 0) return failWith(a.error);
  if (a.inVfs != b.inVfs) return failWith(EXDEV);
  if (b.error != 0 && (b.error != ENOENT || b.parent == nullptr)) return failWith(b.error);
  if (!underDev(a) || !underDev(b)) return failWith(EACCES);
  if (b.path.compare(0, a.path.size() + 1, a.path + "/") == 0) return failWith(EINVAL);
  std::vector<std::string> fromDir = a.parentComponents, toDir = b.parentComponents;
  std::string fromName = a.name, toName = b.name;
  int err = machine_->applyLocalChange([=](Vfs& vfs) {
    Vfs::Node* f = findVfsDirectory(vfs, fromDir);
    Vfs::Node* t = findVfsDirectory(vfs, toDir);
    return f == nullptr || t == nullptr ? ENOENT : vfs.moveNode(f, fromName, t, toName);
  });
  return err == 0 ? 0 : failWith(err);
}

}  // namespace emulator
