#include "velkor/support/StorEvent.h"

#include <new>

StorEvent::StorEvent(const StorEvent& other) : addr(other.addr) { *this = other; }

StorEvent& StorEvent::operator=(const StorEvent& other) {
  if (this == &other) return *this;
  eventCode = other.eventCode;
  eventType = other.eventType;
  eventGroupCode = other.eventGroupCode;
  eventGroupType = other.eventGroupType;
  date = other.date;
  addr = other.addr;
  detailCode = other.detailCode;
  detailType = other.detailType;
  subTypeCode = other.subTypeCode;
  eventNumber = other.eventNumber;
  attributes.Clear();
  for (size_t i = 0; i < other.attributes.GetCount(); ++i) {
    attributes.Append(other.attributes.GetName(i), other.attributes.GetValue(i));
  }
  return *this;
}

StorEventCollection::StorEventCollection(size_t initialCount, size_t step, uint64_t textSize)
    : step_(step == 0 ? 1 : step), text_(textSize) {
  AllocTo(initialCount);
}

void StorEventCollection::AllocTo(size_t wanted) {
  size_t target = wanted > events_.size() ? wanted : events_.size();
  target = (target + step_ - 1) / step_ * step_;
  if (target == capacity_) return;
  try {
    events_.reserve(target);
  } catch (const std::bad_alloc&) {
    throw DynamicBufferException{DynamicBufferException::kAllocationFailed};
  }
  capacity_ = target;
}

bool StorEventCollection::Insert(long position, const StorEvent& event) {
  if (events_.size() + 1 > capacity_) AllocTo(capacity_ + step_);
  if (events_.size() + 1 > capacity_) return false;
  if (position < 0 || static_cast<size_t>(position) >= events_.size()) {
    events_.push_back(event);
  } else {
    events_.insert(events_.begin() + position, event);
  }
  return true;
}
