// The text writer: "name = value" lines, headed sections for nested objects
// and arrays, and column tables for arrays of objects and for the members
// between "Begin Table" and "End Table".
#pragma once

#include <string>
#include <vector>

#include "tolmar/infra/Writers.h"

namespace tolmar::json {

class LWriter : public Writer, private ConstVisitor {
 public:
  void Write(const Object& value) override;
  void Write(const Array& value) override;
  void Write(const String& value) override;
  void Write(const Number& value) override;
  void Write(const Unsigned& value) override;
  void Write(const Boolean& value) override;
  void Write(const Null& value) override;
  void Write(const UnknownElement& value) override;

 private:
  struct Column {
    std::string header;
    size_t width = 0;
    int alignment = 1;  // 2: right
    unsigned counter = 0;
  };

  void Visit(const Array& v) override { Write(v); }
  void Visit(const Object& v) override { Write(v); }
  void Visit(const Number& v) override { Write(v); }
  void Visit(const Unsigned& v) override { Write(v); }
  void Visit(const String& v) override { Write(v); }
  void Visit(const Boolean& v) override { Write(v); }
  void Visit(const Null& v) override { Write(v); }

  void collectColumns(const Object& first);
  void fitColumns(const Array& rows);
  // Cells of one row; nested arrays and objects are queued for after the table.
  std::vector<std::string> fillRow(const Object& row,
                                   std::vector<std::pair<std::string, UnknownElement>>* queued);
  void writeSeparator();
  void writeCells(const std::vector<std::string>& cells, bool blankAmpersand);

  bool tableBusy_ = false;
  std::vector<Column> columns_;
  int gap_ = 1;
};

}  // namespace tolmar::json
