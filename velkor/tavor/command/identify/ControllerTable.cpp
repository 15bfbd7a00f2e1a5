// The controllers the library names. The rows are kept in
// StaticControllers.csv and IdentifierControllers.csv beside this file; the
// build turns them into ControllerTable.inc (tools/gen/controller_identities.py).
#include "velkor/tavor/command/identify/ControllerIdentity.h"

namespace ControllerIdentity {

namespace {
#include "velkor/tavor/command/identify/ControllerTable.inc"
}  // namespace

const std::vector<StaticRow>& staticControllerMap() {
  static const std::vector<StaticRow> rows(std::begin(kStaticRows), std::end(kStaticRows));
  return rows;
}

const std::vector<IdentifierEntry>& identifierEntries() {
  static const std::vector<IdentifierEntry> entries(std::begin(kIdentifierEntries), std::end(kIdentifierEntries));
  return entries;
}

}  // namespace ControllerIdentity
