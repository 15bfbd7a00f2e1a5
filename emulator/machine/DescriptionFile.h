// The description file of a machine directory on the host: loading it with
// clear errors, noticing when another process replaced it, saving it
// atomically, and the directory's lock.
#pragma once

#include <sys/stat.h>

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace emulator {

class DescriptionFile {
 public:
  // Throws std::runtime_error when directory is not an existing directory.
  explicit DescriptionFile(const std::string& directory);
  ~DescriptionFile();
  DescriptionFile(const DescriptionFile&) = delete;
  DescriptionFile& operator=(const DescriptionFile&) = delete;

  // The machine directory as an absolute host path, and its description file.
  const std::string& directory() const { return directory_; }
  const std::string& descriptionPath() const { return path_; }

  // Reads and parses the file, and remembers which file it was. Throws
  // std::runtime_error with a one-line message naming the path.
  nlohmann::json load();
  // True when the file on disk is no longer the one last loaded or saved.
  bool changedOnDisk() const;
  // Forgets the file last loaded, so that changedOnDisk() is true until the
  // next load (after a load whose content could not be used).
  void forget();
  // Writes the description to a temporary file, flushes it and renames it
  // over the description. False with errno set on failure (the old file stays).
  bool save(const nlohmann::json& description);

  // Holds the exclusive lock of <directory>/.lock while it lives.
  class Lock {
   public:
    explicit Lock(int fd) : fd_(fd) {}
    ~Lock();
    Lock(Lock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    Lock& operator=(Lock&&) = delete;
    bool held() const { return fd_ >= 0; }

   private:
    int fd_;
  };
  // Waits for the lock; a Lock that is not held (errno set) on failure.
  Lock lock();

 private:
  void remember(int fd);

  std::string directory_;
  std::string path_;
  int heldFd_ = -1;  // keeps the loaded file's inode from being reused
  struct stat held_ {};
  int lockFd_ = -1;
};

}  // namespace emulator
