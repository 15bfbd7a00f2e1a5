#include "velkor/fsa/devices/DumpText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kPieceRoom = 4096;
constexpr uint64_t kKiBPerGiB = 1048576;
constexpr uint64_t kKiBPerMiB = 1024;

// Fields of the firmware's records; a field past a short record reads 0.
uint32_t dumpU32(common::ByteView p, size_t at) { return p.u32le(at).value_or(0); }
uint16_t dumpU16(common::ByteView p, size_t at) { return p.u16le(at).value_or(0); }
uint64_t dumpU64(common::ByteView p, size_t at) { return p.u64le(at).value_or(0); }
int dumpU8(common::ByteView p, size_t at) { return p.u8(at).value_or(0); }

std::string dumpFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string dumpFormat(const char* fmt, ...) {
  char text[kPieceRoom];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  return text;
}

std::string sizeText(uint64_t blocks, int width) {
  const uint64_t k = blocks / 2;
  if (k > kKiBPerGiB) {
    if (k % kKiBPerGiB != 0) return dumpFormat("%*.1fGB", width, static_cast<double>(static_cast<float>(k) / 1048576.0f));
    return dumpFormat("%*dGB", width, static_cast<int>(k / kKiBPerGiB));
  }
  if (k > kKiBPerMiB) {
    if (k % kKiBPerMiB != 0) return dumpFormat("%*.1fMB", width, static_cast<double>(static_cast<float>(k) / 1024.0f));
    return dumpFormat("%*dMB", width, static_cast<int>(k / kKiBPerMiB));
  }
  return dumpFormat("%*dKB", width, static_cast<int>(k));
}

// The creation stamp of a partition: month, day, year (two digits), hour,
// minute, second, the serial number groups and creation values A and B.
std::string stamp(common::ByteView p) {
  const uint32_t t = dumpU32(p, 8);
  const uint32_t c = dumpU32(p, 12), d = dumpU32(p, 16);
  return dumpFormat("%2d/%2d/%02d %2d:%2d:%2d %04X-%04X-%04X-%04X %04d %1d", static_cast<int>(t & 0xF),
                static_cast<int>((t >> 4) & 0x1F), (dumpU8(p, 7) + 1900) % 100, static_cast<int>((t >> 10) & 0x3F),
                static_cast<int>((t >> 16) & 0x3F), static_cast<int>((t >> 22) & 0x3F), d >> 16, d & 0xFFFF, c >> 16,
                c & 0xFFFF, dumpU8(p, 4), dumpU8(p, 6));
}

bool hasDeadMask(uint32_t type) { return type == 2 || type == 4 || type == 15 || type == 17 || type == 18; }
bool isParity(uint32_t type) { return type == 4 || type == 15 || type == 18; }

common::ByteView partitionOf(const MSC_ContainerRecord::Member& m) { return m.partition; }

}  // namespace

void MSC_DTprintf(FsaDumpCallback callback, void* data, const char* fmt, ...) {
  char text[kPieceRoom];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  if (callback != nullptr) callback(text, data);
}

std::string SizeString(uint64_t blocks) { return sizeText(blocks, 4); }
std::string SizeString64(uint64_t blocks) { return sizeText(blocks, 8); }

std::string PChunk(common::ByteView partition) {
  const uint32_t type = dumpU32(partition, 48);
  if (type == 3 || type == 4 || type == 15 || type == 18)
    return dumpFormat("%2dKB", static_cast<int>(dumpU32(partition, 92) / 2));
  return "    ";
}

const char* MSC_ContainerTypeName(uint32_t type, bool primaryRow) {
  switch (type) {
    case 0: return "NONE";
    case 1: return "VOLUME";
    case 2: return "MIRROR";
    case 3: return "STRIPE";
    case 4: return "RAID5";
    case 5: return "SSRW";
    case 6: return "SSRO";
    case 8: return primaryRow ? "PASSTHRU" : "???";
    case 15: return "RAID5EE";
    case 17: return "RAID1E";
    case 18: return "RAID6";
    default: return "???";
  }
}

