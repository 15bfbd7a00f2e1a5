// The parsed command: verb, command id, object type, output format, page
// length and the options. Copies made per controller share the options.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tolmar/cli/KeyValue.h"
#include "tolmar/cli/ParsedObject.h"
#include "tolmar/infra/LinkedList.h"

namespace tolmar {

using KeyValueList = LinkedList<KeyValue*>;

class CmdObject : public ParsedObject {
 public:
  static constexpr int32_t kFormatJson = 1;
  static constexpr int32_t kFormatText = 2;

  CmdObject();
  // The per-controller copy: same verb, command id, object type, format and
  // options (the same KeyValue objects, in the same order); page length 0.
  CmdObject(const CmdObject& source, uint8_t ctrlNum);
  ~CmdObject() override;
  CmdObject(const CmdObject&) = delete;
  CmdObject& operator=(const CmdObject&) = delete;

  std::unique_ptr<ParsedObject> create() const override;

  // Setters of the grammar's rule actions.
  void setVerb(uint16_t verb) { tokenId_ = verb; }
  void setObjectType(int32_t type) { objectType_ = type; }
  void setCommandId(uint16_t id) { commandId_ = id; }
  void setOutputFormat(int32_t format) { outputFormat_ = format; }
  void setPageSize(int32_t size) { pageSize_ = size; }
  void setNewSyntax(int flag) { newSyntax_ = flag != 0 ? 1 : 0; }

  // Appends an option; the command (and its copies) keep the KeyValue alive.
  KeyValue* addOption(uint16_t key, std::string value);
  // Appends an option that was made elsewhere; the command takes ownership.
  KeyValue* addOption(std::unique_ptr<KeyValue> option);

  int32_t getObjectType() const { return objectType_; }
  uint16_t getSubTokenId() const { return commandId_; }
  uint16_t getCommandId() const { return commandId_; }
  int32_t getOutputFormat() const { return outputFormat_; }
  int32_t getPageSize() const { return pageSize_; }
  bool isNewSyntax() const { return newSyntax_ != 0; }
  KeyValueList* getKeyValueList() const { return options_.get(); }

 private:
  using OptionStore = std::vector<std::unique_ptr<KeyValue>>;

  int32_t objectType_ = 0;
  uint16_t commandId_ = 0;
  std::unique_ptr<KeyValueList> options_;
  int32_t outputFormat_ = kFormatText;
  int32_t pageSize_ = 0;
  // Owner of the KeyValue objects, shared by every copy of the command.
  std::shared_ptr<OptionStore> store_;
};

// Read access to a command's options. Positions and counts are plain ints;
// the list is walked from the front each time.
class KeyValueListRef {
 public:
  explicit KeyValueListRef(const KeyValueList* list) : list_(list) {}

  int getCount() const;
  int size() const { return getCount(); }
  int countOfKey(uint16_t key) const;
  // The n-th (from 0) option with that key, or null.
  KeyValue* getByKey(uint16_t key, int n = 0) const;
  KeyValue* getByKeyWithIndex(uint16_t key, int n, int* index) const;
  // The option at position i, or null when i is out of range.
  KeyValue* getAt(int i) const;
  KeyValue* at(int i) const { return getAt(i); }

 private:
  const KeyValueList* list_;
};

}  // namespace tolmar
