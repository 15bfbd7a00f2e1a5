#include "velkor/cli/display/HardwareLogPrinter.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/support/SimpleXmlParser.h"
#include "velkor/support/XmlAttributeList.h"

namespace velkor::cli {

namespace {

void property(unsigned level, unsigned width, const char* label, const std::string& value) {
  char field[80];
  getFormattedString(level, label, width, field);
  CONFIGOUT->write(std::string(field) + ": " + value + "\n");
}

std::string number(const char* value) {
  return std::to_string(std::strtoul(value ? value : "", nullptr, 10));
}

bool is(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

bool subLog(const char* element) {
  return is(element, "FenlowBackupLog") || is(element, "CacheMemoryLog") ||
         is(element, "NvsramLog");
}

// Prints the line of one attribute of a known element.
void attribute(const char* element, const char* name, const char* value) {
  if (is(element, "ControllerHardwareLog")) {
    if (is(name, "controllerID")) property(1, 47, "Controller ID", number(value));
    if (is(name, "deviceName")) property(1, 47, "Controller Model", value);
    if (is(name, "version")) property(1, 47, "Log Version", number(value));
    if (is(name, "serialNumber")) {
      property(1, 47, "Controller Serial Number", value);
      CONFIGOUT->write("\n");
    }
  } else if (is(element, "HardwareLog")) {
    if (is(name, "hardwareType")) {
      char field[64];
      getFormattedString(1, "Hardware Log", 47, field);
      CONFIGOUT->write(std::string(field) + "\n");
      property(2, 47, "Hardware Type",
               getHardwareTypeString(static_cast<long>(std::strtoul(value, nullptr, 10))));
    }
    if (is(name, "hardwareStatus")) {
      property(2, 47, "Hardware Status",
               getHardwareStatusString(static_cast<long>(std::strtoul(value, nullptr, 10))));
      CONFIGOUT->write("\n");
    }
  } else if (is(element, "FenlowBackupLog")) {
    if (is(name, "nandNumBlocks")) property(2, 47, "Number of NAND Blocks ", number(value));
    if (is(name, "nandNumBadBlocks")) property(2, 47, "Number of Bad NAND Blocks", number(value));
  } else if (is(element, "CacheMemoryLog")) {
    if (is(name, "correctableErrorCount")) {
      property(2, 65, "ECC Correctable Error Count", number(value));
    }
    if (is(name, "noncorrectableErrorCount")) {
      property(2, 65, "ECC Non-Correctable Error Count", number(value));
    }
    if (is(name, "initScrubCorrectableErrorCount")) {
      property(2, 65, "ECC Initialization Scrub Correctable Error Count", number(value));
    }
    if (is(name, "initScrubNonCorrectableErrorCount")) {
      property(2, 65, "ECC Initialization Scrub Non-Correctable Error Count", number(value));
    }
  } else if (is(element, "NvsramLog")) {
    if (is(name, "nvsramCrcComparison")) {
      property(2, 47, "CRC Calculation Match",
               std::strtoul(value, nullptr, 10) != 0 ? "True" : "False");
    }
  }
  if (subLog(element) && is(name, "asciiLogData")) property(2, 47, "Hardware Log Data", value);
}

}  // namespace

void printHardwareLog(char* text, unsigned long length) {
  CONFIGOUT->write("\nController Hardware Log\n");
  if (text == nullptr) return;
  SimpleXmlParser parser(text, std::strlen(text) < length ? std::strlen(text) : length);
  XmlAttributeList_C attributes;
  try {
    while (parser.parseNext()) {
      const char* element = parser.getElementName();
      if (element == nullptr) continue;
      bool known =
          is(element, "ControllerHardwareLog") || is(element, "HardwareLog") || subLog(element);
      if (known && parser.isAttribute() && parser.getAttributeName() != nullptr) {
        const char* name = parser.getAttributeName();
        const char* value = parser.getAttributeValue() ? parser.getAttributeValue() : "";
        attributes.Append(name, value);
        attribute(element, name, value);
      }
      if (parser.isElementEnd() && is(element, "ControllerHardwareLog")) return;
    }
  } catch (const SimpleXmlException&) {
    // A malformed document ends the log where it broke.
  }
}

}  // namespace velkor::cli
