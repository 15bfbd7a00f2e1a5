#include "emulator/Families.h"

#include "emulator/dcmd/Family.h"
#include "emulator/fsa/Family.h"
#include "emulator/hba/Family.h"

namespace emulator {

FamilyList builtInFamilies() {
  return {
      {"bmic", nullptr},
      {"fsa", fsa::makeFamily},
      {"hba", hba::makeFamily},
      {"zorvath", zorvath::makeFamily},
  };
}

}  // namespace emulator
