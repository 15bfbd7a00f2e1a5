#include "velkor/tavor/storage/schema/RegistrationRow.h"

#include <string>

void RegisterRows(const RegistrationRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const RegistrationRow& row = rows[i];
    const std::string type(*row.type);
    RegisterSchema(type, &row.operations());
    RegisterOperation(type, row.creator(), row.atOnce);
  }
}

void RegisterModuleOnce(bool& done, const RegistrationRow* rows, std::size_t count,
                        void (*finish)()) {
  if (done) return;
  RegisterRows(rows, count);
  if (finish) finish();
  done = true;
}
