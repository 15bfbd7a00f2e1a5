#include "emulator/machine/EmulatedOs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "emulator/machine/Clock.h"
#include "emulator/machine/EmulatedOsImpl.h"
#include "emulator/machine/Family.h"
#include "emulator/machine/Faults.h"
#include "emulator/machine/Machine.h"
#include "emulator/machine/Vfs.h"

namespace emulator {

namespace {

// The directories every machine has under root/.
constexpr const char* kRootDirectories[] = {"var/log", "var/lock",  "run", "tmp",
                                            "etc",     "usr/share", "opt"};

bool knownTimeZone(const std::string& zone) {
  if (zone.empty() || zone.size() > 200) return false;
  // A POSIX rule such as "CET-1CEST,M3.5.0,M10.5.0/3" carries an offset.
  for (char c : zone) {
    if (c >= '0' && c <= '9') return zone.find("..") == std::string::npos;
  }
  if (zone == "UTC" || zone == "GMT") return true;
  if (zone[0] == '/' || zone.find("..") != std::string::npos) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file("/usr/share/zoneinfo/" + zone, ec);
}

std::string machineTimeZone(const nlohmann::json& d) {
  auto clock = d.find("clock");
  if (clock == d.end() || !clock->is_object()) return "UTC";
  auto zone = clock->find("timezone");
  if (zone == clock->end()) return "UTC";
  if (!zone->is_string() || !knownTimeZone(zone->get<std::string>())) {
    throw std::runtime_error(
        "\"clock\".\"timezone\" must name a time zone such as "
        "\"Europe/Berlin\" or a POSIX rule");
  }
  return zone->get<std::string>();
}

std::string vfsTop(const std::string& path) {
  size_t end = path.find('/', 1);
  return path.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

}  // namespace

void statVfsNode(const Vfs::Node& node, const std::string& path, time_t now, struct stat* st) {
  *st = {};
  const std::string top = vfsTop(path);
  st->st_dev = top == "proc" ? makedev(0, 22) : top == "sys" ? makedev(0, 21) : makedev(0, 5);
  st->st_ino = node.inode;
  st->st_nlink = 1;
  st->st_blksize = 4096;
  st->st_atim.tv_sec = st->st_mtim.tv_sec = st->st_ctim.tv_sec = now;
  switch (node.type) {
    case Vfs::Type::Directory:
      st->st_mode = S_IFDIR | (top == "proc" ? 0555 : 0755);
      st->st_nlink = 2;
      for (const auto& child : node.children) {
        if (child.second->type == Vfs::Type::Directory) ++st->st_nlink;
      }
      break;
    case Vfs::Type::File:
      st->st_mode = S_IFREG | (node.writer ? 0644 : 0444);
      st->st_size = top == "sys" ? 4096 : 0;
      break;
    case Vfs::Type::Symlink:
      st->st_mode = S_IFLNK | 0777;
      st->st_size = static_cast<off_t>(node.target.size());
      break;
    case Vfs::Type::CharDevice:
    case Vfs::Type::BlockDevice:
      st->st_mode = (node.type == Vfs::Type::CharDevice ? S_IFCHR : S_IFBLK) | node.permissions;
      st->st_rdev = node.rdev;
      break;
  }
}

EmulatedOs::EmulatedOs(const std::string& directory, const FamilyList& families)
    : machine_(std::make_unique<Machine>(directory, families)),
      impl_(std::make_unique<Impl>(machine_->directory())) {
  std::string zone;
  try {
    zone = machineTimeZone(machine_->description());
  } catch (const std::exception& e) {
    throw std::runtime_error(machine_->directory() + "/machine.json: " + e.what());
  }
  for (const char* sub : kRootDirectories) {
    std::error_code ec;
    std::filesystem::create_directories(impl_->resolver.hostRoot() + "/" + sub, ec);
    if (ec) {
      throw std::runtime_error(impl_->resolver.hostRoot() + "/" + sub + ": " + ec.message());
    }
  }
  if (const char* tz = std::getenv("TZ"); tz != nullptr) impl_->savedTz = tz;
  ::setenv("TZ", zone.c_str(), 1);
  ::tzset();
}

EmulatedOs::~EmulatedOs() {
  if (impl_->savedTz) {
    ::setenv("TZ", impl_->savedTz->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

int EmulatedOs::open(const char* path, int flags, mode_t mode) {
  if (path == nullptr) return failWith(EFAULT);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  ResolvedPath r;
  if (!resolveFresh(path, (flags & O_NOFOLLOW) == 0, &r)) return -1;
  if (!r.inVfs) {
    if (r.error != 0) return failWith(r.error);
    return ::open(r.hostPath.c_str(), flags, mode);
  }
  if (r.error != 0) {
    if (r.error == ENOENT && r.parent != nullptr && (flags & O_CREAT) != 0) return failWith(EACCES);
    return failWith(r.error);
  }
  const Vfs::Node& node = *r.node;
  if ((flags & O_CREAT) != 0 && (flags & O_EXCL) != 0) return failWith(EEXIST);
  if (node.type == Vfs::Type::Symlink) return failWith(ELOOP);  // O_NOFOLLOW
  if ((flags & O_DIRECTORY) != 0 && node.type != Vfs::Type::Directory) return failWith(ENOTDIR);
  OpenFile file;
  file.flags = flags;
  file.path = r.path;
  file.opened = path;
  statVfsNode(node, r.path, machine_->now(), &file.st);
  switch (node.type) {
    case Vfs::Type::Directory:
      if (file.writable()) return failWith(EISDIR);
      file.kind = OpenFile::Kind::Directory;
      break;
    case Vfs::Type::File:
      if (file.writable() && !node.writer) return failWith(EACCES);
      file.kind = OpenFile::Kind::File;
      if (file.readable()) {
        try {
          file.data = node.generator ? node.generator() : node.content;
        } catch (const std::exception&) {
          return failWith(EIO);
        }
      }
      break;
    case Vfs::Type::CharDevice:
    case Vfs::Type::BlockDevice: {
      if (auto err = machine_->faults().takeNodeFault({r.path, std::string(path)}, "open"))
        return failWith(*err);
      if (machine_->vfs().handlerFor(node.type, node.rdev) == nullptr) return failWith(ENXIO);
      file.kind = OpenFile::Kind::Device;
      file.rdev = node.rdev;
      file.block = node.type == Vfs::Type::BlockDevice;
      break;
    }
    case Vfs::Type::Symlink:
      return failWith(ELOOP);
  }
  return impl_->allocate(std::move(file));
}

int EmulatedOs::openat(int dirfd, const char* path, int flags, mode_t mode) {
  if (path == nullptr) return failWith(EFAULT);
  if (dirfd == AT_FDCWD || path[0] == '/') return open(path, flags, mode);
  std::string joined;
  {
    std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
    if (dirfd < kFirstEmulatedFd) return ::openat(dirfd, path, flags, mode);
    OpenFile* dir = impl_->find(dirfd);
    if (dir == nullptr) return failWith(EBADF);
    if (dir->kind != OpenFile::Kind::Directory) return failWith(ENOTDIR);
    joined = dir->path + "/" + path;
  }
  return open(joined.c_str(), flags, mode);
}

int EmulatedOs::close(int fd) {
  if (fd < kFirstEmulatedFd) return ::close(fd);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  if (impl_->files.erase(fd) == 0) return failWith(EBADF);
  return 0;
}

ssize_t EmulatedOs::read(int fd, void* buf, size_t count) {
  if (fd < kFirstEmulatedFd) return ::read(fd, buf, count);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  OpenFile* f = impl_->find(fd);
  if (f == nullptr || !f->readable()) return failWith(EBADF);
  if (f->kind == OpenFile::Kind::Directory) return failWith(EISDIR);
  if (f->kind == OpenFile::Kind::Device) {
    const dev_t rdev = f->rdev;
    const Vfs::Type type = f->block ? Vfs::Type::BlockDevice : Vfs::Type::CharDevice;
    return machine_->transaction([&]() -> long {
      NodeHandler* h = machine_->vfs().handlerFor(type, rdev);
      if (h == nullptr) return failWith(ENODEV);
      return h->read(*machine_, buf, count);
    });
  }
  ssize_t n = pread(fd, buf, count, f->offset);
  if (n > 0) f->offset += n;
  return n;
}

ssize_t EmulatedOs::pread(int fd, void* buf, size_t count, off_t offset) {
  if (fd < kFirstEmulatedFd) return ::pread(fd, buf, count, offset);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  OpenFile* f = impl_->find(fd);
  if (f == nullptr || !f->readable()) return failWith(EBADF);
  if (f->kind == OpenFile::Kind::Directory) return failWith(EISDIR);
  if (f->kind == OpenFile::Kind::Device) return failWith(ESPIPE);
  if (offset < 0) return failWith(EINVAL);
  if (static_cast<size_t>(offset) >= f->data.size()) return 0;
  size_t n = std::min(count, f->data.size() - static_cast<size_t>(offset));
  std::memcpy(buf, f->data.data() + offset, n);
  return static_cast<ssize_t>(n);
}

ssize_t EmulatedOs::write(int fd, const void* buf, size_t count) {
  if (fd < kFirstEmulatedFd) return ::write(fd, buf, count);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  OpenFile* f = impl_->find(fd);
  if (f == nullptr || !f->writable()) return failWith(EBADF);
  if (f->kind == OpenFile::Kind::Device) {
    const dev_t rdev = f->rdev;
    const Vfs::Type type = f->block ? Vfs::Type::BlockDevice : Vfs::Type::CharDevice;
    return machine_->transaction([&]() -> long {
      NodeHandler* h = machine_->vfs().handlerFor(type, rdev);
      if (h == nullptr) return failWith(ENODEV);
      return h->write(*machine_, buf, count);
    });
  }
  return pwrite(fd, buf, count, 0);
}

ssize_t EmulatedOs::pwrite(int fd, const void* buf, size_t count, off_t offset) {
  if (fd < kFirstEmulatedFd) return ::pwrite(fd, buf, count, offset);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  OpenFile* f = impl_->find(fd);
  if (f == nullptr || !f->writable()) return failWith(EBADF);
  if (f->kind == OpenFile::Kind::Device) return failWith(ESPIPE);
  if (f->kind != OpenFile::Kind::File) return failWith(EISDIR);
  if (offset < 0) return failWith(EINVAL);
  const std::string path = f->path;
  std::string data(static_cast<const char*>(buf), count);
  return machine_->transaction([&]() -> long {
    ResolvedPath r = impl_->resolver.resolve(machine_->vfs(), path, true);
    if (!r.inVfs || r.node == nullptr) return failWith(ENODEV);
    if (r.node->type != Vfs::Type::File || !r.node->writer) return failWith(EACCES);
    int err = r.node->writer(data);
    if (err != 0) return failWith(err);
    return static_cast<long>(count);
  });
}

off_t EmulatedOs::lseek(int fd, off_t offset, int whence) {
  if (fd < kFirstEmulatedFd) return ::lseek(fd, offset, whence);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  OpenFile* f = impl_->find(fd);
  if (f == nullptr) return failWith(EBADF);
  if (f->kind == OpenFile::Kind::Device) return failWith(ESPIPE);
  off_t base = 0;
  switch (whence) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = f->offset;
      break;
    case SEEK_END:
      base = static_cast<off_t>(f->data.size());
      break;
    default:
      return failWith(EINVAL);
  }
  if (offset < 0 && base + offset < 0) return failWith(EINVAL);
  f->offset = base + offset;
  return f->offset;
}

int EmulatedOs::fsync(int fd) {
  if (fd < kFirstEmulatedFd) return ::fsync(fd);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  return impl_->find(fd) == nullptr ? failWith(EBADF) : 0;
}

int EmulatedOs::ftruncate(int fd, off_t length) {
  if (fd < kFirstEmulatedFd) return ::ftruncate(fd, length);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  return impl_->find(fd) == nullptr ? failWith(EBADF) : failWith(EINVAL);
}

int EmulatedOs::ioctl(int fd, unsigned long request, void* arg) {
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  OpenFile* f = fd >= kFirstEmulatedFd ? impl_->find(fd) : nullptr;
  if (f == nullptr) {
    // Real descriptors are files under the machine's root (or the terminal):
    // none of them answers an ioctl here.
    if (fd >= kFirstEmulatedFd || ::fcntl(fd, F_GETFD) < 0) return failWith(EBADF);
    return failWith(ENOTTY);
  }
  if (f->kind != OpenFile::Kind::Device) return failWith(ENOTTY);
  if (auto err = machine_->faults().takeNodeFault({f->path, f->opened}, "ioctl"))
    return failWith(*err);
  const dev_t rdev = f->rdev;
  const Vfs::Type type = f->block ? Vfs::Type::BlockDevice : Vfs::Type::CharDevice;
  return static_cast<int>(machine_->transaction([&]() -> long {
    NodeHandler* h = machine_->vfs().handlerFor(type, rdev);
    if (h == nullptr) return failWith(ENODEV);
    return h->ioctl(*machine_, request, arg);
  }));
}

int EmulatedOs::fcntl(int fd, int cmd, struct flock* lock) {
  if (fd < kFirstEmulatedFd) return ::fcntl(fd, cmd, lock);
  std::lock_guard<std::recursive_mutex> guard(machine_->mutex());
  if (impl_->find(fd) == nullptr) return failWith(EBADF);
  if (lock == nullptr) return failWith(EFAULT);
  switch (cmd) {
    case F_GETLK:
      lock->l_type = F_UNLCK;
      return 0;
    case F_SETLK:
    case F_SETLKW:
      return 0;
    default:
      return failWith(EINVAL);
  }
}

int EmulatedOs::flock(int fd, int operation) {
  if (fd < kFirstEmulatedFd) return ::flock(fd, operation);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  return impl_->find(fd) == nullptr ? failWith(EBADF) : 0;
}

int EmulatedOs::fstat(int fd, struct stat* st) {
  if (fd < kFirstEmulatedFd) return ::fstat(fd, st);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  OpenFile* f = impl_->find(fd);
  if (f == nullptr) return failWith(EBADF);
  *st = f->st;
  return 0;
}

}  // namespace emulator
