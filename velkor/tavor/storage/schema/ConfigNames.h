// The configuration module's vocabulary: operation names, attribute names
// and values, failure and unavailable reasons, by class. The text of every
// constant is its own identifier. The constants are made at build time from
// ConfigVocabulary.txt.
#pragma once

#include "velkor/tavor/storage/schema/ConfigVocabulary.h"
