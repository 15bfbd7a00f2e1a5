// The controller tree of velkor's back end: discovery of both controller
// kinds and the replay of a saved configuration onto the live controllers.
#pragma once

#include <cstdint>
#include <memory>

#include "velkor/model/System.h"
#include "velkor/support/Ret.h"

class Adapter;
class Kestlib;
class ReplayLog;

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
  VelkSystem(const VelkSystem&) = delete;
  VelkSystem& operator=(const VelkSystem&) = delete;

  // A handle that expires when this tree is deleted, for holders that must
  // not outlive it.
  std::weak_ptr<VelkSystem* const> handle() const { return self_; }

  void setKestlibObject(Kestlib* library) { kestlibObject_ = library; }
  Kestlib* getKestlibOject() const { return kestlibObject_; }

  // The controller back ends are not part of this build yet: discovery finds
  // no controller and the count is 0.
  void buildChildren(Kestlib* library, Ret& ret, EnumGetSystemConfigType type) override;
  int getControllerCount(Kestlib* library, Ret& ret, bool performDiscoverArrayControllers) override;

  // Applies the saved tree to the live one, writing every step to the replay
  // log. 0 applied, -200 applied with a restart needed, -9 some steps failed
  // under a force option, -3 the log cannot be opened, -1 the trees do not
  // fit or the change is not supported.
  virtual Ret compareConfig(Kestlib* library, System& saved, System& live, const char* logFile,
                            EnumForceOption force, bool slotIDFlag);

  // The local time as the 24-character asctime text padded with blanks to 32
  // characters (32 blanks when the time is unknown); buffer holds 33 bytes.
  static char* getTime(char* buffer);

 private:
  Kestlib* kestlibObject_ = nullptr;
  std::shared_ptr<VelkSystem* const> self_;
};
