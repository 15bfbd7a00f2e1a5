#include "velkor/tavor/command/undo/CmdManager.h"

#include <cstdio>
#include <ctime>

#include "platform/Os.h"

int32_t CmdManager::m_SequenceNumber = 0;

CmdManager& CommandManager() {
  static CmdManager manager;
  return manager;
}

CmdManager::~CmdManager() { Reset(""); }

const CmdManager::Stack* CmdManager::find(const std::map<std::string, Stack>& map,
                                          const std::string& key) const {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

void CmdManager::AddCommand(std::string key, TavorapiCommand* command, int32_t number) {
  std::unique_ptr<TavorapiCommand> owned(command);
  const time_t now = platform::os().time(nullptr);
  struct tm local = {};
  char text[32] = {};
  if (platform::os().localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local);
  owned->m_TimeStamp = text;
  owned->m_Number = number;
  undo_[key].push_back(std::move(owned));
  auto it = redo_.find(key);
  if (it != redo_.end()) it->second.clear();
}

bool CmdManager::Undo(std::string key) {
  auto it = undo_.find(key);
  if (it == undo_.end() || it->second.empty()) return false;
  std::unique_ptr<TavorapiCommand> command = std::move(it->second.back());
  it->second.pop_back();
  const bool result = command->Undo();
  redo_[key].push_back(std::move(command));
  return result;
}

bool CmdManager::Redo(std::string key) {
  auto it = redo_.find(key);
  if (it == redo_.end() || it->second.empty()) return false;
  // A redo that failed changed nothing to undo: the command stays where it
  // was, so that a later undo never reverses a step that did not happen.
  if (!it->second.back()->Redo()) return false;
  std::unique_ptr<TavorapiCommand> command = std::move(it->second.back());
  it->second.pop_back();
  undo_[key].push_back(std::move(command));
  return true;
}

int32_t CmdManager::GetUndoSize(std::string key) const {
  const Stack* s = find(undo_, key);
  return s == nullptr ? 0 : static_cast<int32_t>(s->size());
}

int32_t CmdManager::GetRedoSize(std::string key) const {
  const Stack* s = find(redo_, key);
  return s == nullptr ? 0 : static_cast<int32_t>(s->size());
}

std::string CmdManager::GetUndoComment(std::string key) const {
  const Stack* s = find(undo_, key);
  return s == nullptr || s->empty() ? "" : s->back()->ToString();
}

Common::vector<std::string> CmdManager::lines(const Stack* stack) {
  Common::vector<std::string> out;
  if (stack == nullptr) return out;
  for (auto it = stack->rbegin(); it != stack->rend(); ++it) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>((*it)->m_Number));
    out.push_back("<b>" + std::string(number) + ":</b> \t" + (*it)->m_TimeStamp + "\t<b>" +
                  (*it)->ToString() + "</b>");
  }
  return out;
}

Common::vector<std::string> CmdManager::GetUndoListComments(std::string key) const {
  return lines(find(undo_, key));
}

Common::vector<std::string> CmdManager::GetRedoListComments(std::string key) const {
  return lines(find(redo_, key));
}

void CmdManager::Reset(std::string key) {
  for (auto* map : {&redo_, &undo_}) {
    auto it = map->find(key);
    if (it != map->end() && !it->second.empty()) it->second.pop_back();
  }
}
