// The tabular form of the program's own XML documents: every element on a
// heading line indented by its depth, every attribute on a dotted line below.
// It is a character scanner over the simple shape of that XML, not a parser.
#pragma once

#include <string>

#include "velkor/cli/display/DisplayStream.h"

namespace velkor::cli {

// What a tabular printer shows for element and attribute names.
class XmlTableNames {
 public:
  virtual ~XmlTableNames() = default;
  // The heading of an element, and the width of its field.
  virtual std::string elementHeading(const std::string& tag) const { return tag; }
  virtual unsigned elementWidth() const { return 40; }
  // The 49-character label of an attribute of the element whose heading is
  // section; name is as copied (with its separating blank).
  virtual std::string attributeLabel(const std::string& section, const std::string& name) const;
};

// Prints the document with the given names; a null stream means standard output.
void printXmlTable(const char* text, DisplayStream* out, const XmlTableNames& names);
// The plain tabular form: tags and attribute names as they are.
void printXML(const char* text, DisplayStream* out);
// The statistics and log documents, with readable labels.
void printStatisticsData(const char* text, DisplayStream* out);

}  // namespace velkor::cli