const char* MSC_ContainerTypeLetter(uint32_t type) {
  switch (type) {
    case 1: return "V";
    case 2: case 17: return "M";
    case 3: return "S";
    case 4: case 15: case 18: return "R";
    case 8: return "P";
    default: return "?";
  }
}

const char* MSC_LocationName(uint32_t kind) {
  static const char* const kNames[] = {"MEM", "DSK", "BTH", "VIR", "SPC", "SUS", "DED", "DSP"};
  return kind >= 1 && kind <= 8 ? kNames[kind - 1] : "???";
}

// Which bits of the word stand for "lg" and "lb" is not known; the masks
// are tried in this order, so only "fg" and "fb" can show.
const char* MSC_FaultToleranceText(uint32_t word) {
  static const struct {
    uint32_t mask;
    const char* text;
  } kTexts[] = {{0x3, "fg"}, {0x6, "fb"}, {0x1, "lg"}, {0x4, "lb"}};
  for (const auto& t : kTexts)
    if ((word & t.mask) == t.mask) return t.text;
  return "??";
}

std::string MSC_PartitionTableHeader(size_t elements) {
  return dumpFormat("Partitions:%d\n", static_cast<int>(elements)) +
         dumpFormat("     %22s   %22s  Drv       Pri Sec Cnt Cfg Dsk     Cn Cn\n", "Start", "Sector") +
         dumpFormat("Par  %22s   %22s  Num Flags Cnt Cnt Ent Drv Par Age Ty Of R/W Orp Dirty Loc Date     Time     "
                "Serial Number       BN   A\n",
                "Sector", "Count") +
         "---  ----------------------   ----------------------  --- ----- --- --- --- --- --- --- -- -- --- --- "
         "----- --- -------- -------- ------------------- ---- -\n";
}

std::string MSC_ContainerTableHeader() {
  return dumpFormat("               TOTAL        FSA              CHUNK  SCSI       PARTI                                 "
                "             %16s            USER\n",
                "SLICE") +
         dumpFormat("CONTR TYPE     SIZE   PROT  LOCK SIZE        SIZE  B:T:L SLICE TION  DATE     TIME     SERIAL NUMBER "
                "      BN   A %16s     R5     FLAG\n",
                "OFFSET") +
         "----- ------  ------- ----  ---- -----  ---------- ----- ----- ----- -------- -------- ------------------- "
         "---- - ------------------ ---------- -- ----\n";
}

std::string MSC_PartitionRow(const FSA_PARTITION_CACHE_ELEMENT& e) {
  const common::ByteView p(e.partition);
  if (e.kind == kPceFree) {
    return dumpFormat("NA %24llu %24llu  %2d (Free Space)\n", static_cast<unsigned long long>(dumpU64(p, 256)),
                  static_cast<unsigned long long>(dumpU64(p, 264)), static_cast<int>(dumpU32(p, 40)));
  }
  const uint32_t flags = dumpU32(p, 112);
  const uint32_t type = dumpU32(p, 48);
  const bool confirmed = (flags & 0x1) != 0 && (flags & 0x40000000u) == 0;
  std::string row = dumpFormat(
      "%2d %24llu %24llu  %2d  %3s:%s  %2d %2d %3d %3d %3d %4d  %s %2d %2s", static_cast<int>(dumpU32(p, 0)),
      static_cast<unsigned long long>(dumpU64(p, 256)), static_cast<unsigned long long>(dumpU64(p, 264)),
      static_cast<int>(dumpU32(p, 40)), confirmed ? "CNF" : "!CNF", MSC_FaultToleranceText(dumpU32(p, 116)),
      dumpU16(p, 52), dumpU16(p, 76) != 0 ? dumpU16(p, 72) : 65535, dumpU16(p, 56), static_cast<int>(dumpU32(p, 44)),
      dumpU16(p, 88), static_cast<int>(dumpU32(p, 20)), MSC_ContainerTypeLetter(type), dumpU16(p, 60),
      dumpU32(p, 128) != 0 ? "RO" : "RW");
  row += hasDeadMask(type) ? dumpFormat("  %02x  ", dumpU32(p, 64)) : std::string(6, ' ');
  row += dumpFormat("0x%02x ", dumpU16(p, 110));
  row += dumpFormat("%s %s\n", MSC_LocationName(e.kind), stamp(p).c_str());
  return row;
}

