#include "velkor/cli/base/ValueParsing.h"

#include <climits>
#include <cstring>
#include <string>

namespace velkor::cli {

namespace {

// The number of a part of a word, ended by stop or by the end of the text.
int numberUntil(const char* text, char stop) {
  std::string part(text);
  size_t end = part.find(stop);
  if (end != std::string::npos) part.resize(end);
  return ascii2int(part.c_str());
}

}  // namespace

int ascii2int(const char* text) {
  if (text == nullptr) return kInvalidNumber;
  long long value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return kInvalidNumber;
    value = value * 10 + (*p - '0');
    if (value > INT_MAX) return kInvalidNumber;
  }
  return static_cast<int>(value);
}

int parseHexChar(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return kInvalidNumber;
}

int asciiHex2int(const char* text) {
  if (text == nullptr) return kInvalidNumber;
  const char* p = text;
  if (std::strlen(text) > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) p += 2;
  long long value = 0;
  for (; *p; ++p) {
    int digit = parseHexChar(*p);
    if (digit == kInvalidNumber) return kInvalidNumber;
    value = value * 16 + digit;
    if (value > INT_MAX) return kInvalidNumber;
  }
  return static_cast<int>(value);
}

bool isLegal(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 32 && u <= 126;
}

int checkNameRange(const char* text) {
  if (text == nullptr) return kInvalidNumber;
  for (const char* p = text; *p; ++p) {
    if (!isLegal(*p)) return kInvalidNumber;
  }
  return 1;
}

char* toLower(char* text) {
  if (text == nullptr) return text;
  for (char* p = text; *p; ++p) {
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  }
  return text;
}

int getnextdevice(int wordsLeft, char** words, unsigned long* channel, unsigned long* device) {
  if (wordsLeft <= 0 || words == nullptr || words[0] == nullptr) return -2;
  char* comma = std::strchr(words[0], ',');
  int c = 0;
  int d = 0;
  int used = 0;
  if (comma != nullptr) {
    d = ascii2int(comma + 1);
    *comma = '\0';
    c = ascii2int(words[0]);
    used = 1;
  } else {
    if (wordsLeft < 2) return -2;
    c = ascii2int(words[0]);
    d = ascii2int(words[1]);
    used = 2;
  }
  if (c == kInvalidNumber || d == kInvalidNumber) return -1;
  *channel = static_cast<unsigned long>(c);
  *device = static_cast<unsigned long>(d);
  return used;
}

int getEnclosureID(const char* text, unsigned long* enclosure) {
  int v = numberUntil(text, ':');
  if (v == kInvalidNumber) return -1;
  *enclosure = static_cast<unsigned long>(v);
  return 1;
}

int getConnectorID(const char* text, unsigned long* connector) {
  int v = numberUntil(text, ':');
  if (v == kInvalidNumber) return -1;
  *connector = static_cast<unsigned long>(v);
  return 1;
}

int getSlotIDList(char* slotPart, SlotSpec* slot) {
  if (slotPart == nullptr || *slotPart != ':') return -1;
  char* list = slotPart + 1;
  if (char* comma = std::strrchr(list, ','); comma != nullptr) {
    if (comma[1] == '\0') return -1;
    int v = ascii2int(comma + 1);
    if (v == kInvalidNumber) return -1;
    slot->first = static_cast<unsigned long>(v);
    slot->last = kUnsetId;
    *comma = '\0';
    return 0;
  }
  if (char* dash = std::strchr(list, '-'); dash != nullptr) {
    if (dash[1] == '\0') return -1;
    int last = ascii2int(dash + 1);
    *dash = '\0';
    int first = list[0] == '\0' ? kInvalidNumber : ascii2int(list);
    if (last == kInvalidNumber || first == kInvalidNumber) return -1;
    slot->first = static_cast<unsigned long>(first);
    slot->last = static_cast<unsigned long>(last);
    return 0;
  }
  if (list[0] == '\0') return -1;
  int v = ascii2int(list);
  if (v == kInvalidNumber) return -1;
  slot->first = static_cast<unsigned long>(v);
  slot->last = kUnsetId;
  *slotPart = '\0';
  return 1;
}

int getnextdeviceAddress(int wordsLeft, char** words, unsigned long* connector,
                         unsigned long* enclosure, SlotSpec* slot) {
  if (wordsLeft <= 0 || words == nullptr || words[0] == nullptr) return -1;
  char* word = words[0];
  char* firstColon = std::strchr(word, ':');
  if (firstColon != nullptr) {
    char* secondColon = std::strchr(firstColon + 1, ':');
    if (secondColon == nullptr || std::strchr(secondColon + 1, ':') != nullptr) return -1;
    int result = getSlotIDList(secondColon, slot);
    if (result < 0) return -1;
    if (getEnclosureID(firstColon + 1, enclosure) < 0) return -1;
    if (getConnectorID(word, connector) < 0) return -1;
    return result;
  }
  if (wordsLeft > 2) {
    int c = ascii2int(words[0]);
    int e = ascii2int(words[1]);
    int s = ascii2int(words[2]);
    if (c == kInvalidNumber || e == kInvalidNumber || s == kInvalidNumber) return -1;
    *connector = static_cast<unsigned long>(c);
    *enclosure = static_cast<unsigned long>(e);
    slot->first = static_cast<unsigned long>(s);
    slot->last = kUnsetId;
    return 3;
  }
  return -1;
}

}  // namespace velkor::cli
