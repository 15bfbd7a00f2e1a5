#include "velkor/cli/display/SmpPrinter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/ByteView.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/Primitives.h"

namespace velkor::cli {

namespace {

// A byte of the frame; bytes beyond its length count as zero.
unsigned at(const Buffer& b, uint64_t pos) { return pos < b.getLength() ? b.getData()[pos] : 0u; }

// A big-endian word of the frame; bytes beyond its length count as zero.
int32_t bigEndian32(const Buffer& b, uint64_t pos) {
  uint8_t word[4] = {};
  const common::ByteView present = common::ByteView(b.getData(), b.getLength()).within(pos, 4);
  std::copy(present.begin(), present.end(), word);
  return common::ByteView(word, sizeof word).s32be(0).value_or(0);
}

std::string field(const Buffer& b, uint64_t from, uint64_t count) {
  std::string s;
  for (uint64_t i = 0; i < count; ++i) {
    char c = static_cast<char>(at(b, from + i));
    if (c == '\0') break;
    s += c;
  }
  return s;
}

void line(unsigned width, const char* label, const std::string& value) {
  char buf[64];
  getFormattedString(0, label, width, buf);
  CONFIGOUT->write(std::string(buf) + ": " + value + "\n");
}

void title(const char* text) { CONFIGOUT->write(text); }

void mappedHeader() { CONFIGOUT->write("MAPPED DATA:\n------------\n"); }

void rawTitle() {
  std::string head = "RAW DATA:\n---------\nByte  ";
  char col[8];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(col, sizeof col, "%02d ", i);
    head += col;
    if (i == 7) head += "- ";
  }
  CONFIGOUT->write(head + "\n\n");
}

void dump(const Buffer& b, bool ascii, bool compact) {
  if (ascii) {
    printSMPRawDataWithAscii(b);
  } else {
    printSMPRawData(b, compact);
  }
}

// The negotiated logical link rate of a DISCOVER response, or "" for none.
const char* linkRate(unsigned code) {
  switch (code & 0x0F) {
    case 8:
      return "1.5";
    case 9:
      return "3";
    case 10:
      return "6";
    case 11:
      return "12";
    case 12:
      return "22.5";
    default:
      return "";
  }
}

const char* attachedDeviceType(const Buffer& b) {
  unsigned type = at(b, 12) & 0xF0;
  unsigned target = at(b, 15);
  bool virtualPhy = (at(b, 43) & 0x80) != 0;
  bool smpAndSspInitiator = (at(b, 14) & 0x0A) == 0x0A;
  if (type == 0x10) {
    if ((target & 0x0F) == 8) {
      if (!virtualPhy) return "SAS";
      if (smpAndSspInitiator) return "VIRTUAL SAS PHY";
    } else if ((target & 0x0F) == 1) {
      if (!virtualPhy) return "SATA";
      if (smpAndSspInitiator) return "VIRTUAL SATA PHY";
    }
    return nullptr;
  }
  if ((type == 0x20 || type == 0x30) && (target & 0x02) != 0) return "EXPANDER";
  return nullptr;
}

}  // namespace

void printSMPResponse(unsigned char function, const Buffer& response, bool ascii, bool compact) {
  switch (function) {
    case 0x00:
      printSMPReportGeneralResponse(response, ascii, compact);
      break;
    case 0x01:
      printSMPReportManufacturerResponse(response, ascii);
      break;
    case 0x10:
      printSMPDiscoverFunctionResponse(response, ascii, compact);
      break;
    case 0x11:
      printSMPPhyErrorLogResponse(response, ascii, compact);
      break;
    default:
      printSMPRawData(response, compact);
      break;
  }
}

void printSMPReportGeneralResponse(const Buffer& b, bool ascii, bool compact) {
  if (b.getLength() > 0 && !compact) {
    title("\nSMP REPORT GENERAL RESPONSE:\n----------------------------\n\n");
    mappedHeader();
    line(20, "Number of PHYs", std::to_string(at(b, 9)));
    CONFIGOUT->write("\n");
  }
  dump(b, ascii, compact);
}

void printSMPReportManufacturerResponse(const Buffer& b, bool ascii) {
  if (b.getLength() > 0) {
    title("\nSMP REPORT MANUFACTURERS RESPONSE:\n----------------------------------\n\n");
    mappedHeader();
    line(30, "Vendor ID", field(b, 12, 8));
    line(30, "Product ID", field(b, 20, 16));
    line(30, "Product Revision Level", field(b, 36, 4));
    line(30, "Component Vendor ID", field(b, 40, 8));
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02x%02x", at(b, 48), at(b, 49));
    line(30, "Component ID", hex);
    std::snprintf(hex, sizeof hex, "%02x", at(b, 50));
    line(30, "Component Rev Level", hex);
    CONFIGOUT->write("\n");
  }
  dump(b, ascii, false);
}

