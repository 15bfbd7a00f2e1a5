// The catalogue of velkor's commands: keyword, menu line, the rule that
// keeps a command out of the command list, and its usage text, in the order
// of the command list.
#pragma once

#include <cstddef>
#include <string>

#include "velkor/cli/base/ControllerFacts.h"
#include "velkor/cli/commands/UsageText.h"

namespace velkor::cli {

// How a command's menu line is laid out.
enum class MenuShape {
  kStandard,       // " " + keyword in 24 columns + "| " + description
  kObsi,           // keyword in 23 columns + "|\t" + description
  kNoLead23,       // keyword in 23 columns + "| " + description
  kWide31,         // " " + keyword in 31 columns + "| " + description
  kWide28,         // " " + keyword in 28 columns + "| " + description
  kTabBeforeBar,   // " " + keyword + "\t |" + " " + description
  kTrailingBlank,  // the standard line followed by one blank
};

// What a visibility rule reads besides the globals.
struct HideInput {
  const ControllerFacts* facts = nullptr;  // null: the command has no library
  long adapter = -1;                       // negative: the line names no controller
};

struct CatalogueEntry {
  const char* className;
  const char* keyword;
  const char* description;
  MenuShape shape;
  bool (*hidden)(const HideInput&);
  std::string (*usage)(const UsageContext&);
};

// The 79 entries, in registration (and list) order.
const CatalogueEntry* catalogue();
size_t catalogueSize();
// The entry of a keyword (exact upper-case keyword), or null.
const CatalogueEntry* findCatalogueEntry(const char* keyword);

std::string menuLine(const CatalogueEntry& entry);

}  // namespace velkor::cli
