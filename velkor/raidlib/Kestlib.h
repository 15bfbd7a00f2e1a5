// The storage library: the one object through which commands reach the
// controllers. It owns the current controller tree (replaced by every
// discovery), counts the controllers, switches the debug logs and keeps the
// time-out observers that it notifies around every operation. The back end
// (VelkLib) supplies newSystem; the addressed operations are KestlibPlugin's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "velkor/support/Enums.h"
#include "velkor/support/Ret.h"

class osThreadLocker;
class Addr;
class Adapter;
class RaidObject;
class System;
class TimeOutObserver;
enum EnumGetSystemConfigType : int32_t;
enum EnumForceOption : int32_t;

// The process-wide recursive mutex of the storage library (none before
// Kestlib::Init and after Kestlib::Finish). Defined with the debug facility.
extern osThreadLocker* pKestlibGlobalThreadLocker;

// Discovery depths the front end asks for.
inline constexpr int kConfigControllersOnly = 1;
inline constexpr int kConfigEverything = 5;

class Kestlib {
 public:
  // Creates the global mutex and sets up the debug object of this program's
  // library type; run once per process through KestlibInit.
  static void Init();
  // Undoes Init: cleans up type 9, destroys every debug object and the mutex.
  static void Finish();

  explicit Kestlib(EnumKestlibType type = KESTLIB_TYPE_VELK);
  virtual ~Kestlib();
  Kestlib(const Kestlib&) = delete;
  Kestlib& operator=(const Kestlib&) = delete;

  // A new, empty tree of the back end (null if none could be made). The
  // caller owns it.
  virtual System* newSystem() = 0;
  // Discovers the controllers into a new tree that replaces the current one.
  virtual Ret getSystemConfig(EnumGetSystemConfigType type);
  // The same, for one controller only.
  virtual Ret getSystemConfigForSingleAdapter(unsigned long index, EnumGetSystemConfigType type);
  // Switches the library's debug logs off for the rest of the process.
  virtual Ret disableDebugLogs();
  virtual Ret enableDebugLogs(const char* path, unsigned level);
  // The name printed in every debug line; the text is not copied and must
  // outlive its use. A null name is ignored.
  static void setKestlibAppName(const char* name);
  static const char* getKestlibAppName();
  virtual void disableStorageVolumeDiscovery() { discoverStorageVolume_ = false; }
  virtual bool canDiscoverStorageVolumeInfo() const { return discoverStorageVolume_; }
  virtual const char* getLogFilePath() const { return logFilePath_.c_str(); }

  // Configuration export. Each fills *out with a new text buffer that the
  // caller owns (freeBuffer or array delete); the buffer the slot held, which
  // must be null or one this library handed out, is released. On failure the
  // slot is left as it was.
  // A fresh full discovery, written as configuration XML.
  Ret getSystemConfig(char** out);
  // The current tree as it is.
  Ret getXmlConfig(char** out);
  // The current tree, discovering first when there is none or it is empty.
  Ret getCachedSystemConfig(char** out);
  // JSON of the whole system (fresh discovery) or of the object at addr.
  Ret getConfigJson(const Addr& addr, char** out, bool whole);
  // The saved-configuration subset, after a fresh discovery.
  Ret getUserConfig(char** out);
  Ret getUserConfigJson(char** out);

  // Applies a saved configuration (its XML text of the given length) to the
  // controllers of a fresh discovery, reporting every step in the replay log
  // named by logFile. The parsed tree becomes the parsed system, the
  // discovered one the current system.
  Ret playConfig(char** text, long length, EnumForceOption force, char* logFile, bool slotIDFlag);
  // The tree of the last replayed configuration, or null.
  System* getParsedSystem() const { return parsed_.get(); }

  // The number of controllers of both kinds.
  Ret getControllerCount(unsigned long& count, bool performDiscoverArrayControllers);
  // The controllers of the current tree (null / 0 without a tree).
  Adapter* getAdapter(size_t index) const;
  size_t getNumAdapters() const;
  // The root of the current tree, or null before the first discovery.
  System* getCurrentSystem() const { return current_.get(); }
  // Makes the tree the current one (taking ownership).
  void setCurrentSystem(System* system);

  // The local time: the 24-character asctime text padded with blanks to 27
  // characters; buffer holds at least 28 bytes.
  static char* getTime(char* buffer);
  // Releases a text buffer that this library handed out.
  Ret freeBuffer(void* buffer);

  void Attach(TimeOutObserver* observer);
  void Detach(TimeOutObserver* observer);
  void Notify(int value, EnumCodeCovered code);
  TimeOutObserver* getTimeOutObserverByIndex(int index) const;

  void setLogFilePath();
  // Whether an online firmware activation is being initiated on that
  // controller (asked of the controller).
  bool getOFAInitiatingStatus(Adapter* adapter);
  EnumKestlibType getKestlibType() const { return kestlibType_; }

  // Adapters of the first family are opened without their asynchronous
  // event thread when this is set.
  bool eventThreadDisabled = false;

 protected:
  // Deletes a tree with everything below it.
  struct SystemDeleter {
    void operator()(System* system) const;
  };
  using SystemPtr = std::unique_ptr<System, SystemDeleter>;

 private:
  // Discovers everything into a new current tree; false (with ret set) when
  // no tree could be made.
  bool discoverAll(Ret& ret);
  enum class Form { kXml, kXmlSaved, kJson, kJsonSaved };
  // Writes the object with the writer of the form and hands the text out.
  bool hand(const RaidObject* object, Form form, char** out, bool configLog);

  EnumKestlibType kestlibType_;
  SystemPtr current_;
  SystemPtr parsed_;
  std::vector<TimeOutObserver*> observers_;
  bool discoverStorageVolume_ = true;
  std::string logFilePath_;
};

// Runs Kestlib::Init on the construction of the first instance and
// Kestlib::Finish on the destruction of that same instance.
class KestlibInit {
 public:
  KestlibInit();
  ~KestlibInit();
  KestlibInit(const KestlibInit&) = delete;
  KestlibInit& operator=(const KestlibInit&) = delete;

 private:
  bool ranInit_ = false;
};