void printSMPDiscoverFunctionResponse(const Buffer& b, bool ascii, bool compact) {
  if (b.getLength() > 0 && !compact) {
    title("\nSMP DISCOVER FUNCTION RESPONSE:\n-------------------------------\n\n");
    mappedHeader();
    line(35, "PHY Identifier", std::to_string(at(b, 9)));
    char address[20];
    std::snprintf(address, sizeof address, "%02x%02x%02x%02x%02x%02x%02x%02x", at(b, 24), at(b, 25),
                  at(b, 26), at(b, 27), at(b, 28), at(b, 29), at(b, 30), at(b, 31));
    toUpper(address);
    line(35, "Attached SAS Address", address);
    const char* rate = linkRate(at(b, 13));
    if (*rate) line(35, "Negotiated Logical Link Rate", std::string(rate) + " Gbps");
    if (const char* type = attachedDeviceType(b)) line(35, "Attached Device Type", type);
    CONFIGOUT->write("\n");
  }
  dump(b, ascii, compact);
}

void printSMPPhyErrorLogResponse(const Buffer& b, bool ascii, bool compact) {
  if (b.getLength() > 0 && !compact) {
    title("\nSMP REPORT PHY ERROR LOG RESPONSE:\n----------------------------------\n\n");
    mappedHeader();
    line(47, "PHY Identifier", std::to_string(at(b, 9)));
    line(47, "Invalid DWORD Count", std::to_string(bigEndian32(b, 12)));
    line(47, "Running Disparity Error Count", std::to_string(bigEndian32(b, 16)));
    line(47, "Loss of DWORD Synchronization Count", std::to_string(bigEndian32(b, 20)));
    line(47, "PHY Reset Problem Count", std::to_string(bigEndian32(b, 24)));
    CONFIGOUT->write("\n");
  }
  dump(b, ascii, compact);
}

void printSMPRawData(const Buffer& b, bool compact) {
  std::string out;
  char cell[16];
  uint64_t n = b.getLength();
  if (compact) {
    for (uint64_t i = 0; i < n; ++i) {
      std::snprintf(cell, sizeof cell, "%02x ", at(b, i));
      out += cell;
    }
    CONFIGOUT->write(out);
    return;
  }
  rawTitle();
  for (uint64_t row = 0; row < n; row += 16) {
    std::snprintf(cell, sizeof cell, "%02x:   ", static_cast<unsigned>(row));
    out += cell;
    uint64_t count = n - row < 16 ? n - row : 16;
    for (uint64_t i = 0; i < count; ++i) {
      std::snprintf(cell, sizeof cell, "%02x ", at(b, row + i));
      out += cell;
      if (i == 7 && count > 8) out += "- ";
    }
    out += "\n";
  }
  CONFIGOUT->write(out);
}

void printSMPRawDataWithAscii(const Buffer& b) {
  rawTitle();
  std::string out;
  char cell[16];
  uint64_t n = b.getLength();
  for (uint64_t row = 0; row < n; row += 16) {
    std::snprintf(cell, sizeof cell, "%02x:   ", static_cast<unsigned>(row));
    out += cell;
    uint64_t count = n - row < 16 ? n - row : 16;
    std::string hex;
    for (uint64_t i = 0; i < count; ++i) {
      std::snprintf(cell, sizeof cell, "%02x ", at(b, row + i));
      hex += cell;
      if (i == 7 && count > 8) hex += "- ";
    }
    if (hex.size() < 50) hex.resize(50, ' ');
    out += hex + "   ";
    for (uint64_t i = 0; i < count; ++i) {
      unsigned c = at(b, row + i);
      if (c >= '!' && c <= '~') {
        out += static_cast<char>(c);
        out += ' ';
      } else {
        out += ". ";
      }
    }
    out += "\n";
  }
  CONFIGOUT->write(out);
}

int validateSMPResponse(const Buffer& b) {
  // A frame without its whole header carries no function result to trust.
  if (b.getLength() < 4) {
    CONFIGOUT->write("\nThe SMP Command Failed\n");
    return 0;
  }
  switch (at(b, 2)) {
    case 0x00:
      return 1;
    case 0x03:
      CONFIGOUT->write("\nInvalid Request Frame Length\n");
      return 0;
    case 0x10:
      CONFIGOUT->write("\nThe PHY Identifier does not exist\n");
      return 0;
    case 0x16:
      CONFIGOUT->write("\nThis PHY is Vacant\n");
      return 0;
    default:
      CONFIGOUT->write("\nThe SMP Command Failed\n");
      return 0;
  }
}

}  // namespace velkor::cli
