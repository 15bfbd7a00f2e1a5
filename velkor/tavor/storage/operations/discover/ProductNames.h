// Names of enclosure processor (SEP) products. The tables are this
// project's own product rows (the enclosures' own names are those of the
// enclosure read).
#pragma once

#include <string>

#include "velkor/tavor/core/Device.h"

namespace Operations {

// ATTR_NAME_MARKETING_NAME of a SEP: the name of its exact (space-padded)
// product id, else "SEP".
void publishSepMarketingName(Core::Device& sep);

// Which pages report the parts' versions of a SEP, by its trimmed family id.
enum class SepVersionSource { None, ManufacturingPage, ElementDescriptors };
SepVersionSource sepVersionSource(const std::string& trimmedFamilyId);

}  // namespace Operations
