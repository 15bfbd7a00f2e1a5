// The root processor of the object-path verbs and the base of every
// sub-processor: finds the sub-processor by command id, runs it, and prints
// one result document per command and controller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tolmar/cli/CommandProcessor.h"
#include "tolmar/cli/DriveSelection.h"
#include "tolmar/infra/Json.h"

namespace tolmar {

class Controller;
class CpController;
class CmdObject;
class PhysicalDevice;
class VirtualDisk;
class KeyValueListRef;
struct DriveSelection;
template <typename T>
class ArrayList;

// Objects every processor of the process writes its result into.
struct SharedResponse {
  json::Array detailedStatus;
  json::Array responseArray;
  json::Object responseData;
  std::string statusMessage;
  std::string operationTitle;
};
SharedResponse& sharedResponse();

// Per-command output state, reset by MWCliRootCp::process.
struct CommandOutputState {
  uint8_t currentCtrlNum = 0;
  bool noController = false;
  Controller* currentController = nullptr;
  CpController* currentCpController = nullptr;
  bool outputPrinted = false;
  int32_t cmdStatus = 0;
  bool showDetailedStatus = false;
};
CommandOutputState& commandOutputState();

class MWCliRootCp : public CommandProcessor {
 public:
  explicit MWCliRootCp(uint16_t kindCode = 0);

  static std::unique_ptr<CommandProcessor> create(uint16_t kindCode);
  static std::vector<uint16_t> getCpidList();

  int32_t process(CpController* controller, CmdObject* command) override;

  // Prints the document of this command once; returns status.
  int32_t handleOuput(int32_t status, const std::string& description);
  void setStatus(int32_t code, const std::string& message);
  uint8_t getCurrentCtrlNum() const { return commandOutputState().currentCtrlNum; }
  void buildCmdResponse(const json::Object& status, const json::Object& data);
  void finishOutput();
  static void closeOutputFile(const json::Object& document);
  void crtDtldStatusForPdOp(const std::string& drive, const std::string& errorMessage,
                            int32_t errorCode);
  void crtDtldStatusForLdOp(uint8_t number, const std::string& operation, int32_t errorCode,
                            const std::string& errorMessage, json::Object& row, bool vd, bool epd);
  // The firmware's text for a status; "-" outside 1 to 254; *out unchanged
  // when no table entry has the code.
  static void getFWErrorMsg(int32_t code, std::string* out);
  static std::string getfwerrordescription(int32_t code);
  static std::string getLegend();
  virtual int32_t printError(uint8_t code, uint8_t ctrlNum, const char* message);
  // Resolves the drives of the command's object path on a RAID controller
  // (the drives stay the model's); missing drives of error-counter commands
  // are handed back in missing. 0, or -1 when the outcome was reported.
  int32_t extractDriveList(CpController* controller, CmdObject* command,
                           ArrayList<PhysicalDevice*>* drives, std::vector<DriveEntry>* missing);
  // The same on an HBA controller: the device ids of the drives.
  int32_t slExtractDriveList(CpController* controller, CmdObject* command,
                             ArrayList<unsigned short>* deviceIds);
  // Reports what a resolution did not find; returns its status.
  int32_t applySelection(const DriveSelection& selection);

  // Membership of drives, virtual drives and drive groups in the objects the
  // command names.
  bool GivenPdsValid(const KeyValueListRef& options);
  static bool isVdInUsrList(VirtualDisk* vd, const KeyValueListRef& options);
  static bool isDgInGivenDgList(int32_t dg, const KeyValueListRef& options);
  bool isVdInGivenDgList(VirtualDisk* vd, const KeyValueListRef& options);
  bool isPdInGivenDgList(PhysicalDevice* pd, const KeyValueListRef& options);
  // 0 when the command may go on; -1 when its outcome was printed.
  int32_t validateVDorEPDList(CpController* controller, const KeyValueListRef& options,
                              const std::string& operation, bool* isVd, bool* isAll);
  // 0 when the virtual drive is of the kind asked for; else -1, with a
  // detailed row unless all were asked for.
  int32_t validateIsVDorEPD(VirtualDisk* vd, bool isVd, const std::string& operation, bool isAll,
                            uint8_t number, bool epdLabel);
  int32_t validateKind(bool vdIsJbod, bool isVd, const std::string& operation, bool isAll,
                       uint8_t number, bool epdLabel);
  int32_t BuildJsonResponse(int32_t code, const std::string& message, json::Object& status,
                            json::Object& document);
  int32_t BuildnPrntJsonResponse(int32_t code, const std::string& message, json::Object& status,
                                 json::Object& document);

 protected:
  SharedResponse& shared() { return sharedResponse(); }
  uint16_t kindCode_;
};

// The operating-system text of every reply header; "Unknown" when the
// system cannot tell.
std::string operatingSystemText();

}  // namespace tolmar
