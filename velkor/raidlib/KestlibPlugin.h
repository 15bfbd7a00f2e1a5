// The addressed operations of the storage library. Every operation finds
// one object of the current tree by its address, checks its class, calls
// the object's operation and hands back the object's result unchanged:
//   no tree: -2; no object with the address: -12; an object of another
//   class: -2; an exception: -13; the observers hear markers 29 and 30
//   around the call.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/model/RaidObject.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/raidlib/Kestlib.h"
#include "velkor/support/Addr.h"
#include "velkor/support/Ret.h"

// Where a controller configuration comes from (passed through unread).
enum EnumConfigurationSource : int32_t;
// 0 starts identification, anything else stops it.
enum EnumIdentifyOption : int32_t;

class KestlibPlugin : public Kestlib {
 public:
  explicit KestlibPlugin(EnumKestlibType type);
  ~KestlibPlugin() override;

  // Discovers every controller with all its objects into a new current
  // tree whose children are handed to the proxy tree instead (built with
  // the given library).
  Ret getSystemConfigWithProxy(System* proxy, Kestlib* library);

  // Addressed operations whose model operations the tree offers so far.
  // A logical drive's name.
  Ret setLogicalDriveName(const Addr& addr, const char* name);
  // The I_T nexus loss time of a physical device, or of every physical
  // device of a controller (the last failing device's record, if any).
  Ret setITNexusLossTime(const Addr& addr, unsigned short time);

  // Operations that choose or adapt the object's operation.
  Ret getAlarmState(const Addr& addr, EnumAlarmState& state);
  Ret setAlarmState(const Addr& addr, EnumAlarmState state);
  Ret setControllerConfiguration(const Addr& addr, EnumConfigurationSource source,
                                 const Buffer& configuration);
  Ret pauseResumeIO(const Addr& addr, unsigned long value);
  Ret syncRescan(const Addr& addr);
  Ret asyncRescan(const Addr& addr);
  Ret setVerifyWriteSetting(const Addr& addr, unsigned int setting);
  Ret setBackplaneDiscoveryProtocol(const Addr& addr, const char* protocol);
  Ret getTasks(const Addr& addr, ProgressCollection& tasks);
  Ret setTaskPriority(const Addr& addr, unsigned long task, EnumPriorityLevel level);
  Ret isQuickstowHasDirtyData(const Addr& addr);
  // Task types: 1 clear/initialize, 4 build/verify with fix, 5 verify,
  // 13 secure erase, 18 ATA secure erase. A type the object has no task for
  // is refused as not supported.
  Ret startTask(const Addr& addr, EnumTaskType type, EnumErasePattern pattern, char* patternText,
                bool flag);
  Ret synchronizeLogicalDrive(const Addr& addr, bool synchronize);
  // Sets (true) or clears (false) a hard drive's ATA password; the text is
  // never stored or logged.
  Ret configureATAPassword(const Addr& addr, const char* password, bool set);
  Ret encryptionDisableOnUnit(const Addr& addr);

  // Identification: option 0 starts it (the duration is not passed to a
  // channel), any other option stops it.
  Ret identifyDevice(const Addr& addr, EnumIdentifyOption option, unsigned int duration);
  // The caller's first flag is not used: the controller always gets false.
  Ret upgradeControllerFirmware(const Addr& addr, const char* image, bool first, bool second,
                                bool third, bool fourth, EnumOFACommand ofa, int delay);
  Ret seepromUpdate(const Addr& addr, char* image, bool flag);
  Ret getVantleUARTLog(const Addr& addr, int control, int value);
  Ret getControllerInternalLogData(const Addr& addr, unsigned int index, unsigned char* data,
                                   unsigned long size, std::string& text);
  Ret deleteMultipleLogicalDrives(const Addr& addr, std::vector<unsigned int>& drives,
                                  EnumDeleteAllLDForceOption force, bool flag);
  Ret increaseLogicalDriveSize(const Addr& addr, const std::vector<ChunkSpec>& chunks,
                               EnumPriorityLevel level);
  Ret createSnapshot(const Addr& addr, const Addr& target, bool flag);
  // A logical drive gets both settings; a controller only the request to
  // disable (preferred setting 1) for all its drives.
  Ret setPreferredQuickstowWriteCache(const Addr& addr,
                                      EnumQuickstowWriteCachePreferredSetting preferred,
                                      EnumQuickstowWriteCachePolicySetting policy);

  // Operations over several kinds of unit, or with one adapted argument.
  Ret setEncryptionRekey(const Addr& addr);
  Ret setVolatileKeys(const Addr& addr, bool enable);
  Ret encryptionEncodeData(const Addr& addr, bool preserve);
  Ret requeryPhysicalDevice(const Addr& addr);
  Ret createAssignedHotSpare(const Addr& addr, const AddrCollection& targets, EnumSpareType type);
  Ret setPhysicalDriveCache(const Addr& addr, EnumHardDriveCacheMode mode);
  // Erase pattern 1, no pattern text, flag true.
  Ret startHardDriveTask(const Addr& addr, EnumHardDriveTask task);

