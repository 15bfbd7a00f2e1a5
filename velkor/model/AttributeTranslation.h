// Reading the attributes of a device-management library device and turning
// its value constants into display text.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/CapabilityFinder.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/Names.h"

// The arguments of the library's drive and tape flash operations.
inline constexpr const char* ATTR_NAME_SCSI_WRITE_BUFFER_MODE = "ATTR_NAME_SCSI_WRITE_BUFFER_MODE";
inline constexpr const char* ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE =
    "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE";
inline constexpr const char* ATTR_NAME_SCSI_WRITE_BUFFER_ID = "ATTR_NAME_SCSI_WRITE_BUFFER_ID";
using Interface::TAVORMod::Capability::ATTR_NAME_ATTRIBUTE_NAME;

// True and the value when the pointer holds a device that carries the
// attribute; otherwise false and the empty text.
bool GetValueForAttribute(Common::shared_ptr<Core::Device> device, const std::string& name,
                          std::string& value);

// The display form of an attribute-value constant: "ATTR_VALUE_<name part>_"
// is removed, underscores become blanks, letters after the first are lowered
// unless they follow a blank, and the text ends at the first byte that is not
// printable ("ATTR_VALUE_CACHE_STATUS_WRITE_BACK" reads "Write Back"). A value
// without that prefix is kept as it is.
void TranslateAttributesPair(const std::string& name, const std::string& value,
                             std::string& readableName, std::string& readableValue);

// The first-family status code of a library status text (an unavailable
// reason or an operation's status); 6 for a text the map does not hold.
int32_t getFsaReturnCode(const char* text);

// Below the capability, the node whose "ATTR_NAME_ATTRIBUTE_NAME" is name,
// and below that the node whose attribute name has the given value; empty
// when either is missing.
Common::shared_ptr<Core::Capability> GetCapabilityInstance(Common::shared_ptr<Core::Capability> cap,
                                                           const std::string& name,
                                                           const std::string& value);
