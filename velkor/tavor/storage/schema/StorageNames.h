// The storage module's vocabulary: type values, attribute names and values,
// operation and association names, by class. The text of every constant is
// its own identifier. The constants are made at build time from
// StorageVocabulary.txt.
#pragma once

#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/schema/StorageVocabulary.h"
