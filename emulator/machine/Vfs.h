// The in-memory tree that stands for /proc, /sys and /dev on an emulated
// machine. Families fill it from the machine description; the emulated Os
// resolves paths in it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace emulator {

class NodeHandler;

// Content of a generated file, computed each time the file is opened.
using FileGenerator = std::function<std::string()>;
// Receives what a program writes to a file (one call per write()).
// Returns 0, or an errno value that write() reports.
using FileWriter = std::function<int(const std::string& data)>;

class Vfs {
 public:
  enum class Type { Directory, File, Symlink, CharDevice, BlockDevice };

  struct Node {
    Type type = Type::Directory;
    ino_t inode = 0;
    std::map<std::string, std::unique_ptr<Node>> children;  // directories
    std::string content;                                    // static files
    FileGenerator generator;                                // generated files
    FileWriter writer;                                      // writable files
    std::string target;                                     // symlinks
    dev_t rdev = 0;                                         // device nodes
    mode_t permissions = 0600;                              // device nodes
  };

  Vfs();
  ~Vfs();
  Vfs(const Vfs&) = delete;
  Vfs& operator=(const Vfs&) = delete;

  // All add* calls take absolute paths under /proc, /sys or /dev, create the
  // missing parent directories and replace an existing entry of that name.
  // They throw std::invalid_argument on a path outside those trees or one
  // that runs through an existing non-directory.
  void addDirectory(const std::string& path);
  void addFile(const std::string& path, std::string content);
  void addGeneratedFile(const std::string& path, FileGenerator generator,
                        FileWriter writer = nullptr);
  void addSymlink(const std::string& path, std::string target);
  // A character device node (S_IFCHR, st_rdev = makedev(major, minor)). The
  // handler answers the node's ioctls; it is owned by the family and must
  // live as long as this tree. Nodes made later by mknod with the same
  // numbers reach the same handler.
  void addCharDevice(const std::string& path, unsigned major, unsigned minor, NodeHandler* handler);
  // Binds a handler to device numbers without making a node (for nodes the
  // programs create themselves with mknod).
  void bindCharDevice(unsigned major, unsigned minor, NodeHandler* handler);
  // A block device node (S_IFBLK), such as a disk that takes SCSI commands
  // through its ioctls; the handler may be null (opening it then fails with
  // ENXIO). Block and character numbers are separate.
  void addBlockDevice(const std::string& path, unsigned major, unsigned minor,
                      NodeHandler* handler);
  void bindBlockDevice(unsigned major, unsigned minor, NodeHandler* handler);
  // A device node of type CharDevice or BlockDevice with the given numbers
  // and permission bits, answered by whatever handler its numbers are bound
  // to (replaces an existing entry, like the add* calls).
  void addDeviceNode(const std::string& path, Type type, dev_t rdev, mode_t permissions);
  // Removes the entry at path if there is one (not a non-empty directory);
  // creates nothing.
  void removeEntry(const std::string& path);
  // Lines of /proc/devices.
  void registerCharMajor(unsigned major, const std::string& name);
  void registerBlockMajor(unsigned major, const std::string& name);

  // The text of /proc/devices: the registered majors, sorted, as Linux prints them.
  std::string procDevices() const;
  // The handler of a device node's numbers (type CharDevice or BlockDevice).
  NodeHandler* handlerFor(Type type, dev_t rdev) const;

  // Lookups for the emulated Os. A path is split into components already;
  // these never follow symlinks.
  Node* root() { return root_.get(); }
  Node* child(Node* dir, const std::string& name) const;
  // Creates, removes or moves one entry of an existing directory. Return 0 or
  // an errno value. moveNode does not check that a directory is not moved
  // below itself: the caller does.
  int makeNode(Node* dir, const std::string& name, Type type, dev_t rdev = 0,
               mode_t permissions = 0600);
  int removeNode(Node* dir, const std::string& name);
  int moveNode(Node* fromDir, const std::string& fromName, Node* toDir, const std::string& toName);

 private:
  Node* makeParents(const std::string& path, std::string* leaf);
  Node* place(const std::string& path, Type type);
  ino_t nextInode() { return nextInode_++; }

  std::unique_ptr<Node> root_;
  std::map<dev_t, NodeHandler*> charHandlers_;
  std::map<dev_t, NodeHandler*> blockHandlers_;
  std::vector<std::pair<unsigned, std::string>> charMajors_;
  std::vector<std::pair<unsigned, std::string>> blockMajors_;
  ino_t nextInode_ = 2;
};

}  // namespace emulator
