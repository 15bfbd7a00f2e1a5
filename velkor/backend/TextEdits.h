// Small text edits the back end applies to the values it reads.
#pragma once

#include <string>

// Replaces every occurrence of search by replacement, searching on after
// each inserted text (so a replacement that holds the search text ends);
// an empty search text changes nothing.
void Replace(std::string& text, const std::string& search, const std::string& replacement);
// Collapses every run of blanks into one blank; leading and trailing blanks
// stay (as one blank each).
void trimExtraSpaces(std::string& text);
// The letters a to z turned to upper case; other bytes unchanged.
void toUpperCase(std::string& text);
// True for an empty text or one of blanks only.
bool isStringBlank(const std::string& text);
