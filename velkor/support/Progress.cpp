#include "velkor/support/Progress.h"

#include <cstdio>

namespace {

void appendUnsigned(std::string& out, const char* name, uint64_t value) {
  char line[96];
  snprintf(line, sizeof line, " %s=\"%u\"", name, static_cast<unsigned>(value));
  out += line;
}

void appendSigned(std::string& out, const char* name, int64_t value) {
  char line[96];
  snprintf(line, sizeof line, " %s=\"%d\"", name, static_cast<int>(value));
  out += line;
}

// The set ids of an address, as the configuration writers put them.
void appendAddrIds(std::string& out, const Addr& a) {
  const auto put = [&](const char* name, uint64_t id) {
    if (id != kUnsetId) appendUnsigned(out, name, id);
  };
  put("controllerID", a.controllerID);
  put("arrayID", a.arrayID);
  put("logicalDriveID", a.logicalDriveID);
  put("channelID", a.channelID);
  put("deviceID", a.deviceID);
  if (a.chunkID != kUnsetChunkId) out += " chunkID=\"" + std::to_string(a.chunkID) + "\"";
  put("itemID", a.itemID);
  put("phyID", a.phyID);
}

}  // namespace

Progress::Progress(EnumTaskType taskType, uint64_t logicalDriveID, EnumTaskState state,
                   uint64_t percentDone)
    : type(taskType), logicalDrive(logicalDriveID), status(state), percent(percentDone) {}

Progress::Progress(EnumTaskType taskType, Addr addr, EnumTaskState state, uint64_t percentDone)
    : type(taskType), deviceAddr(addr), status(state), percent(percentDone) {
  deviceAddr = addr;  // the by-value copy has already dropped the chunk id
}

Progress::Progress(const Progress& o) : deviceAddr(o.deviceAddr) { *this = o; }

Progress& Progress::operator=(const Progress& o) {
  type = o.type;
  logicalDrive = o.logicalDrive;
  deviceAddr = o.deviceAddr;  // operator= keeps all eight ids
  status = o.status;
  percent = o.percent;
  explanation = o.explanation;
  priority = o.priority;
  taskID = o.taskID;
  detailedStatus = o.detailedStatus;
  return *this;
}

bool Progress::operator==(const Progress& o) const {
  return type == o.type && logicalDrive == o.logicalDrive && deviceAddr.IsEqual(o.deviceAddr) &&
         status == o.status && percent == o.percent && explanation == o.explanation &&
         priority == o.priority && taskID == o.taskID && detailedStatus == o.detailedStatus;
}

void Progress::setDeviceAddr(const Addr& addr) {
  deviceAddr = addr;
  logicalDrive = addr.logicalDriveID;
}

std::string Progress::toXML() const {
  std::string out = "<Progress ";
  appendUnsigned(out, "type", static_cast<uint32_t>(type));
  if (logicalDrive == kUnsetId) {
    appendAddrIds(out, deviceAddr);
  } else {
    appendUnsigned(out, "logicalDrive", logicalDrive);
  }
  appendUnsigned(out, "status", static_cast<uint32_t>(status));
  appendUnsigned(out, "percent", percent);
  appendUnsigned(out, "furtherInformation", explanation);
  appendSigned(out, "priority", priority);
  appendSigned(out, "taskID", static_cast<int64_t>(taskID));
  appendUnsigned(out, "detailedStatus", detailedStatus);
  out += " />";
  return out;
}

std::string ProgressCollection::toXML() const {
  std::string out = "<ProgressCollection> ";
  for (const Progress& p : records_) out += p.toXML();
  out += " </ProgressCollection>";
  return out;
}
