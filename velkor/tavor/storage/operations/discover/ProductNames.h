// Names of enclosure products: the family id a product id stands for, and
// the marketing names of enclosures and of their processors (SEPs). The
// tables are this project's own product rows.
#pragma once

#include <string>

#include "velkor/tavor/core/Device.h"

namespace Operations {

// The device's ATTR_NAME_PRODUCT_ID (empty when absent), with the variants
// of one enclosure family replaced by the family's id.
std::string normalisedProductId(const Core::Device& device);

// ATTR_NAME_MARKETING_NAME of an enclosure: the name of its product id, else
// of its family id, else "Storage Enclosure".
void publishEnclosureMarketingName(Core::Device& enclosure);

// ATTR_NAME_MARKETING_NAME of a SEP: the name of its exact (space-padded)
// product id, else "SEP".
void publishSepMarketingName(Core::Device& sep);

// Which pages report the parts' versions of a SEP, by its trimmed family id.
enum class SepVersionSource { None, ManufacturingPage, ElementDescriptors };
SepVersionSource sepVersionSource(const std::string& trimmedFamilyId);

}  // namespace Operations
