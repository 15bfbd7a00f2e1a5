// The rows of the help table, from HelpTable.def.
#include "tolmar/cli/HelpTable.h"

namespace tolmar {

constinit const HelpRow kHelpRows[] = {
#define HELP_TAGS(...) {__VA_ARGS__}
#define HELP_ROW(tags, text, requiredCommandId, edition) \
  {HELP_TAGS tags, text, requiredCommandId, edition},
#include "tolmar/cli/HelpTable.def"
#undef HELP_ROW
#undef HELP_TAGS
};

const size_t kHelpRowCount = sizeof(kHelpRows) / sizeof(kHelpRows[0]);

}  // namespace tolmar
