// Progress of one background task on one object, and the records of a controller.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/support/Addr.h"
#include "velkor/support/Enums.h"

class Progress {
 public:
  Progress() = default;
  Progress(EnumTaskType taskType, uint64_t logicalDriveID, EnumTaskState state,
           uint64_t percentDone);
  // The address arrives by value, so its chunk id is unset.
  Progress(EnumTaskType taskType, Addr addr, EnumTaskState state, uint64_t percentDone);
  Progress(const Progress& other);
  Progress& operator=(const Progress& other);

  bool operator==(const Progress& other) const;
  bool operator!=(const Progress& other) const { return !(*this == other); }

  EnumTaskType getType() const { return type; }
  void setType(EnumTaskType v) { type = v; }
  uint64_t getLogicalDrive() const { return logicalDrive; }
  void setLogicalDrive(uint64_t v) { logicalDrive = v; }
  EnumTaskState getStatus() const { return status; }
  void setStatus(EnumTaskState v) { status = v; }
  uint64_t getPercent() const { return percent; }
  void setPercent(uint64_t v) { percent = v; }
  uint64_t getTaskID() const { return taskID; }
  void setTaskID(uint64_t v) { taskID = v; }
  EnumPriorityLevel getPriority() const { return priority; }
  void setPriority(EnumPriorityLevel v) { priority = v; }
  uint64_t getExplanation() const { return explanation; }
  void setExplanation(uint64_t v) { explanation = v; }
  uint64_t getDetailedStatus() const { return detailedStatus; }
  void setDetailedStatus(uint64_t v) { detailedStatus = v; }
  Addr& getDeviceAddr() { return deviceAddr; }
  const Addr& getDeviceAddr() const { return deviceAddr; }
  // Copies the address and takes its logical-drive id.
  void setDeviceAddr(const Addr& addr);

  // The record as one XML element.
  std::string toXML() const;

  EnumTaskType type = static_cast<EnumTaskType>(0);
  uint64_t logicalDrive = kUnsetId;
  Addr deviceAddr;
  EnumTaskState status = static_cast<EnumTaskState>(0);
  uint64_t percent = 0;
  uint64_t explanation = kUnsetId;
  EnumPriorityLevel priority = PRIORITY_HIGH;
  uint64_t taskID = kUnsetId;
  uint64_t detailedStatus = kUnsetId;
};

class ProgressCollection {
 public:
  void add(const Progress& p) { records_.push_back(p); }
  size_t getProgressCount() const { return records_.size(); }
  std::vector<Progress> getCollection() const { return records_; }
  bool operator==(const ProgressCollection& other) const { return records_ == other.records_; }
  bool operator!=(const ProgressCollection& other) const { return !(*this == other); }

  // Hands each record's element to the writer's addTag, in order.
  template <class WriterT>
  void writeTo(WriterT& writer) const {
    for (const Progress& p : records_) writer.addTag(p.toXML().c_str());
  }
  std::string toXML() const;

 private:
  std::vector<Progress> records_;
};
