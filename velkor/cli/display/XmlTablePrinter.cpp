#include "velkor/cli/display/XmlTablePrinter.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "velkor/cli/display/Primitives.h"

namespace velkor::cli {

namespace {

constexpr size_t kLabelDots = 49;
constexpr size_t kValueKeep = 79;

bool accepted(unsigned char c) { return (c >= 9 && c <= 15) || (c >= 32 && c <= 126); }
bool printable(unsigned char c) { return c >= 32 && c <= 126; }

std::string indent(int depth) { return depth > 0 ? std::string(3u * depth, ' ') : std::string(); }

std::string withoutLeadingBlanks(const std::string& name) {
  size_t first = name.find_first_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : name.substr(first);
}

// The device id rendered as its number with target and LUN.
std::string deviceIdValue(const std::string& value) {
  long v = std::strtol(value.c_str(), nullptr, 10);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d(%d:%d)", static_cast<int>(v), static_cast<int>(v & 0xFFFF),
                static_cast<int>((v >> 16) & 0xFFFF));
  return buf;
}

// Reads the attributes from p (at the blank after the element name).
// Returns the "/" or ">" that ends them, or null when the text ends first.
const char* attributes(const char* p, int depth, const std::string& section,
                       const XmlTableNames& names, DisplayStream& out) {
  for (;;) {
    while (*p != '\0' && !printable(static_cast<unsigned char>(*p))) ++p;
    if (*p == '\0') return nullptr;
    std::string name;
    while (*p != '=' && name.size() < kLabelDots) {
      if (*p == '\0') return nullptr;
      if (*p == '/' || *p == '>') return p;
      name += *p++;
    }
    const char* quote = std::strchr(p, '"');
    if (quote == nullptr) return nullptr;
    const char* close = std::strchr(quote + 1, '"');
    if (close == nullptr) return nullptr;
    std::string value(quote + 1, static_cast<size_t>(close - quote - 1));
    if (value.size() > kValueKeep) value.resize(kValueKeep);
    std::string label;
    if (strcasecmp(withoutLeadingBlanks(name).c_str(), "deviceID") == 0) {
      label = "deviceID(T:L) " + std::string(28, '.');
      value = deviceIdValue(value);
    } else {
      label = names.attributeLabel(section, name);
    }
    char field[64];
    getFormattedString(0, label.c_str(), 50, field);
    out.write(indent(depth + 2) + field + " " + value + "\n");
    p = close + 1;
  }
}

// Pads a label with dots to 49 characters, or cuts it to 49.
std::string dotted(std::string label) {
  if (label.size() < kLabelDots) label.resize(kLabelDots, '.');
  if (label.size() > kLabelDots) label.resize(kLabelDots);
  return label;
}

struct Pair {
  const char* id;
  const char* label;
};

struct TableSection {
  const char* section;
  const Pair* pairs;
  size_t count;
};

struct PrefixSection {
  const char* section;
  const char* prefix;
  const char* text;
  const char* otherPrefix;  // tried when the first does not occur
  const char* otherText;
};

const Pair kTags[] = {
    {"ControllerLog", "Controller log"},
    {"statslog", "Statistics log"},
    {"controllerstats", "Controller statistics"},
    {"OverallSSDCacheStats", "Overall SSD cache statistics"},
    {"logicaldrivestats", "Logical drive statistics"},
    {"CacheStatistics", "Cache statistics"},
    {"UncachedIOs", "Uncached IOs"},
    {"DRAMCacheStats", "DRAM cache statistics"},
    {"SSDCacheStats", "SSD cache statistics"},
    {"ssdHitHistogram", "SSD cache page hit distribution"},
    {"interCmdTime", "Inter-IO times"},
    {"interReadCmdTime", "Inter-IO time reads"},
    {"interWriteCmdTime", "Inter-IO time writes"},
    {"readCmdCompletionTime", "IO completion time reads (usec) "},
    {"writeCmdCompletionTime", "IO completion time writes (usec) "},
    {"readCmdDisplacement", "IO displacement reads (sectors) "},
    {"writeCmdDisplacement", "IO displacement writes (sectors) "},
    {"readCmdSize", "IO size reads (sectors) "},
    {"writeCmdSize", "IO size writes (sectors) "},
    {"outCmds", "Adapter outstanding commands"},
    {"LogicalLog", "Logical log"},
};

const Pair kControllerLog[] = {{"controllerID", "Controller ID"},
                               {"type", "Type"},
                               {"time", "Time"},
                               {"deviceVendor", "Device vendor"},
                               {"deviceName", "Device name"},
                               {"serialNumber", "Serial number"}};
const Pair kOutstanding[] = {{"cmdCnt0", "Command count 0"},     {"cmdCnt1", "Command count 1"},
                             {"cmdCnt2", "Command count 2"},     {"cmdCnt4", "Command count 4"},
                             {"cmdCnt8", "Command count 8"},     {"cmdCnt16", "Command count 16"},
                             {"cmdCnt32", "Command count 32"},   {"cmdCnt64", "Command count 64"},
                             {"cmdCnt128", "Command count 128"}, {"cmdCnt256", "Command count 256"},
                             {"cmdCnt512", "Command count 512"}};
const Pair kPhysical[] = {{"channel", "Channel"},
                          {"id", "Device ID"},
                          {"senseKey4Cnt", "Hardware errors"},
                          {"mediumErrCnt", "Medium errors"},
                          {"parityErrCnt", "Parity errors"},
                          {"linkFailCnt", "Link failures"},
                          {"abortedCmdCnt", "Aborted commands"},
                          {"smartWarnCnt", "SMART errors"}};
const Pair kDram[] = {{"dramFullHitReads", "DRAM cache full hit reads"},
                      {"dramWaitHitReads", "DRAM cache fetch/flush wait reads"},
                      {"dramHybridHitReads", "DRAM cache hybrid reads"},
                      {"dramCacheWrites", "DRAM cache full hit writes"},
                      {"dramFlushWaitWrites", "DRAM cache fetch/flush wait writes"},
                      {"dramCacheFlushes", "DRAM cache flushes"}};
const Pair kSsd[] = {{"ssdHitReads", "Read hits"},
                     {"ssdHitWrites", "Write hits"},
                     {"ssdPageUpdates", "Updates on writes"},
                     {"ssdPageDirectAllocations", "SSD page direct allocations"},
                     {"ssdInvalidationsReplace", "Invalidation by replacement"},
                     {"ssdInvalidationsRWBalance", "Invalidation by R/W balance"},
                     {"ssdInvalidationsFSW", "SSD invalidations by full stripe size"},
                     {"ssdInvalidationsLargeWrite", "Invalidation by large write"},
                     {"ssdInvalidationsOther", "Invalidation by other"},
                     {"ssdFetches", "Page fetches"},
                     {"ssdFlushes", "SSD flushes"},
                     {"ssdCacheValidPages", "Valid pages"},
                     {"ssdCacheDirtyPages", "SSD cache dirty pages"}};
const Pair kOverall[] = {{"ssdCachePages", "SSD cache size"},
                         {"pagesOnFetchList", "Pages on fetch list"},
                         {"pagesOnDirtyList", "Pages on dirty list"},
                         {"pagesOnFailedList", "Pages on failed list"},
                         {"fetchCandidates", "Fetch list candidates"},
                         {"candidateReplacements", "Candidate replacement"}};
const Pair kHistogram[] = {{"ssdpageshit0", "SSD pages hit 0"},
                           {"ssdpageshit1", "SSD pages hit 1"},
                           {"ssdpageshit2to3", "SSD pages hit 2 to 3"},
                           {"ssdpageshit4to7", "SSD pages hit 4 to 7"},
                           {"ssdpageshit8to15", "SSD pages hit 8 to 15"},
                           {"ssdpageshit16to31", "SSD pages hit 16 to 31"},
                           {"ssdpageshit32to63", "SSD pages hit 32 to 63"},
                           {"ssdpageshit64to127", "SSD pages hit 64 to 127"},
                           {"ssdpageshit128to255", "SSD pages hit 128 to 255"},
                           {"ssdpageshit256plus", "SSD pages hit 256 plus"},
                           {"ssdpageshit256to511", "SSD pages hit 256 to 511"},
                           {"ssdpageshit512to1023", "SSD pages hit 512 to 1023"},
                           {"ssdpageshit1Kto2047", "SSD pages hit 1K to 2047"},
                           {"ssdpageshit2Kto4095", "SSD pages hit 2K to 4095"},
                           {"ssdpageshit4Kto9191", "SSD pages hit 4K to 9191"},
                           {"ssdpageshit8Kto16383", "SSD pages hit 8K to 16383"},
                           {"ssdpageshit16Kto32767", "SSD pages hit 16K to 32767"},
                           {"ssdpageshit32Kplus", "SSD pages hit 32K plus"}};
const Pair kLogical[] = {{"id", "Logical drive ID"},
                         {"numReads", "Overall host reads"},
                         {"numWrites", "Overall host writes"},
                         {"ttlBlkRead", "Overall reads in Sectors"},
                         {"ttlBlkWrite", "Overall writes in Sectors"},
                         {"ttlBlkReadTB", "Overall reads in TB"},
                         {"ttlBlkWriteTB", "Overall writes in TB"},
                         {"ttlBlkReadGB", "Overall reads in GB"},
                         {"ttlBlkWriteGB", "Overall writes in GB"},
                         {"ttlBlkReadMB", "Overall reads in MB"},
                         {"ttlBlkWriteMB", "Overall writes in MB"},
                         {"ttlBlkReadKB", "Overall reads in KB"},
                         {"ttlBlkWriteKB", "Overall writes in KB"},
                         {"ttlBlkReadB", "Overall reads in Bytes"},
                         {"ttlBlkWriteB", "Overall writes in Bytes"},
                         {"ttlDiskFailures", "Overall disk failures"},
                         {"pwrMgtState1", "Power management state1"},
                         {"pwrMgtState2", "Power management state2"}};
const Pair kUncached[] = {{"uncachedReads", "Uncached reads"},
                          {"uncachedWrites", "Uncached writes"}};
const Pair kControllerStats[] = {{"statsVersion", "Statistics version"},
                                 {"secondsSinceLastUpdate", "Seconds since last update"},
                                 {"ldCount", "Logical drive count"},
                                 {"pdCount", "Physical device count"},
                                 {"maxSectorsPerSec", "Max sectors per second"},
                                 {"maxIOsPerSec", "Max I/O per second"},
                                 {"configAge", "Configuration age"}};

template <size_t N>
TableSection section(const char* name, const Pair (&pairs)[N]) {
  return {name, pairs, N};
}

const TableSection kTableSections[] = {
    section("Controller log", kControllerLog),
    section("Adapter outstanding commands", kOutstanding),
    section("physicaldrivestats", kPhysical),
    section("DRAM cache Statistics", kDram),
    section("SSD cache statistics", kSsd),
    section("Overall SSD cache statistics", kOverall),
    section("SSD cache page hit distribution", kHistogram),
    section("Logical drive statistics", kLogical),
    section("Uncached IOs", kUncached),
    section("Controller statistics", kControllerStats),
};

const PrefixSection kPrefixSections[] = {
    {"Inter-IO times", "cmdTimeUsec", "Inter-IO times (usecs) ", "cmdTimeSec",
     "Inter-IO times (secs) "},
    {"Inter-IO time reads", "rCmdTimeUsec", "Inter-IO time reads (usecs) ", "rCmdTimeSec",
     "Inter-IO time reads (secs) "},
    {"Inter-IO time writes", "wCmdTimeUsec", "Inter-IO time writes (usecs) ", "wCmdTimeSec",
     "Inter-IO time writes (secs) "},
    {"IO completion time reads (usec) ", "rCompTimeUsec", "IO completion time reads (usec) ",
     nullptr, nullptr},
    {"IO completion time writes (usec) ", "wCompTimeUsec", "IO completion time writes (usec) ",
     nullptr, nullptr},
    {"IO displacement reads (sectors) ", "rCmdDisp", "IO displacement reads (sectors) ", nullptr,
     nullptr},
    {"IO displacement writes (sectors) ", "wCmdDisp", "IO displacement writes (sectors) ", nullptr,
     nullptr},
    {"IO size reads (sectors) ", "rCmdSize", "IO size reads (sectors) ", nullptr, nullptr},
    {"IO size writes (sectors) ", "wCmdSize", "IO size writes (sectors) ", nullptr, nullptr},
};

class StatisticsNames : public XmlTableNames {
 public:
  std::string elementHeading(const std::string& tag) const override {
    for (const Pair& p : kTags) {
      if (tag == p.id) return p.label;
    }
    return tag;
  }
  unsigned elementWidth() const override { return 50; }
  std::string attributeLabel(const std::string& sectionName,
                             const std::string& name) const override {
    for (const TableSection& s : kTableSections) {
      if (strcasecmp(s.section, sectionName.c_str()) != 0) continue;
      std::string id = withoutLeadingBlanks(name);
      for (size_t i = 0; i < s.count; ++i) {
        if (id == s.pairs[i].id) return dotted(s.pairs[i].label);
      }
      return XmlTableNames::attributeLabel(sectionName, name);
    }
    for (const PrefixSection& s : kPrefixSections) {
      if (strcasecmp(s.section, sectionName.c_str()) != 0) continue;
      std::string label = name;
      size_t at = label.find(s.prefix);
      if (at != std::string::npos) {
        label.replace(at, std::strlen(s.prefix), s.text);
      } else if (s.otherPrefix != nullptr &&
                 (at = label.find(s.otherPrefix)) != std::string::npos) {
        label.replace(at, std::strlen(s.otherPrefix), s.otherText);
      }
      return dotted(label);
    }
    return XmlTableNames::attributeLabel(sectionName, name);
  }
};

}  // namespace

