// The storage library: the one object through which commands reach the
// controllers. This part holds its process-wide set-up and tear-down and its
// debug-log settings; discovery, export and replay are added on top of it.
#pragma once

#include "velkor/support/Enums.h"

class osThreadLocker;

// The process-wide recursive mutex of the storage library (none before
// Kestlib::Init and after Kestlib::Finish). Defined with the debug facility.
extern osThreadLocker* pKestlibGlobalThreadLocker;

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

  // The name printed in every debug line; the text is not copied and must
  // outlive its use. A null name is ignored.
  static void setKestlibAppName(const char* name);
  // Switches the library's debug logs off for the rest of the process.
  virtual void disableDebugLogs();

  EnumKestlibType getKestlibType() const { return kestlibType_; }

 private:
  EnumKestlibType kestlibType_;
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
