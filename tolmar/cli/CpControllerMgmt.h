// Controller selection: finds the controllers each parsed command is meant
// for, numbers them as the user sees them, makes one controller object per
// controller and runs it, and reports what went wrong.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tolmar/cli/CpController.h"
#include "tolmar/cli/ParsedObject.h"

namespace tolmar {

class Controller;
class ControllerId;

class CpControllerMgmt {
 public:
  static CpControllerMgmt& getInstance();
  CpControllerMgmt();

  // Runs every parsed object; returns the run's status.
  int32_t run(std::vector<std::unique_ptr<ParsedObject>> parsed);

  std::unique_ptr<CpController> getCpController(std::unique_ptr<ParsedObject> parsed);
  std::vector<std::unique_ptr<CpController>> getAllCpControllers(const ParsedObject& parsed);
  void discoverControllerIds();
  Controller* findController(uint8_t number) const;
  static void printStatus(int32_t status, const std::string& message, uint8_t ctrlNum);

 private:
  // Probes a controller and says whether it is accepted; *stop is set when
  // the HBA library for it is missing.
  bool accept(Controller* controller, bool single, bool* stop);
  void closeRun();
  // The closing steps of a run; returns its status.
  int32_t finish(int32_t status);

  std::vector<ControllerId*> ids_;
  bool discovered_ = false;
  std::vector<Controller*> controllers_;
  bool haveControllers_ = false;
  // Controller objects whose processors are not complete yet.
  std::vector<std::unique_ptr<CpController>> kept_;
};

}  // namespace tolmar
