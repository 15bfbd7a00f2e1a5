#include "emulator/Families.h"

#include "emulator/bmic/Family.h"
#include "emulator/dcmd/Family.h"
#include "emulator/fsa/Family.h"
#include "emulator/hba/Family.h"

namespace emulator {

FamilyList builtInFamilies() {
  return {
      {"bmic", bmic::makeFamily},
      {"fsa", fsa::makeFamily},
      {"hba", hba::makeFamily},
      {"zorvath", zorvath::makeFamily},
  };
}

}  // namespace emulator