std::string XmlTableNames::attributeLabel(const std::string&, const std::string& name) const {
  std::string label = name;
  if (label.size() <= 47) label += ' ';
  return dotted(label);
}

void printXmlTable(const char* text, DisplayStream* stream, const XmlTableNames& names) {
  DisplayStream& out = stream != nullptr ? *stream : *standardOutputStream();
  if (text == nullptr) return;
  int depth = 0;
  const char* p = text;
  while (accepted(static_cast<unsigned char>(*p))) {
    char c = *p;
    if (c == '/') {
      --depth;
      ++p;
      continue;
    }
    if (c != '<') {
      ++p;
      continue;
    }
    if (p[1] == '/') {
      ++p;
      continue;
    }
    const char* start = p + 1;
    const char* end = start;
    while (*end != '\0' && *end != ' ' && *end != '<' && *end != '>' && *end != '/') ++end;
    std::string tag(start, static_cast<size_t>(end - start));
    std::string heading = names.elementHeading(tag);
    unsigned width = names.elementWidth();
    if (heading.size() > width - 1) heading.resize(width - 1);
    char field[64];
    getFormattedString(static_cast<unsigned>(depth + 1 > 0 ? depth + 1 : 0), heading.c_str(), width,
                       field);
    out.write(std::string("\n") + field + "\n");
    if (*end == ' ') {
      const char* stop = attributes(end, depth, heading, names, out);
      if (stop == nullptr) break;
      end = stop;
    }
    ++depth;
    if (*end == '\0') break;
    p = end;
  }
  std::fflush(stdout);
}

void printXML(const char* text, DisplayStream* out) {
  XmlTableNames plain;
  printXmlTable(text, out, plain);
}

void printStatisticsData(const char* text, DisplayStream* out) {
  StatisticsNames names;
  printXmlTable(text, out, names);
}

}  // namespace velkor::cli
