// The base of every command processor.
#pragma once

#include <cstdint>

namespace tolmar {

class CpController;
class CmdObject;

class CommandProcessor {
 public:
  virtual ~CommandProcessor() = default;
  // Carries the command out on the controller; returns its status.
  virtual int32_t process(CpController* controller, CmdObject* command) = 0;
  virtual bool isComplete() { return true; }
};

}  // namespace tolmar
