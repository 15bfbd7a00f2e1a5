// Controller events as the storage library hands them to callers, and the
// caller's container for a batch of them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "velkor/support/Addr.h"
#include "velkor/support/DynamicBuffer.h"
#include "velkor/support/XmlAttributeList.h"

class StorEvent {
 public:
  StorEvent() = default;
  // A member-by-member copy; the attribute list refers to the same texts.
  StorEvent(const StorEvent& other);
  StorEvent& operator=(const StorEvent& other);

  // "<event", eventNumber, every attribute of the list as a string, "/>\n".
  template <class WriterT>
  void StorEventToXML(WriterT& writer) const {
    writer.writeRawString("<event");
    writer.writeUInt("eventNumber", eventNumber);
    for (size_t i = 0; i < attributes.GetCount(); ++i) {
      writer.writeString(attributes.GetName(i), attributes.GetValue(i));
    }
    writer.writeRawString("/>\n");
  }

  int32_t eventCode = 0;
  const char* eventType = "";
  int32_t eventGroupCode = 0;
  const char* eventGroupType = "";
  uint64_t date = 0;
  Addr addr;
  int32_t detailCode = 0x7FFFFFFF;
  const char* detailType = "";
  int32_t subTypeCode = 0;
  uint32_t eventNumber = 0;
  XmlAttributeList_C attributes{0, 8};
};

class StorEventCollection {
 public:
  StorEventCollection(size_t initialCount, size_t step, uint64_t textSize);

  // Grows the event array to room for wanted records (in whole steps).
  void AllocTo(size_t wanted);
  // Inserts a copy at position (appends for a negative position or one at or
  // beyond the count); false when the array cannot grow.
  bool Insert(long position, const StorEvent& event);

  size_t getCount() const { return events_.size(); }
  size_t getCapacity() const { return capacity_; }
  const StorEvent& at(size_t index) const { return events_.at(index); }
  StorEvent& at(size_t index) { return events_.at(index); }
  DynamicBuffer& textBuffer() { return text_; }

 private:
  size_t capacity_ = 0;
  size_t step_ = 1;
  std::vector<StorEvent> events_;
  DynamicBuffer text_;
};
