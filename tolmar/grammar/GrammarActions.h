// Helpers behind the rule actions of the object-path grammar: they fill the
// command object that the parse driver gave (see ParserSupport.h).
#pragma once

#include <cstdint>

namespace tolmar::actions {

inline constexpr const char* kRangeOrCount = "Invalid object range or count ";
inline constexpr const char* kRangeOrCountNoBlank = "Invalid object range or count";

void setNewSyntax();
void setVerb(uint16_t verb);
void setCommandId(uint16_t id);
void setVerbAndId(uint16_t verb, uint16_t id);
void setObjectType(int32_t type);
void setOutputFormat(int32_t format);
void setPageSize(int32_t size);
// Page length from a typed value: base-10 digits, 0 without any.
void setPageSizeText(const char* text);

void addOption(uint16_t key, const char* value);
void addEmpty(uint16_t key);
// The decimal text of n (a token number, a count, a list member).
void addNumber(uint16_t key, long n);

int countOfKey(uint16_t key);
// Value of the n-th option with the key as an integer; 0 when absent.
int valueOfKey(uint16_t key, int n);
// True when any option with the key has a value greater than limit.
bool anyValueAbove(uint16_t key, int limit);

// True when two options with the key have the same value.
bool hasDuplicateValues(uint16_t key);

// A range text "a-b" split at its first '-'; both ends in increasing order.
void splitRange(const char* text, long* low, long* high);

// Comma-separated pieces (runs of commas count once, empty pieces skipped),
// one option per piece.
void addPieces(uint16_t key, const char* text);

// The size text with an optional unit token, as 512-byte blocks in decimal.
const char* sizeToBlocksText(const char* text, int unitToken);

// Drive-list state.
void resetDriveList();
void setCurrentEnclosure(const char* enclosureText);
const char* currentEnclosureText();
void countDrive();
int driveCount();

}  // namespace tolmar::actions
