// Numbers, names and drive addresses from command-line words.
//
// Converters return kInvalidNumber for anything they reject, overflow
// included, so that a mistyped number never selects another object.
#pragma once

#include <cstdint>

namespace velkor::cli {

inline constexpr int kInvalidNumber = INT32_MIN;  // 0x80000000
inline constexpr unsigned long kUnsetId = 0x7FFFFFFF;

// A slot, or a range of slots (last is kUnsetId for a single slot).
struct SlotSpec {
  unsigned long first = kUnsetId;
  unsigned long last = kUnsetId;
};

int ascii2int(const char* text);
int parseHexChar(char c);
int asciiHex2int(const char* text);
bool isLegal(char c);
int checkNameRange(const char* text);
char* toLower(char* text);

// Channel and device of a pair "c,d" (one word) or "c" "d" (two words).
// Returns the words used (1 or 2), -1 for a bad number, -2 when the second
// word is missing. Shortens the word it parses.
int getnextdevice(int wordsLeft, char** words, unsigned long* channel, unsigned long* device);

// Connector, enclosure and slot(s) of "c:e:s", "c:e:s1,s2" or "c:e:s1-s2",
// or of three words. Returns 3 (three words), 1 (a single slot), 0 (one
// element of a list or a range: the word stays, shortened) or -1.
int getnextdeviceAddress(int wordsLeft, char** words, unsigned long* connector,
                         unsigned long* enclosure, SlotSpec* slot);
int getSlotIDList(char* slotPart, SlotSpec* slot);
int getEnclosureID(const char* text, unsigned long* enclosure);
int getConnectorID(const char* text, unsigned long* connector);

}  // namespace velkor::cli
