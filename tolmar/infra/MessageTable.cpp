// The numbered message texts and the status templates of MessageTable.def.
#include "tolmar/infra/MessageTable.h"

namespace tolmar {

const MessageRow kMessageRows[] = {
#define MESSAGE_ROW(id, text) {id, text},
#define TEMPLATE_ROW(number, text)
#include "tolmar/infra/MessageTable.def"
#undef TEMPLATE_ROW
#undef MESSAGE_ROW
};
const size_t kMessageRowCount = sizeof(kMessageRows) / sizeof(kMessageRows[0]);

const TemplateRow kTemplateRows[] = {
#define MESSAGE_ROW(id, text)
#define TEMPLATE_ROW(number, text) {number, text},
#include "tolmar/infra/MessageTable.def"
#undef TEMPLATE_ROW
#undef MESSAGE_ROW
};
const size_t kTemplateRowCount = sizeof(kTemplateRows) / sizeof(kTemplateRows[0]);

}  // namespace tolmar
