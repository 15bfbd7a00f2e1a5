// Reading and writing the first family's typed state.
#include "emulator/fsa/State.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <stdexcept>

#include "emulator/fsa/JsonFields.h"
#include "emulator/machine/Faults.h"

namespace emulator::fsa {

namespace {

using nlohmann::json;

Revision readRevision(const json& j, const std::string& at) {
  Revision r;
  Fields f(j, at);
  f.num("dash", r.dash);
  f.num("type", r.type);
  f.num("minor", r.minor);
  f.num("major", r.major);
  f.num("build", r.build);
  f.done();
  return r;
}
json writeRevision(const Revision& r) {
  return {{"dash", r.dash}, {"type", r.type}, {"minor", r.minor}, {"major", r.major},
          {"build", r.build}};
}
void revision(Fields& f, const std::string& key, Revision& out) {
  if (const json* v = f.find(key)) out = readRevision(*v, f.path(key));
}

std::optional<OptionGroup> readGroup(const json& j, const std::string& at) {
  if (j.is_null()) return std::nullopt;
  OptionGroup g;
  Fields f(j, at);
  f.num("minMembers", g.minMembers);
  f.num("maxMembers", g.maxMembers);
  f.num("minStripe", g.minStripe);
  f.num("maxStripe", g.maxStripe);
  f.num("defaultStripe", g.defaultStripe);
  f.num("sizeUnit", g.sizeUnit);
  f.num("word6", g.word6);
  f.num("word7", g.word7);
  f.num("limit", g.limit);
  f.done();
  return g;
}
json writeGroup(const std::optional<OptionGroup>& g) {
  if (!g) return nullptr;
  return {{"minMembers", g->minMembers}, {"maxMembers", g->maxMembers},
          {"minStripe", g->minStripe},   {"maxStripe", g->maxStripe},
          {"defaultStripe", g->defaultStripe}, {"sizeUnit", g->sizeUnit},
          {"word6", g->word6},           {"word7", g->word7},
          {"limit", g->limit}};
}
template <std::size_t N>
void groups(Fields& f, const std::string& key, std::array<std::optional<OptionGroup>, N>& out) {
  const json* v = f.find(key);
  if (v == nullptr) return;
  if (!v->is_array() || v->size() != N)
    Fields::fail(f.path(key), "expected a list of " + std::to_string(N) + " groups (null: absent)");
  for (std::size_t i = 0; i < N; ++i)
    out[i] = readGroup((*v)[i], f.path(key) + "[" + std::to_string(i) + "]");
}

std::vector<std::uint8_t> hexBytes(const json& v, const std::string& at) {
  if (!v.is_string()) Fields::fail(at, "expected hex bytes such as \"01 ff\"");
  std::vector<std::uint8_t> out;
  std::string digits;
  for (char c : v.get<std::string>()) {
    if (c == ' ') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      Fields::fail(at, "expected hex bytes such as \"01 ff\"");
    digits += c;
  }
  if (digits.size() % 2 != 0) Fields::fail(at, "expected hex bytes such as \"01 ff\"");
  for (std::size_t i = 0; i < digits.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return out;
}
std::string hexText(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::uint8_t b : bytes) {
    if (!s.empty()) s += ' ';
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

template <class T, std::size_t N>
void fixedNumbers(Fields& f, const std::string& key, std::array<T, N>& out) {
  const json* v = f.find(key);
  if (v == nullptr) return;
  if (!v->is_array() || v->size() != N)
    Fields::fail(f.path(key), "expected a list of " + std::to_string(N) + " numbers");
  for (std::size_t i = 0; i < N; ++i)
    out[i] = Fields::number<T>((*v)[i], f.path(key) + "[" + std::to_string(i) + "]");
}

// "raw": {"0x10": "01 02"} offsets within a region of `size` bytes.
std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> readRaw(const json& raw,
                                                                         const std::string& at,
                                                                         std::uint32_t size) {
  if (!raw.is_object()) Fields::fail(at, "expected an object of offsets");
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> out;
  for (auto it = raw.begin(); it != raw.end(); ++it) {
    const std::string p = at + "." + it.key();
    std::uint32_t offset = 0;
    try {
      offset = static_cast<std::uint32_t>(std::stoul(it.key(), nullptr, 0));
    } catch (const std::exception&) {
      Fields::fail(p, "expected an offset such as \"0x40\"");
    }
    std::vector<std::uint8_t> bytes = hexBytes(it.value(), p);
    if (offset >= size || bytes.size() > size - offset)
      Fields::fail(p, "past the " + std::to_string(size) + "-byte record");
    out.emplace_back(offset, std::move(bytes));
  }
  return out;
}

json writeRaw(const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>& raw) {
  json out = json::object();
  for (const auto& [offset, bytes] : raw) {
    char key[16];
    std::snprintf(key, sizeof key, "0x%X", offset);
    out[key] = hexText(bytes);
  }
  return out;
}

std::array<std::uint8_t, 8> eightBytes(Fields& f, const std::string& key,
                                       const std::array<std::uint8_t, 8>& old) {
  const json* v = f.find(key);
  if (v == nullptr) return old;
  std::vector<std::uint8_t> b = hexBytes(*v, f.path(key));
  if (b.size() != 8) Fields::fail(f.path(key), "expected 8 hex bytes");
  std::array<std::uint8_t, 8> out{};
  std::copy(b.begin(), b.end(), out.begin());
  return out;
}

Phy readPhy(const json& j, const std::string& at) {
  Phy p;
  Fields f(j, at);
  p.index = Fields::number<std::uint8_t>(f.require("index"), f.path("index"));
  f.num("deviceType", p.deviceType);
  if (p.deviceType > 15) Fields::fail(f.path("deviceType"), "out of range (0 to 15)");
  f.num("initiatorProtocols", p.initiatorProtocols);
  f.num("targetProtocols", p.targetProtocols);
  p.deviceName = eightBytes(f, "deviceName", p.deviceName);
  p.sasAddress = eightBytes(f, "sasAddress", p.sasAddress);
  f.num("negotiatedRate", p.negotiatedRate);
  f.num("hwMinRate", p.hwMinRate);
  f.num("hwMaxRate", p.hwMaxRate);
  f.num("linkRate", p.linkRate);
  f.num("attachedDeviceType", p.attachedDeviceType);
  if (p.attachedDeviceType > 15) Fields::fail(f.path("attachedDeviceType"), "out of range (0 to 15)");
  f.num("attachedInitiatorProtocols", p.attachedInitiatorProtocols);
  f.num("attachedTargetProtocols", p.attachedTargetProtocols);
  p.attachedDeviceName = eightBytes(f, "attachedDeviceName", p.attachedDeviceName);
  p.attachedSasAddress = eightBytes(f, "attachedSasAddress", p.attachedSasAddress);
  f.num("attachedPhy", p.attachedPhy);
  f.num("invalidDwords", p.invalidDwords);
  f.num("disparityErrors", p.disparityErrors);
  f.num("lossOfSync", p.lossOfSync);
  f.num("resetProblems", p.resetProblems);
  f.done();
  return p;
}

json writePhy(const Phy& p) {
  auto bytes = [](const std::array<std::uint8_t, 8>& b) {
    return hexText(std::vector<std::uint8_t>(b.begin(), b.end()));
  };
  return {{"index", p.index}, {"deviceType", p.deviceType},
          {"initiatorProtocols", p.initiatorProtocols}, {"targetProtocols", p.targetProtocols},
          {"deviceName", bytes(p.deviceName)}, {"sasAddress", bytes(p.sasAddress)},
          {"negotiatedRate", p.negotiatedRate}, {"hwMinRate", p.hwMinRate},
          {"hwMaxRate", p.hwMaxRate}, {"linkRate", p.linkRate},
          {"attachedDeviceType", p.attachedDeviceType},
          {"attachedInitiatorProtocols", p.attachedInitiatorProtocols},
          {"attachedTargetProtocols", p.attachedTargetProtocols},
          {"attachedDeviceName", bytes(p.attachedDeviceName)},
          {"attachedSasAddress", bytes(p.attachedSasAddress)}, {"attachedPhy", p.attachedPhy},
          {"invalidDwords", p.invalidDwords}, {"disparityErrors", p.disparityErrors},
          {"lossOfSync", p.lossOfSync}, {"resetProblems", p.resetProblems}};
}

Enumeration readEnumeration(const json& j, const std::string& at) {
  Enumeration e;
  Fields f(j, at);
  f.text("model", e.model, 28);
  f.num("serialNumber0", e.serialNumber0);
  f.num("serialNumber1", e.serialNumber1);
  f.num("pcbaStatus", e.pcbaStatus);
  f.num("pcbaSerial0", e.pcbaSerial0);
  f.num("pcbaSerial1", e.pcbaSerial1);
  f.num("longSerialNumber", e.longSerialNumber);
  f.done();
  return e;
}

GeneralInfo readGeneralInfo(const json& j, const std::string& at) {
  GeneralInfo g;
  Fields f(j, at);
  f.num("compatible", g.compatible);
  revision(f, "firmwareRevision", g.firmwareRevision);
  f.num("platform", g.platform);
  f.num("processor", g.processor);
  f.num("processorSubType", g.processorSubType);
  f.num("processorClockSpeedInMhz", g.processorClockSpeedInMhz);
  f.num("adapterExecutionMemoryInBytes", g.adapterExecutionMemoryInBytes);
  f.num("adapterBufferMemoryInBytes", g.adapterBufferMemoryInBytes);
  f.num("adapterMemorySizeInBytes", g.adapterMemorySizeInBytes);
  revision(f, "kernelRevision", g.kernelRevision);
  revision(f, "monitorRevision", g.monitorRevision);
  if (const json* v = f.find("hardwareRevision")) {
    Fields h(*v, f.path("hardwareRevision"));
    h.num("step", g.hardwareRevision.step);
    h.num("letter", g.hardwareRevision.letter);
    h.num("board", g.hardwareRevision.board);
    h.num("build", g.hardwareRevision.build);
    h.done();
  }
  revision(f, "biosRevision", g.biosRevision);
  f.num("clusteringSupport", g.clusteringSupport);
  f.num("clusterChannelMask", g.clusterChannelMask);
  f.num("battery", g.battery);
  f.num("options", g.options);
  f.num("oem", g.oem);
  f.num("supplementInfoVersion", g.supplementInfoVersion);
  f.num("virtualDeviceAddress", g.virtualDeviceAddress);
  if (g.virtualDeviceAddress > 0xFFFFFFFFFFFFull)
    Fields::fail(f.path("virtualDeviceAddress"), "out of range (six bytes)");
  f.num("maxNumberPorts", g.maxNumberPorts);
  f.num("supportedOptions", g.supportedOptions);
  f.num("pciPhysicalSlotNumber", g.pciPhysicalSlotNumber);
  f.num("seepromFlag", g.seepromFlag);
  f.num("seepromLoadedVersion", g.seepromLoadedVersion);
  f.num("seepromFlashVersion", g.seepromFlashVersion);
  f.num("numSasPorts", g.numSasPorts);
  if (const json* v = f.find("vpd")) {
    if (!v->is_array() || v->size() != 4) Fields::fail(f.path("vpd"), "expected a list of 4 texts");
    for (std::size_t i = 0; i < 4; ++i) {
      const std::string p = f.path("vpd") + "[" + std::to_string(i) + "]";
      if (!(*v)[i].is_string()) Fields::fail(p, "expected a text");
      g.vpd[i] = (*v)[i].get<std::string>();
      if (g.vpd[i].size() > 8) Fields::fail(p, "longer than 8 characters");
    }
  }
  revision(f, "stagedFirmwareRevision", g.stagedFirmwareRevision);
  f.num("morphSupportMask", g.morphSupportMask);
  revision(f, "firmwareBootRevision", g.firmwareBootRevision);
  f.num("controllerWwn", g.controllerWwn);
  f.num("supportedOptions2", g.supportedOptions2);
  f.num("supportedPerformanceModes", g.supportedPerformanceModes);
  f.num("hostBusType", g.hostBusType);
  f.num("hostBusWidth", g.hostBusWidth);
  f.num("hostBusSpeed", g.hostBusSpeed);
  f.num("maxQuickstowAssignedDrives", g.maxQuickstowAssignedDrives);
  f.num("maxDiskXtasks", g.maxDiskXtasks);
  f.num("cpldLoadedVersion", g.cpldLoadedVersion);
  f.num("cpldFlashVersion", g.cpldFlashVersion);
  f.num("quickstowCapacity", g.quickstowCapacity);
  f.num("maxCompiledMonitorLogSeverityLevel", g.maxCompiledMonitorLogSeverityLevel);
  f.num("supportedFunctionalModes", g.supportedFunctionalModes);
  f.num("fctCustInitStringVersion", g.fctCustInitStringVersion);
  f.num("supportedOptions3", g.supportedOptions3);
  f.num("onBoardExpanderWwn0", g.onBoardExpanderWwn0);
  f.num("onBoardExpanderWwn1", g.onBoardExpanderWwn1);
  f.num("heatSensorTemperature", g.heatSensorTemperature);
  f.num("heatSensorThresholdLo", g.heatSensorThresholdLo);
  f.num("heatSensorThresholdHi", g.heatSensorThresholdHi);
  f.num("obsiSettings", g.obsiSettings);
  f.num("obsiAddress", g.obsiAddress);
  f.done();
  return g;
}

json writeGeneralInfo(const GeneralInfo& g) {
  json j;
  j["compatible"] = g.compatible;
  j["firmwareRevision"] = writeRevision(g.firmwareRevision);
  j["platform"] = g.platform;
  j["processor"] = g.processor;
  j["processorSubType"] = g.processorSubType;
  j["processorClockSpeedInMhz"] = g.processorClockSpeedInMhz;
  j["adapterExecutionMemoryInBytes"] = g.adapterExecutionMemoryInBytes;
  j["adapterBufferMemoryInBytes"] = g.adapterBufferMemoryInBytes;
  j["adapterMemorySizeInBytes"] = g.adapterMemorySizeInBytes;
  j["kernelRevision"] = writeRevision(g.kernelRevision);
  j["monitorRevision"] = writeRevision(g.monitorRevision);
  j["hardwareRevision"] = {{"step", g.hardwareRevision.step},
                           {"letter", g.hardwareRevision.letter},
                           {"board", g.hardwareRevision.board},
                           {"build", g.hardwareRevision.build}};
  j["biosRevision"] = writeRevision(g.biosRevision);
  j["clusteringSupport"] = g.clusteringSupport;
  j["clusterChannelMask"] = g.clusterChannelMask;
  j["battery"] = g.battery;
  j["options"] = g.options;
  j["oem"] = g.oem;
  j["supplementInfoVersion"] = g.supplementInfoVersion;
  j["virtualDeviceAddress"] = g.virtualDeviceAddress;
  j["maxNumberPorts"] = g.maxNumberPorts;
  j["supportedOptions"] = g.supportedOptions;
  j["pciPhysicalSlotNumber"] = g.pciPhysicalSlotNumber;
  j["seepromFlag"] = g.seepromFlag;
  j["seepromLoadedVersion"] = g.seepromLoadedVersion;
  j["seepromFlashVersion"] = g.seepromFlashVersion;
  j["numSasPorts"] = g.numSasPorts;
  j["vpd"] = g.vpd;
  j["stagedFirmwareRevision"] = writeRevision(g.stagedFirmwareRevision);
  j["morphSupportMask"] = g.morphSupportMask;
  j["firmwareBootRevision"] = writeRevision(g.firmwareBootRevision);
  j["controllerWwn"] = g.controllerWwn;
  j["supportedOptions2"] = g.supportedOptions2;
  j["supportedPerformanceModes"] = g.supportedPerformanceModes;
  j["hostBusType"] = g.hostBusType;
  j["hostBusWidth"] = g.hostBusWidth;
  j["hostBusSpeed"] = g.hostBusSpeed;
  j["maxQuickstowAssignedDrives"] = g.maxQuickstowAssignedDrives;
  j["maxDiskXtasks"] = g.maxDiskXtasks;
  j["cpldLoadedVersion"] = g.cpldLoadedVersion;
  j["cpldFlashVersion"] = g.cpldFlashVersion;
  j["quickstowCapacity"] = g.quickstowCapacity;
  j["maxCompiledMonitorLogSeverityLevel"] = g.maxCompiledMonitorLogSeverityLevel;
  j["supportedFunctionalModes"] = g.supportedFunctionalModes;
  j["fctCustInitStringVersion"] = g.fctCustInitStringVersion;
  j["supportedOptions3"] = g.supportedOptions3;
  j["onBoardExpanderWwn0"] = g.onBoardExpanderWwn0;
  j["onBoardExpanderWwn1"] = g.onBoardExpanderWwn1;
  j["heatSensorTemperature"] = g.heatSensorTemperature;
  j["heatSensorThresholdLo"] = g.heatSensorThresholdLo;
  j["heatSensorThresholdHi"] = g.heatSensorThresholdHi;
  j["obsiSettings"] = g.obsiSettings;
  j["obsiAddress"] = g.obsiAddress;
  return j;
}

DynamicProperties readDynamic(const json& j, const std::string& at) {
  DynamicProperties d;
  Fields f(j, at);
  f.num("status", d.status);
  fixedNumbers(f, "validity", d.validity);
  f.num("taskPriority", d.taskPriority);
  f.num("cachePolicy", d.cachePolicy);
  f.num("performanceMode", d.performanceMode);
  f.num("powerManagement", d.powerManagement);
  f.num("stayAwakeStart", d.stayAwakeStart);
  f.num("stayAwakeEnd", d.stayAwakeEnd);
  f.num("spinupInternal", d.spinupInternal);
  f.num("spinupExternal", d.spinupExternal);
  f.num("functionalMode", d.functionalMode);
  f.num("bootDeviceWwn", d.bootDeviceWwn);
  f.num("driveCount", d.driveCount);
  f.num("linkRate", d.linkRate);
  f.num("historyLevel", d.historyLevel);
  f.num("fairnessMode", d.fairnessMode);
  fixedNumbers(f, "fairness", d.fairness);
  f.num("buStorageStatus", d.buStorageStatus);
  f.num("buStatus", d.buStatus);
  f.num("buFuelStatus", d.buFuelStatus);
  f.num("buTemperature", d.buTemperature);
  fixedNumbers(f, "buValues", d.buValues);
  f.num("buChargeLevel", d.buChargeLevel);
  f.num("buTimeEstimate", d.buTimeEstimate);
  f.text("buSerial", d.buSerial, 16);
  f.num("buLearnStatus", d.buLearnStatus);
  f.num("buCapacitance", d.buCapacitance);
  f.num("buLearnTime", d.buLearnTime);
  if (const json* raw = f.find("raw")) d.raw = readRaw(*raw, f.path("raw"), 480);
  f.done();
  return d;
}

json writeDynamic(const DynamicProperties& d) {
  json j;
  j["status"] = d.status;
  j["validity"] = d.validity;
  j["taskPriority"] = d.taskPriority;
  j["cachePolicy"] = d.cachePolicy;
  j["performanceMode"] = d.performanceMode;
  j["powerManagement"] = d.powerManagement;
  j["stayAwakeStart"] = d.stayAwakeStart;
  j["stayAwakeEnd"] = d.stayAwakeEnd;
  j["spinupInternal"] = d.spinupInternal;
  j["spinupExternal"] = d.spinupExternal;
  j["functionalMode"] = d.functionalMode;
  j["bootDeviceWwn"] = d.bootDeviceWwn;
  j["driveCount"] = d.driveCount;
  j["linkRate"] = d.linkRate;
  j["historyLevel"] = d.historyLevel;
  j["fairnessMode"] = d.fairnessMode;
  j["fairness"] = d.fairness;
  j["buStorageStatus"] = d.buStorageStatus;
  j["buStatus"] = d.buStatus;
  j["buFuelStatus"] = d.buFuelStatus;
  j["buTemperature"] = d.buTemperature;
  j["buValues"] = d.buValues;
  j["buChargeLevel"] = d.buChargeLevel;
  j["buTimeEstimate"] = d.buTimeEstimate;
  j["buSerial"] = d.buSerial;
  j["buLearnStatus"] = d.buLearnStatus;
  j["buCapacitance"] = d.buCapacitance;
  j["buLearnTime"] = d.buLearnTime;
  j["raw"] = writeRaw(d.raw);
  return j;
}

Raid6Entry readEntry(const json& j, const std::string& at) {
  Raid6Entry e;
  Fields f(j, at);
  f.num("a", e.a);
  f.num("b", e.b);
  f.num("value", e.value);
  f.done();
  return e;
}

Raid6Options readRaid6(const json& j, const std::string& at) {
  Raid6Options r;
  Fields f(j, at);
  f.num("word4", r.word4);
  f.num("word8", r.word8);
  if (const json* c = f.find("count")) r.count = Fields::number<std::uint32_t>(*c, f.path("count"));
  f.num("flags", r.flags);
  f.list("table1", [&](const json& e, const std::string& p) { r.table1.push_back(readEntry(e, p)); }, 32);
  f.list("table2", [&](const json& e, const std::string& p) { r.table2.push_back(readEntry(e, p)); }, 32);
  f.done();
  return r;
}

json writeRaid6(const Raid6Options& r) {
  json j{{"word4", r.word4}, {"word8", r.word8}, {"flags", r.flags}};
  if (r.count) j["count"] = *r.count;
  auto table = [](const std::vector<Raid6Entry>& t) {
    json a = json::array();
    for (const Raid6Entry& e : t) a.push_back({{"a", e.a}, {"b", e.b}, {"value", e.value}});
    return a;
  };
  j["table1"] = table(r.table1);
  j["table2"] = table(r.table2);
  return j;
}

constexpr std::uint32_t kNotifyPayload = 472;  // FIB 40 to 511

Job readJob(const json& item, const std::string& p) {
  Job job;
  Fields jf(item, p);
  jf.num("id", job.id);
  jf.num("type", job.type);
  jf.num("object", job.object);
  jf.num("status", job.status);
  jf.num("total", job.total);
  jf.num("done", job.done);
  jf.num("specific1", job.specific1);
  jf.num("specific2", job.specific2);
  jf.done();
  return job;
}

json writeJob(const Job& j) {
  return {{"id", j.id}, {"type", j.type}, {"object", j.object}, {"status", j.status},
          {"total", j.total}, {"done", j.done}, {"specific1", j.specific1},
          {"specific2", j.specific2}};
}

AifEvent readEvent(const json& j, const std::string& at) {
  AifEvent e;
  Fields f(j, at);
  const json& kind = f.require("kind");
  const std::string k = kind.is_string() ? kind.get<std::string>() : "";
  if (k == "notify") {
    e.kind = AifEvent::Kind::Notify;
    f.num("type", e.type);
    fixedNumbers(f, "words", e.words);
    f.num("half", e.half);
    f.num("groupObject", e.groupObject);
    f.num("groupKind", e.groupKind);
    if (const json* raw = f.find("raw")) e.raw = readRaw(*raw, f.path("raw"), kNotifyPayload);
  } else if (k == "jobProgress") {
    e.kind = AifEvent::Kind::JobProgress;
    f.list("jobs", [&](const json& item, const std::string& p) { e.jobs.push_back(readJob(item, p)); }, 9);
    if (e.jobs.empty()) Fields::fail(f.path("jobs"), "expected 1 to 9 jobs");
  } else if (k == "apiReport") {
    e.kind = AifEvent::Kind::ApiReport;
    f.num("code", e.code);
    if (const json* d = f.find("details")) {
      e.details = hexBytes(*d, f.path("details"));
      if (e.details.size() > 320) Fields::fail(f.path("details"), "more than 320 bytes");
    }
  } else {
    Fields::fail(f.path("kind"), "expected \"notify\", \"jobProgress\" or \"apiReport\"");
  }
  f.done();
  return e;
}

json writeEvent(const AifEvent& e) {
  switch (e.kind) {
    case AifEvent::Kind::Notify:
      return {{"kind", "notify"}, {"type", e.type}, {"words", e.words}, {"half", e.half},
              {"groupObject", e.groupObject}, {"groupKind", e.groupKind}, {"raw", writeRaw(e.raw)}};
    case AifEvent::Kind::JobProgress: {
      json jobs = json::array();
      for (const Job& j : e.jobs) jobs.push_back(writeJob(j));
      return {{"kind", "jobProgress"}, {"jobs", jobs}};
    }
    case AifEvent::Kind::ApiReport:
      return {{"kind", "apiReport"}, {"code", e.code}, {"details", hexText(e.details)}};
  }
  return nullptr;
}

// Ids of a list must be unique: a second one names the entry.
// The drive fields a configuration-reporting adapter answers with.
void readDriveExtras(Fields& df, Drive& d) {
  df.num("deviceType", d.deviceType);
  if (d.deviceType < 1 || d.deviceType > 4) Fields::fail(df.path("deviceType"), "out of range (1 to 4)");
  df.num("peripheralType", d.peripheralType);
  if (d.peripheralType > 31) Fields::fail(df.path("peripheralType"), "out of range (0 to 31)");
  df.flag("removable", d.removable);
  df.flag("globalSpare", d.globalSpare);
  df.num("speed", d.speed);
  df.num("wwn", d.wwn);
  if (const json* v = df.find("smart")) {
    Smart sm;
    Fields sf(*v, df.path("smart"));
    sf.num("flags", sm.flags);
    sf.num("mrie", sm.mrie);
    if (sm.mrie > 15) Fields::fail(sf.path("mrie"), "out of range (0 to 15)");
    sf.num("intervalTimer", sm.intervalTimer);
    sf.num("reportCount", sm.reportCount);
    sf.num("errorCount", sm.errorCount);
    sf.done();
    d.smart = sm;
  }
  if (df.find("temperature") != nullptr) {
    std::uint32_t t = 0;
    df.num("temperature", t);
    d.temperature = t;
  }
  if (df.find("slot") != nullptr) {
    std::uint32_t slot = 0;
    df.num("slot", slot);
    if (slot > 255) Fields::fail(df.path("slot"), "out of range (0 to 255)");
    d.slot = slot;
  }
  df.num("enclosure", d.enclosure);
  if (d.enclosure > 255) Fields::fail(df.path("enclosure"), "out of range (0 to 255)");
  df.text("inquiryExtra", d.inquiryExtra, 16);
}

void writeDriveExtras(const Drive& d, json& j) {
  if (d.deviceType != 1) j["deviceType"] = d.deviceType;
  if (d.peripheralType != 0) j["peripheralType"] = d.peripheralType;
  if (d.removable) j["removable"] = true;
  if (d.globalSpare) j["globalSpare"] = true;
  if (d.speed != 0) j["speed"] = d.speed;
  if (d.wwn != 0) j["wwn"] = d.wwn;
  if (d.smart)
    j["smart"] = {{"flags", d.smart->flags}, {"mrie", d.smart->mrie},
                  {"intervalTimer", d.smart->intervalTimer}, {"reportCount", d.smart->reportCount},
                  {"errorCount", d.smart->errorCount}};
  if (d.temperature) j["temperature"] = *d.temperature;
  if (d.slot) j["slot"] = *d.slot;
  if (d.enclosure != 0) j["enclosure"] = d.enclosure;
  if (!d.inquiryExtra.empty()) j["inquiryExtra"] = d.inquiryExtra;
}

template <std::size_t N>
void fixedBytes(Fields& f, const std::string& key, std::array<std::uint8_t, N>& out) {
  const json* v = f.find(key);
  if (v == nullptr) return;
  std::vector<std::uint8_t> b = hexBytes(*v, f.path(key));
  if (b.size() != N) Fields::fail(f.path(key), "expected " + std::to_string(N) + " hex bytes");
  std::copy(b.begin(), b.end(), out.begin());
}
template <std::size_t N>
std::string fixedHex(const std::array<std::uint8_t, N>& b) {
  return hexText(std::vector<std::uint8_t>(b.begin(), b.end()));
}

Battery readBattery(const json& j, const std::string& at) {
  Battery b;
  Fields f(j, at);
  fixedBytes(f, "indicators", b.indicators);
  f.num("lastRecondition", b.lastRecondition);
  f.num("nextRecondition", b.nextRecondition);
  f.num("temperature", b.temperature);
  f.num("voltage", b.voltage);
  f.num("current", b.current);
  f.num("designCapacity", b.designCapacity);
  f.num("fullCapacity", b.fullCapacity);
  f.num("remainingCapacity", b.remainingCapacity);
  fixedBytes(f, "pair", b.pair);
  f.num("flags", b.flags);
  if (const json* v = f.find("enhanced")) {
    b.enhanced = hexBytes(*v, f.path("enhanced"));
    if (b.enhanced.size() != 56) Fields::fail(f.path("enhanced"), "expected 56 hex bytes");
  }
  f.done();
  return b;
}
json writeBattery(const Battery& b) {
  json j = {{"indicators", fixedHex(b.indicators)}, {"lastRecondition", b.lastRecondition},
            {"nextRecondition", b.nextRecondition}, {"temperature", b.temperature},
            {"voltage", b.voltage}, {"current", b.current}, {"designCapacity", b.designCapacity},
            {"fullCapacity", b.fullCapacity}, {"remainingCapacity", b.remainingCapacity},
            {"pair", fixedHex(b.pair)}, {"flags", b.flags}};
  if (!b.enhanced.empty()) j["enhanced"] = hexText(b.enhanced);
  return j;
}

void readConfigurationExtras(Fields& f, Adapter& a) {
  f.num("configAge", a.configAge);
  if (const json* v = f.find("battery")) a.battery = readBattery(*v, f.path("battery"));
  f.num("errorTunableProfile", a.errorTunableProfile);
  if (const json* v = f.find("preservedCache")) {
    PreservedCache pc;
    Fields pf(*v, f.path("preservedCache"));
    pf.num("version", pc.version);
    pf.num("totalPages", pc.totalPages);
    pf.list("entries", [&](const json& e, const std::string& p) {
      std::vector<std::uint8_t> b = hexBytes(e, p);
      if (b.size() != 16) Fields::fail(p, "expected 16 hex bytes");
      pc.entries.push_back(std::move(b));
    }, 256);
    pf.done();
    a.preservedCache = std::move(pc);
  }
  f.list("enclosures", [&](const json& e, const std::string& p) {
    Enclosure en;
    Fields ef(e, p);
    ef.num("bus", en.bus);
    ef.num("target", en.target);
    ef.num("lun", en.lun);
    if (const json* kind = ef.find("kind")) {
      if (!kind->is_string() || (*kind != "ses2" && *kind != "safte"))
        Fields::fail(ef.path("kind"), "expected \"ses2\" or \"safte\"");
      en.ses2 = *kind == "ses2";
    }
    ef.list("slots", [&](const json& s, const std::string& sp) {
      en.slots.push_back(Fields::number<std::uint32_t>(s, sp));
    }, 16);
    ef.done();
    a.enclosures.push_back(std::move(en));
  }, 32);
  if (const json* v = f.find("connectorMap")) {
    Fields mf(*v, f.path("connectorMap"));
    auto records = [&](const char* key, std::size_t size, std::size_t most,
                       std::vector<std::vector<std::uint8_t>>& out) {
      mf.list(key, [&](const json& e, const std::string& p) {
        std::vector<std::uint8_t> b = hexBytes(e, p);
        if (b.size() != size) Fields::fail(p, "expected " + std::to_string(size) + " hex bytes");
        out.push_back(std::move(b));
      }, most);
    };
    records("connectors", 12, 8, a.connectors);
    records("lanes", 16, 64, a.lanes);
    mf.done();
  }
  f.list("expanders", [&](const json& e, const std::string& p) {
    Expander x;
    Fields xf(e, p);
    fixedBytes(xf, "sasAddress", x.sasAddress);
    if (const json* r = xf.find("responses")) {
      if (!r->is_object()) Fields::fail(xf.path("responses"), "expected an object of SMP functions");
      for (auto it = r->begin(); it != r->end(); ++it) {
        const std::string rp = xf.path("responses") + "." + it.key();
        unsigned long function = 0;
        try {
          function = std::stoul(it.key(), nullptr, 0);
        } catch (const std::exception&) {
          Fields::fail(rp, "expected an SMP function such as \"0x01\"");
        }
        if (function > 255) Fields::fail(rp, "expected an SMP function such as \"0x01\"");
        std::vector<std::uint8_t> bytes = hexBytes(it.value(), rp);
        if (bytes.size() > 4096) Fields::fail(rp, "longer than 4096 bytes");
        x.responses[static_cast<std::uint8_t>(function)] = std::move(bytes);
      }
    }
    xf.done();
    a.expanders.push_back(std::move(x));
  }, 64);
}

void writeConfigurationExtras(const Adapter& a, json& j) {
  if (!a.connectors.empty() || !a.lanes.empty()) {
    json connectors = json::array(), lanes = json::array();
    for (const auto& c : a.connectors) connectors.push_back(hexText(c));
    for (const auto& l : a.lanes) lanes.push_back(hexText(l));
    j["connectorMap"] = {{"connectors", connectors}, {"lanes", lanes}};
  }
  // Written only when they differ from their defaults.
  if (a.configAge != 1) j["configAge"] = a.configAge;
  if (a.battery) j["battery"] = writeBattery(*a.battery);
  if (a.errorTunableProfile != 2) j["errorTunableProfile"] = a.errorTunableProfile;
  if (a.preservedCache) {
    json entries = json::array();
    for (const auto& e : a.preservedCache->entries) entries.push_back(hexText(e));
    j["preservedCache"] = {{"version", a.preservedCache->version},
                           {"totalPages", a.preservedCache->totalPages},
                           {"entries", entries}};
  }
  if (!a.enclosures.empty()) {
    j["enclosures"] = json::array();
    for (const Enclosure& e : a.enclosures)
      j["enclosures"].push_back({{"bus", e.bus}, {"target", e.target}, {"lun", e.lun},
                                 {"kind", e.ses2 ? "ses2" : "safte"}, {"slots", e.slots}});
  }
  if (!a.expanders.empty()) {
    j["expanders"] = json::array();
    for (const Expander& x : a.expanders) {
      json responses = json::object();
      for (const auto& [function, bytes] : x.responses) {
        char key[8];
        std::snprintf(key, sizeof key, "0x%02X", function);
        responses[key] = hexText(bytes);
      }
      j["expanders"].push_back({{"sasAddress", fixedHex(x.sasAddress)}, {"responses", responses}});
    }
  }
}

template <class T>
void uniqueIds(const std::vector<T>& items, const std::string& listPath) {
  std::set<std::uint32_t> seen;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!seen.insert(items[i].id).second)
      Fields::fail(listPath + "[" + std::to_string(i) + "].id",
                   "id " + std::to_string(items[i].id) + " is used twice");
}

}  // namespace

std::array<std::optional<OptionGroup>, 8> defaultContainerOptions() {
  std::array<std::optional<OptionGroup>, 8> g;
  g[0] = OptionGroup{1, 32, 32, 2048, 512, 2048, 0, 0, 256};   // volumes
  g[1] = OptionGroup{2, 32, 32, 2048, 512, 0, 0, 0, 256};      // RAID 0
  g[2] = OptionGroup{2, 32, 32, 2048, 512, 0, 0, 0, 256};      // RAID 1 and 10
  g[3] = OptionGroup{3, 32, 32, 2048, 512, 0, 0, 0, 256};      // RAID 5 and 50
  g[4] = OptionGroup{2, 32, 32, 2048, 512, 0, 0, 0, 256};      // RAID volume
  g[5] = OptionGroup{4, 128, 32, 2048, 512, 0, 0, 0, 256};     // two-level variants
  return g;
}

std::array<std::optional<OptionGroup>, 6> defaultContainerOptions500() {
  std::array<std::optional<OptionGroup>, 6> g;
  g[0] = OptionGroup{4, 32, 32, 2048, 512, 0, 0, 0, 256};  // RAID 6 and 60
  g[1] = OptionGroup{4, 32, 32, 2048, 512, 0, 0, 0, 256};  // RAID 5EE
  g[2] = OptionGroup{3, 32, 32, 2048, 512, 0, 0, 0, 256};  // RAID 1E
  return g;
}

Adapter adapterFromJson(const json& j, const std::string& where) {
  Adapter a;
  a.containerOptions = defaultContainerOptions();
  a.containerOptions500 = defaultContainerOptions500();
  a.buses = {Bus{}};
  // Read by others: the family name, the machine's fault plan, the sysfs writers.
  Fields f(j, where, {"family", "statuses", "failFrom", "scanWrites", "resetWrites"});
  a.node = Fields::number<std::uint32_t>(f.require("node"), f.path("node"));
  if (a.node > 15) Fields::fail(f.path("node"), "out of range (0 to 15)");
  a.host = Fields::number<std::uint32_t>(f.require("host"), f.path("host"));
  if (a.host > 127) Fields::fail(f.path("host"), "out of range (0 to 127)");
  f.text("driver", a.driver, 64);
  f.text("hostFlags", a.hostFlags, 4095);
  if (const json* v = f.find("pci")) {
    Fields p(*v, f.path("pci"));
    p.text("address", a.pci.address, 32);
    p.num("bus", a.pci.bus);
    p.num("slot", a.pci.slot);
    p.num("vendorId", a.pci.vendorId);
    p.num("deviceId", a.pci.deviceId);
    p.num("subVendorId", a.pci.subVendorId);
    p.num("subDeviceId", a.pci.subDeviceId);
    p.done();
  }
  if (const json* v = f.find("driverInfo")) {
    Fields d(*v, f.path("driverInfo"));
    d.num("compatible", a.driverInfo.compatible);
    revision(d, "revision", a.driverInfo.revision);
    d.num("versionStatus", a.driverInfo.versionStatus);
    d.done();
  }
  if (const json* v = f.find("enumeration")) a.enumeration = readEnumeration(*v, f.path("enumeration"));
  if (const json* v = f.find("generalInfo")) a.generalInfo = readGeneralInfo(*v, f.path("generalInfo"));
  f.num("scsiMethod", a.scsiMethod);
  f.num("miscStatus", a.miscStatus);
  f.num("eeOemId", a.eeOemId);
  f.num("alarm", a.alarm);
  f.flag("paused", a.paused);
  f.num("controllerCachePolicy", a.controllerCachePolicy);
  if (a.controllerCachePolicy > 3) Fields::fail(f.path("controllerCachePolicy"), "out of range (0 to 3)");
  if (const json* v = f.find("containerLimits")) {
    Fields c(*v, f.path("containerLimits"));
    c.num("count", a.containerLimits.count);
    c.num("maxContainers", a.containerLimits.maxContainers);
    c.num("maxSimpleVolumes", a.containerLimits.maxSimpleVolumes);
    c.num("extendedLimitVersion", a.containerLimits.extendedLimitVersion);
    c.list("extendedLimits", [&](const json& e, const std::string& p) {
      a.containerLimits.extendedLimits.push_back(Fields::number<std::uint16_t>(e, p));
    }, 22);
    c.done();
  }
  groups(f, "containerOptions", a.containerOptions);
  groups(f, "containerOptions500", a.containerOptions500);
  if (const json* v = f.find("raid6Options")) a.raid6Options = readRaid6(*v, f.path("raid6Options"));
  f.num("targetsPerBus", a.targetsPerBus);
  f.num("busInfoVersion", a.busInfoVersion);
  if (f.find("buses") != nullptr) {
    a.buses.clear();
    f.list("buses", [&](const json& e, const std::string& p) {
      Bus b;
      Fields bf(e, p);
      bf.num("initiatorId", b.initiatorId);
      bf.num("state", b.state);
      bf.num("type", b.type);
      bf.num("ports", b.ports);
      bf.num("speed", b.speed);
      bf.done();
      a.buses.push_back(b);
    }, 10);
  }
  if (const json* v = f.find("dynamicProperties"))
    a.dynamicProperties = readDynamic(*v, f.path("dynamicProperties"));
  if (const json* v = f.find("performanceParameters")) {
    Fields pf(*v, f.path("performanceParameters"));
    PerformanceParameters& pp = a.performanceParameters;
    pp.status = 0;
    pf.num("status", pp.status);
    pf.num("version", pp.version);
    pf.num("flags", pp.flags);
    pf.num("presenceMask", pp.presenceMask);
    if (const json* values = pf.find("values")) {
      pp.values = hexBytes(*values, pf.path("values"));
      if (pp.values.size() > 48) Fields::fail(pf.path("values"), "more than 48 bytes");
    }
    pf.done();
  }
  f.list("drives", [&](const json& e, const std::string& p) {
    Drive d;
    Fields df(e, p);
    d.id = Fields::number<std::uint32_t>(df.require("id"), df.path("id"));
    df.num("bus", d.bus);
    df.num("target", d.target);
    df.num("lun", d.lun);
    df.num("blocks", d.blocks);
    df.num("blockSize", d.blockSize);
    df.text("vendor", d.vendor, 8);
    df.text("model", d.model, 16);
    df.text("serial", d.serial, 20);
    df.text("firmware", d.firmware, 4);
    readDriveExtras(df, d);
    df.done();
    a.drives.push_back(std::move(d));
  });
  uniqueIds(a.drives, f.path("drives"));
  f.list("logicalDrives", [&](const json& e, const std::string& p) {
    LogicalDrive l;
    Fields lf(e, p);
    l.id = Fields::number<std::uint32_t>(lf.require("id"), lf.path("id"));
    lf.text("name", l.name, 16);
    lf.num("level", l.level);
    lf.num("blocks", l.blocks);
    lf.num("stripeBlocks", l.stripeBlocks);
    lf.num("userFlags", l.userFlags);
    auto driveIds = [&](const std::string& key, std::vector<std::uint32_t>& out) {
      lf.list(key, [&](const json& m, const std::string& mp) {
        std::uint32_t id = Fields::number<std::uint32_t>(m, mp);
        bool known = false;
        for (const Drive& d : a.drives) known = known || d.id == id;
        if (!known) Fields::fail(mp, "no drive has id " + std::to_string(id));
        out.push_back(id);
      }, 128);
    };
    driveIds("members", l.members);
    driveIds("spares", l.spares);
    lf.num("blockSize", l.blockSize);
    if (l.blockSize != 512 && l.blockSize != 4096) Fields::fail(lf.path("blockSize"), "expected 512 or 4096");
    lf.num("readCache", l.readCache);
    lf.num("writeCache", l.writeCache);
    lf.num("cacheFlags", l.cacheFlags);
    lf.num("writeCacheMode", l.writeCacheMode);
    lf.flag("listed", l.listed);
    lf.done();
    a.logicalDrives.push_back(std::move(l));
  });
  uniqueIds(a.logicalDrives, f.path("logicalDrives"));
  f.list("phys", [&](const json& e, const std::string& p) { a.phys.push_back(readPhy(e, p)); }, 256);
  {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i < a.phys.size(); ++i)
      if (!seen.insert(a.phys[i].index).second)
        Fields::fail(f.path("phys") + "[" + std::to_string(i) + "].index",
                     "PHY " + std::to_string(a.phys[i].index) + " is listed twice");
  }
  f.list("events", [&](const json& e, const std::string& p) { a.events.push_back(readEvent(e, p)); });
  f.list("tasks", [&](const json& e, const std::string& p) {
    if (!e.is_object() || !e.contains("id")) Fields::fail(p + ".id", "required");
    a.tasks.push_back(readJob(e, p));
  });
  uniqueIds(a.tasks, f.path("tasks"));
  f.num("pausedOpens", a.pausedOpens);
  readConfigurationExtras(f, a);
  f.list("ioctlFailures", [&](const json& e, const std::string& p) {
    IoctlFailure x;
    Fields xf(e, p);
    const json& c = xf.require("command");
    if (!c.is_string()) Fields::fail(xf.path("command"), "expected a text such as \"fib 706\"");
    x.command = c.get<std::string>();
    xf.num("from", x.from);
    if (x.from == 0) Fields::fail(xf.path("from"), "counts from 1");
    xf.num("count", x.count);
    if (const json* err = xf.find("errno")) {
      if (err->is_string()) {
        x.error = FaultPlan::errnoFromName(err->get<std::string>());
        if (x.error <= 0) Fields::fail(xf.path("errno"), "unknown errno name");
      } else {
        x.error = Fields::number<int>(*err, xf.path("errno"));
        if (x.error <= 0) Fields::fail(xf.path("errno"), "expected a positive errno");
      }
    }
    xf.done();
    a.ioctlFailures.push_back(x);
  });
  f.done();
  return a;
}

json toJson(const Adapter& a) {
  json j;
  j["family"] = "fsa";
  j["node"] = a.node;
  j["host"] = a.host;
  j["driver"] = a.driver;
  j["hostFlags"] = a.hostFlags;
  j["pci"] = {{"address", a.pci.address}, {"bus", a.pci.bus}, {"slot", a.pci.slot},
              {"vendorId", a.pci.vendorId}, {"deviceId", a.pci.deviceId},
              {"subVendorId", a.pci.subVendorId}, {"subDeviceId", a.pci.subDeviceId}};
  j["driverInfo"] = {{"compatible", a.driverInfo.compatible},
                     {"revision", writeRevision(a.driverInfo.revision)},
                     {"versionStatus", a.driverInfo.versionStatus}};
  const Enumeration& e = a.enumeration;
  j["enumeration"] = {{"model", e.model}, {"serialNumber0", e.serialNumber0},
                      {"serialNumber1", e.serialNumber1}, {"pcbaStatus", e.pcbaStatus},
                      {"pcbaSerial0", e.pcbaSerial0}, {"pcbaSerial1", e.pcbaSerial1},
                      {"longSerialNumber", e.longSerialNumber}};
  j["generalInfo"] = writeGeneralInfo(a.generalInfo);
  j["scsiMethod"] = a.scsiMethod;
  j["miscStatus"] = a.miscStatus;
  j["eeOemId"] = a.eeOemId;
  j["alarm"] = a.alarm;
  j["paused"] = a.paused;
  j["controllerCachePolicy"] = a.controllerCachePolicy;
  j["containerLimits"] = {{"count", a.containerLimits.count},
                          {"maxContainers", a.containerLimits.maxContainers},
                          {"maxSimpleVolumes", a.containerLimits.maxSimpleVolumes},
                          {"extendedLimitVersion", a.containerLimits.extendedLimitVersion},
                          {"extendedLimits", a.containerLimits.extendedLimits}};
  j["containerOptions"] = json::array();
  for (const auto& g : a.containerOptions) j["containerOptions"].push_back(writeGroup(g));
  j["containerOptions500"] = json::array();
  for (const auto& g : a.containerOptions500) j["containerOptions500"].push_back(writeGroup(g));
  j["raid6Options"] = writeRaid6(a.raid6Options);
  j["targetsPerBus"] = a.targetsPerBus;
  j["busInfoVersion"] = a.busInfoVersion;
  j["buses"] = json::array();
  for (const Bus& b : a.buses)
    j["buses"].push_back({{"initiatorId", b.initiatorId}, {"state", b.state}, {"type", b.type},
                          {"ports", b.ports}, {"speed", b.speed}});
  j["dynamicProperties"] = writeDynamic(a.dynamicProperties);
  const PerformanceParameters& pp = a.performanceParameters;
  j["performanceParameters"] = {{"status", pp.status}, {"version", pp.version},
                                {"flags", pp.flags}, {"presenceMask", pp.presenceMask},
                                {"values", hexText(pp.values)}};
  j["drives"] = json::array();
  for (const Drive& d : a.drives) {
    json dj = {{"id", d.id}, {"bus", d.bus}, {"target", d.target}, {"lun", d.lun},
               {"blocks", d.blocks}, {"blockSize", d.blockSize},
               {"vendor", d.vendor}, {"model", d.model}, {"serial", d.serial},
               {"firmware", d.firmware}};
    writeDriveExtras(d, dj);
    j["drives"].push_back(std::move(dj));
  }
  j["logicalDrives"] = json::array();
  for (const LogicalDrive& l : a.logicalDrives) {
    json lj = {{"id", l.id}, {"name", l.name}, {"level", l.level},
               {"blocks", l.blocks}, {"stripeBlocks", l.stripeBlocks},
               {"members", l.members}, {"userFlags", l.userFlags}};
    // Written only when they differ from their defaults.
    if (!l.spares.empty()) lj["spares"] = l.spares;
    if (l.blockSize != 512) lj["blockSize"] = l.blockSize;
    if (l.readCache != 0) lj["readCache"] = l.readCache;
    if (l.writeCache != 0) lj["writeCache"] = l.writeCache;
    if (l.cacheFlags != 0) lj["cacheFlags"] = l.cacheFlags;
    if (l.writeCacheMode != 0) lj["writeCacheMode"] = l.writeCacheMode;
    if (!l.listed) lj["listed"] = false;
    j["logicalDrives"].push_back(std::move(lj));
  }
  j["phys"] = json::array();
  for (const Phy& p : a.phys) j["phys"].push_back(writePhy(p));
  j["events"] = json::array();
  for (const AifEvent& e : a.events) j["events"].push_back(writeEvent(e));
  j["tasks"] = json::array();
  for (const Job& t : a.tasks) j["tasks"].push_back(writeJob(t));
  j["pausedOpens"] = a.pausedOpens;
  writeConfigurationExtras(a, j);
  j["ioctlFailures"] = json::array();
  for (const IoctlFailure& x : a.ioctlFailures)
    j["ioctlFailures"].push_back({{"command", x.command}, {"from", x.from}, {"count", x.count},
                                  {"errno", x.error}});
  return j;
}

Settings settingsFromJson(const json& j, const std::string& where) {
  Settings s;
  Fields f(j, where);
  f.num("major", s.major);
  if (s.major == 0 || s.major > 4095) Fields::fail(f.path("major"), "out of range (1 to 4095)");
  f.flag("registered", s.registered);
  f.flag("sysfs", s.sysfs);
  f.list("nodes", [&](const json& e, const std::string& p) {
    StaleNode n;
    Fields nf(e, p);
    n.index = Fields::number<std::uint32_t>(nf.require("index"), nf.path("index"));
    if (n.index > 15) Fields::fail(nf.path("index"), "out of range (0 to 15)");
    n.major = Fields::number<std::uint32_t>(nf.require("major"), nf.path("major"));
    nf.done();
    s.nodes.push_back(n);
  });
  f.done();
  return s;
}

json toJson(const Settings& s) {
  json j{{"major", s.major}, {"registered", s.registered}, {"sysfs", s.sysfs}};
  j["nodes"] = json::array();
  for (const StaleNode& n : s.nodes) j["nodes"].push_back({{"index", n.index}, {"major", n.major}});
  return j;
}

}  // namespace emulator::fsa
