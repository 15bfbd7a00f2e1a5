// One command table per firmware family: rows of (key, name, effect,
// handler). The table is data; the Runner looks rows up, counts, applies
// faults and writes the answer back.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/core/Effect.h"
#include "emulator/core/Key.h"
#include "emulator/core/Reply.h"

namespace emulator::core {

// `Command` is the family's view of one received command (its controller,
// parameters and data); the handler fills the reply.
template <class Command>
struct Row {
  Key key;
  const char* name;  // what the command does, for listings and messages
  Effect effect;
  void (*handler)(Command&, Reply&);
};

template <class Command>
class CommandTable {
 public:
  // Throws std::logic_error on two rows with one key or a row without a
  // handler: a table is checked once, when it is made.
  explicit CommandTable(std::vector<Row<Command>> rows) : rows_(std::move(rows)) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].handler == nullptr || rows_[i].key.depth == 0)
        throw std::logic_error("command table row \"" + std::string(rows_[i].name) +
                               "\" has no key or no handler");
      if (!index_.emplace(rows_[i].key, i).second)
        throw std::logic_error("command table has two rows for " + rows_[i].key.text());
    }
  }

  // The row answering `key`: the row of exactly that key, else the row of
  // the longest prefix of it followed by kAny; nullptr when none answers.
  const Row<Command>* find(const Key& key) const {
    if (auto it = index_.find(key); it != index_.end()) return &rows_[it->second];
    for (std::size_t depth = key.depth; depth-- > 0;) {
      Key wildcard = key;
      wildcard.levels[depth] = kAny;
      for (std::size_t i = depth + 1; i < Key::kMaxLevels; ++i) wildcard.levels[i] = 0;
      wildcard.depth = depth + 1;
      if (auto it = index_.find(wildcard); it != index_.end()) return &rows_[it->second];
    }
    return nullptr;
  }

  const std::vector<Row<Command>>& rows() const { return rows_; }

 private:
  std::vector<Row<Command>> rows_;
  std::map<Key, std::size_t> index_;
};

}  // namespace emulator::core