MSC_ContainerText MSC_ContainerRow(const MSC_ContainerRecord& c, bool numberFirst) {
  MSC_ContainerText out;
  static const std::vector<uint8_t> kEmpty(kPartitionSize, 0);
  std::vector<MSC_ContainerRecord::Member> members = c.members;
  while (members.size() < 2) members.push_back({kEmpty, 0, 0, 0, 0});
  for (auto& m : members)
    if (m.partition.size() < kPartitionSize) m.partition.resize(kPartitionSize, 0);
  const common::ByteView m0 = partitionOf(members[0]);
  const common::ByteView m1 = partitionOf(members[1]);
  const uint32_t t = c.type;
  bool secondary = t != 8;
  size_t lead = 0;
  auto examineSecond = [&] {
    if (dumpU64(m1, 256) != 0) secondary = false;
    const uint32_t type1 = dumpU32(m1, 48);
    if (type1 == 17 || type1 == 2) {
      common::ByteWriter(members[1].partition).u32le(128, 1);
    }
    lead = 1;
  };
  if (dumpU16(m0, 56) != 0) {
    if (dumpU64(m0, 256) != 0) secondary = false;
    if (dumpU32(m0, 48) == 2 && dumpU16(m0, 52) == c.number && dumpU16(m1, 56) != 0) examineSecond();
  } else if (dumpU16(m1, 56) != 0) {
    examineSecond();
  }
  const common::ByteView leadPartition = partitionOf(members[lead]);
  const common::ByteView record(c.record);
  const std::string size = SizeString(dumpU64(record, 4));
  const char* locked = (dumpU32(record, 12) & 0x80000000u) != 0 ? "YES" : "NO ";
  const int number = static_cast<int>(c.number);

  if (t == 5 || t == 6) {
    out.text = dumpFormat("%-2d    %6s %7s       %-3s  %s      ", number, MSC_ContainerTypeName(t, false), size.c_str(),
                      locked, PChunk(leadPartition).c_str()) +
               dumpFormat(" SNAPSHOT(rw:%d ro:%d original:%d)\n", static_cast<int>(dumpU32(record, 548)),
                      static_cast<int>(dumpU32(record, 552)), static_cast<int>(dumpU32(record, 540)));
    return out;
  }
  if (secondary) {
    out.text = dumpFormat("%-2d    %6s %7s         %-3s %s\n", number, MSC_ContainerTypeName(t, false), size.c_str(),
                      locked, PChunk(leadPartition).c_str());
    for (const auto& m : c.members)
      if (m.partition.size() >= kPartitionSize && dumpU64(m.partition, 264) != 0)
        out.secondaries.push_back(dumpU32(m.partition, 40));
    return out;
  }
  out.text = dumpFormat("%s%-2d%s %-7s%7s  %3s    %s %s", numberFirst ? "" : "   ", number, numberFirst ? "   " : "",
                    MSC_ContainerTypeName(t, true), size.c_str(), dumpU32(leadPartition, 128) != 0 ? "RO" : "RW",
                    locked, PChunk(leadPartition).c_str());
  bool first = true;
  for (const auto& m : c.members) {
    const common::ByteView p(m.partition);
    if (m.partition.size() < kPartitionSize || dumpU16(p, 56) == 0) continue;
    const bool initialised = isParity(t) && (dumpU32(p, 84) & 0x40) != 0;
    out.text += dumpFormat("%s%12s %d:%x:%d %3d   %3d   %s 0x%016llx %2s %04X\n", first ? "  " : std::string(39, ' ').c_str(),
                       SizeString64(dumpU64(p, 264)).c_str(), static_cast<int>(m.bus), m.target, static_cast<int>(m.lun),
                       static_cast<int>(dumpU32(p, 40)), static_cast<int>(m.index), stamp(p).c_str(),
                       static_cast<unsigned long long>(dumpU64(p, 256)), initialised ? "I" : " ", dumpU16(p, 62));
    first = false;
  }
  return out;
}
