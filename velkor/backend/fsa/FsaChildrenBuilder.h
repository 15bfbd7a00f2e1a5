// The build of everything below one first-family controller, step by step:
// channels, enclosures, physical devices, spares, logical drives, the links
// between drives and enclosure slots, the SAS topology, preserved-cache
// drives and a few settings. Everything is read through the controller's
// open handle; nothing is changed on the controller.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "velkor/backend/VelkOtherDevices.h"
#include "velkor/fsa/adapter/FsaGeneralInfo.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/support/Ret.h"

class Channel;
class FsaAdapterLine;
class FsaChildSource;
class VelkAdapter;
class VelkBasicLogicalDrive;
class VelkSES2EnclosureDevice;

// An SES-2 enclosure processor found by the enclosure management, and the
// enclosure device it was matched to (null until then).
struct FsaSes2EnumInfo {
  uint64_t bus = 0;
  uint64_t target = 0;
  uint64_t lun = 0;
  uint32_t index = 0;
  VelkSES2EnclosureDevice* pEnclosure = nullptr;
};

// The room of the spare lists' array: the controller's most global spares,
// or the interface's own most (64) when the controller reports none.
uint32_t spareArrayRoom(const VelkAdapter& adapter);

class FsaChildrenBuilder {
 public:
  FsaChildrenBuilder(VelkAdapter& adapter, FsaAdapterLine& line, Ret& ret, FsaChildSource& source);
  ~FsaChildrenBuilder();
  FsaChildrenBuilder(const FsaChildrenBuilder&) = delete;
  FsaChildrenBuilder& operator=(const FsaChildrenBuilder&) = delete;

  void run();

 private:
  // Each step answers false when the build ends there.
  bool readControllerState();
  void buildChannels();
  bool findEnclosures();
  bool buildPhysicalDevices();
  void mapEnclosureKeys();
  void readGlobalSpares();
  bool readContainers();
  bool buildLogicalDrives();
  void readDedicatedSpares();
  void mapSafteSlots();
  void mapSesEnclosureIds();
  void mapSesElements();
  void readPreservedCache();
  void readSettings();

  bool createLogicalDrive(size_t position);
  bool createMigration(size_t position);
  Channel* channelFor(uint32_t bus);

  void apiError(const char* call, int status, int line);
  void busy(const char* text, int line);
  void resourceError(const char* text, int line);
  void notify(int value, int code);

  VelkAdapter& adapter_;
  FsaAdapterLine& line_;
  Ret& ret_;
  FsaChildSource& src_;
  FSA_GENERAL_INFO2 info_{};
  std::vector<Channel*> channels_;
  std::vector<std::unique_ptr<FsaEnclosureInfo>> safte_;
  std::vector<std::unique_ptr<FsaSes2EnumInfo>> ses_;
  std::map<std::string, uint32_t> enclosureKeys_;
  std::vector<VelkBasicLogicalDrive*> newDrives_;
  uint64_t devicesRead_ = 0;
};
