// The controller tree of velkor's back end: discovery of both controller
// kinds and the replay of a saved configuration onto the live controllers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "velkor/model/System.h"
#include "velkor/support/Ret.h"

class Adapter;
class Kestlib;
struct LibraryDiscoveryState;
class ReplayLog;
class VelkAdapter;
struct _tagFSA_ADAPTER_ENUM_INFO;

// How far a configuration replay goes on after a failed step.
enum EnumForceOption : int32_t {
  FORCE_NONE = 0,
  FORCE_ALL = 1,
  FORCE_LOGICALSIZE = 2,
};

// The operating system's log directory, "/var/log/".
const char* getOSLogFilePath();

// True when the controller (a second-line controller with online firmware
// activation enabled) reports that an activation is being initiated.
bool isOFAInitiating(Adapter* adapter);

class VelkSystem : public System {
 public:
  VelkSystem();
  ~VelkSystem() override;
  VelkSystem(const VelkSystem&) = delete;
  VelkSystem& operator=(const VelkSystem&) = delete;

  // A handle that expires when this tree is deleted, for holders that must
  // not outlive it.
  std::weak_ptr<VelkSystem* const> handle() const { return self_; }

  void setKestlibObject(Kestlib* library) { kestlibObject_ = library; }
  Kestlib* getKestlibOject() const { return kestlibObject_; }
  // Where the controllers' child builds report their progress markers (the
  // storage library's observers).
  void setProgressSink(std::function<void(int value, int code)> sink) { progress_ = std::move(sink); }
  // What the second line's discovery takes from the storage library: its
  // application name, whether storage volumes are discovered ("nodiskinfo"
  // switches it off), and the library's current system (the one before
  // this, still alive while this one is built), asked for at build time.
  void setLibraryContext(std::string appName, bool discoverStorageVolumes,
                         std::function<VelkSystem*()> previousSystem);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "VelkSystem"; }

  // Builds every controller: the second line's first, in slot order, then
  // the first family's adapters in enumeration order, numbered after them.
  // An adapter of a skipped model takes no number. With type 5 the
  // controllers' children are built too.
  void buildChildren(Kestlib* library, Ret& ret, EnumGetSystemConfigType type) override;
  // Builds only the controller numbered index, numbered as the full build
  // numbers it.
  void buildChildrenForSingleAdapter(Kestlib* library, unsigned long index, Ret& ret,
                                     EnumGetSystemConfigType type) override;
  // Controllers of both lines, skipped models included; -300 when the
  // first family's enumeration failed (the count is still returned).
  int getControllerCount(Kestlib* library, Ret& ret, bool performDiscoverArrayControllers) override;
  void descendantAdded(RaidObject* descendant) override;

  // The controller added at position, or null past the end.
  VelkAdapter* getVelkAdapter(uint64_t position) const;

  // Whether first-family adapters are opened without their event thread
  // (the storage library's setting).
  void setFsaEventThreadDisabled(bool disabled) { fsaEventThreadDisabled_ = disabled; }

  // The enumeration callbacks: the first counts the adapters found (the
  // context is a uint64_t), the second appends a copy of each record to the
  // std::vector<_tagFSA_ADAPTER_ENUM_INFO> the context points to. Both
  // return 1.
  static int fsaCountAdapterCallback(int status, _tagFSA_ADAPTER_ENUM_INFO* record, void* context);
  static int fsaEnumAdapterCallback(int status, _tagFSA_ADAPTER_ENUM_INFO* record, void* context);

  // The second line's discovery. initpRoot registers the library's modules,
  // takes the process-wide root and hands it the controller mask;
  // doDiscoverArrayControllersOp performs the root's controller discovery
  // and appends the controller devices found to this system's list;
  // getVantleControllerCount counts them (discovering again when asked);
  // vantleArrayBuild builds one controller object per device (or the one
  // numbered index), re-enumerating each first.
  void initpRoot();
  Ret doDiscoverArrayControllersOp();
  uint64_t getVantleControllerCount(Ret& ret, bool performDiscoverArrayControllers);
  Ret vantleArrayBuild(unsigned long& vantleAdapterCount, bool forSingleAdapter, unsigned long index,
                       EnumGetSystemConfigType type);

  // Applies the saved tree to the live one, writing every step to the replay
  // log. 0 applied, -200 applied with a restart needed, -9 some steps failed
  // under a force option, -3 the log cannot be opened, -1 the trees do not
  // fit or the change is not supported.
  virtual Ret compareConfig(Kestlib* library, System& saved, System& live, const char* logFile,
                            EnumForceOption force, bool slotIDFlag);

  // Initialises the device-management library's modules and makes the
  // back end's operations available on the device types that offer them.
  // Registrations hold for the process; a second call adds nothing.
  static void RegisterOperations();
  struct OperationPair {
    const char* type;
    const char* operation;
  };
  // The registered pairs, in registration order.
  static const OperationPair* registeredOperations(size_t* count);

  // The local time as the 24-character asctime text padded with blanks to 32
  // characters (32 blanks when the time is unknown); buffer holds 33 bytes.
  static char* getTime(char* buffer);

 private:
  // The first family's part of both builds; single names the one controller
  // number to build, or is null for all.
  void buildFsaAdapters(Ret& ret, EnumGetSystemConfigType type, uint64_t libraryCount,
                        const unsigned long* single);
  // Both builds: the second line's controllers (all, or the one numbered
  // single), then the first family's.
  void buildBothLines(Ret& ret, EnumGetSystemConfigType type, const unsigned long* single);
  void notify(int value, int code) const {
    if (progress_) progress_(value, code);
  }
  // Builds one adapter's controller numbered number; false when the build
  // must end (the object could not be made). built is set when it was added.
  bool buildFsaAdapter(const _tagFSA_ADAPTER_ENUM_INFO& record, uint64_t number, uint64_t libraryCount,
                       EnumGetSystemConfigType type, Ret& ret, bool& built);

  Kestlib* kestlibObject_ = nullptr;
  std::function<void(int value, int code)> progress_;
  std::vector<VelkAdapter*> velkAdapters_;
  bool fsaEventThreadDisabled_ = false;
  std::string appName_;
  bool discoverStorageVolumes_ = true;
  std::function<VelkSystem*()> previousSystem_;
  std::unique_ptr<LibraryDiscoveryState> library_;
  std::shared_ptr<VelkSystem* const> self_;
};
