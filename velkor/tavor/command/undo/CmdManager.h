// Undo and redo of configuration commands, per device key: a stack of
// commands that can be undone and a stack of those that can be redone.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "velkor/tavor/common/Vector.h"

class TavorapiCommand {
 public:
  virtual ~TavorapiCommand() = default;
  virtual bool Undo() = 0;
  virtual bool Redo() = 0;
  virtual std::string ToString() const = 0;

  int32_t m_Number = 0;
  std::string m_TimeStamp;
};

class CmdManager {
 public:
  CmdManager() = default;
  ~CmdManager();
  CmdManager(const CmdManager&) = delete;
  CmdManager& operator=(const CmdManager&) = delete;

  // Takes the command; the key's redo stack is emptied.
  void AddCommand(std::string key, TavorapiCommand* command, int32_t number);
  bool Undo(std::string key);
  bool Redo(std::string key);
  int32_t GetUndoSize(std::string key) const;
  int32_t GetRedoSize(std::string key) const;
  std::string GetUndoComment(std::string key) const;
  Common::vector<std::string> GetUndoListComments(std::string key) const;
  Common::vector<std::string> GetRedoListComments(std::string key) const;
  // Discards the newest command of each of the key's stacks.
  void Reset(std::string key);
  void printStackDebug(std::string) const {}
  std::string ToString() const { return ""; }

  static int32_t m_SequenceNumber;

 private:
  using Stack = std::vector<std::unique_ptr<TavorapiCommand>>;  // newest last
  static Common::vector<std::string> lines(const Stack* stack);
  const Stack* find(const std::map<std::string, Stack>& map, const std::string& key) const;

  std::map<std::string, Stack> undo_;
  std::map<std::string, Stack> redo_;
};

// The process's one manager.
CmdManager& CommandManager();
