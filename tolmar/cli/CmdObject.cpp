#include "tolmar/cli/CmdObject.h"

namespace tolmar {

CmdObject::CmdObject()
    : ParsedObject(kNoVerb, kNoController),
      options_(std::make_unique<KeyValueList>()),
      store_(std::make_shared<OptionStore>()) {}

CmdObject::CmdObject(const CmdObject& source, uint8_t ctrlNum)
    : ParsedObject(source.tokenId_, ctrlNum),
      objectType_(source.objectType_),
      commandId_(source.commandId_),
      options_(std::make_unique<KeyValueList>(*source.options_)),
      outputFormat_(source.outputFormat_),
      pageSize_(0),
      store_(source.store_) {
  newSyntax_ = source.newSyntax_;
}

CmdObject::~CmdObject() = default;

std::unique_ptr<ParsedObject> CmdObject::create() const { return std::make_unique<CmdObject>(); }

KeyValue* CmdObject::addOption(uint16_t key, std::string value) {
  return addOption(std::make_unique<KeyValue>(key, std::move(value)));
}

KeyValue* CmdObject::addOption(std::unique_ptr<KeyValue> option) {
  KeyValue* raw = option.get();
  store_->push_back(std::move(option));
  options_->pushBack(raw);
  return raw;
}

int KeyValueListRef::getCount() const {
  return list_ == nullptr ? 0 : static_cast<int>(list_->getCount());
}

int KeyValueListRef::countOfKey(uint16_t key) const {
  int n = 0;
  if (list_ == nullptr) return 0;
  for (auto it = list_->begin(); !it.isEnd(); ++it) {
    if (*it != nullptr && (*it)->getKey() == key) ++n;
  }
  return n;
}

KeyValue* KeyValueListRef::getByKey(uint16_t key, int n) const {
  int index = 0;
  return getByKeyWithIndex(key, n, &index);
}

KeyValue* KeyValueListRef::getByKeyWithIndex(uint16_t key, int n, int* index) const {
  if (list_ == nullptr || n < 0) return nullptr;
  int position = 0;
  int seen = 0;
  for (auto it = list_->begin(); !it.isEnd(); ++it, ++position) {
    KeyValue* option = *it;
    if (option == nullptr || option->getKey() != key) continue;
    if (seen++ == n) {
      if (index != nullptr) *index = position;
      return option;
    }
  }
  return nullptr;
}

KeyValue* KeyValueListRef::getAt(int i) const {
  if (list_ == nullptr || i < 0 || i >= getCount()) return nullptr;
  return list_->at(i);
}

}  // namespace tolmar