  // The four control bytes of an enclosure or of one of its elements.
  Ret setSesControlBytes(const Addr& addr, unsigned char b0, unsigned char b1, unsigned char b2,
                         unsigned char b3);
  // The events from a number on, into the caller's list.
  Ret getEvents(const Addr& addr, unsigned long first, std::vector<GenericRecord>& events);
  Ret getEvents(const Addr& addr, StorEventCollection& events);

  // Operations that hand texts and logs to the caller. Buffers a caller
  // receives are its own (freeBuffer); a buffer it passes in must be null or
  // one this library handed out.
  // The controller log into the caller's buffer: *length is the buffer's
  // capacity on entry and the log's length on return (never more than the
  // capacity). On failure the caller's buffer pointer is left as it was.
  Ret getControllerLog(const Addr& addr, EnumLogTypeRequest type, char** buffer,
                       unsigned long* length, bool localTime);
  // The controller log as XML and CSV in buffers made for the caller; a part
  // whose pointers are null is not wanted. The two slots must differ.
  Ret getControllerLog(const Addr& addr, EnumLogTypeRequest type, char** xml,
                       unsigned long* xmlLength, char** csv, unsigned long* csvLength,
                       bool localTime);
  // The events from a number on, as XML text made for the caller.
  Ret getEvents(const Addr& addr, unsigned long first, char** xml);
  // The tasks of the object at the address, as XML text made for the caller
  // (also on failure: then without records).
  Ret getTasks(const Addr& addr, char** xml);

  // Drive and enclosure firmware, pass-through, enclosure configuration
  // mode, controller statistics and hardware diagnostics.
  // A SAS drive's microcode, sent to buffer id 255.
  Ret upgradeSASDriveMicrocode(const Addr& addr, const char* image, unsigned long chunkSize,
                               unsigned char mode);
  Ret upgradeSES2EnclosureFirmware(const Addr& addr, const char* image,
                                   EnumSES2EnclosureUpgradeType type, unsigned long chunkSize,
                                   unsigned char mode);
  Ret scsiPassThruCommand(const Addr& addr, SCSICommand& command);
  Ret sataPassThruCommand(const Addr& addr, SATACommand& command);
  Ret setConfigurationMode(const Addr& addr, unsigned int mode);
  // Only a controller of the back end answers statistics.
  Ret getControllerStats(const Addr& addr, char* stats);
  Ret runDiagnosticTest(const Addr& addr, EnumHardwareType hardware,
                        EnumHardwareDiagSubTask subTask,
                        void (*progress)(HARDWARE_DIAG_STATUS_STRUCT*));

  // Operations that pass their arguments straight to the object's operation.
#include "velkor/raidlib/AddressedOperations.inc"

  // Code-path markers sent to the time-out observers around an operation.
  static constexpr int kMarkerStart = 29;
  static constexpr int kMarkerEnd = 30;

 protected:
  // The frame of every addressed operation. call(object, k) runs the model
  // operation for the k-th accepted class that the object is an instance of
  // and returns its result.
  template <typename Call>
  Ret addressed(const Addr& addr, const char* trace, std::initializer_list<const char*> classes,
                Call&& call);

  // Shared steps of the frame (the parts that are not templated).
  bool enterFrame(Ret& ret);
  RaidObject* findObject(const Addr& addr, Ret& ret);
  void wrongClass(Ret& ret);
  void exceptionCaught(Ret& ret);
  void badParameter(Ret& ret, const char* reason);
};

// Traces the scope of one operation (kept out of the header's includes).
class FrameTrace {
 public:
  FrameTrace(int type, const char* text);
  ~FrameTrace();
  FrameTrace(const FrameTrace&) = delete;
  FrameTrace& operator=(const FrameTrace&) = delete;

 private:
  void* tracer_;
};

template <typename Call>
Ret KestlibPlugin::addressed(const Addr& addr, const char* trace,
                             std::initializer_list<const char*> classes, Call&& call) {
  FrameTrace scope(getKestlibType(), trace);
  Ret ret(0);
  try {
    if (!enterFrame(ret)) return ret;
    RaidObject* object = findObject(addr, ret);
    if (object == nullptr) return ret;
    size_t k = 0;
    for (const char* name : classes) {
      if (object->isInstanceOf(name)) break;
      ++k;
    }
    if (k == classes.size()) {
      wrongClass(ret);
      return ret;
    }
    ret = call(object, k);
    Notify(0, static_cast<EnumCodeCovered>(kMarkerEnd));
  } catch (...) {
    exceptionCaught(ret);
  }
  return ret;
}
