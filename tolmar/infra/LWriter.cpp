#include "tolmar/infra/LWriter.h"

#include <cstdio>

namespace tolmar::json {

namespace {

bool isSizeName(const std::string& name) {
  return name == "SIZE" || name == "Size" || name == "size";
}

std::string withoutAmpersand(const std::string& name) {
  if (!name.empty() && name.back() == '&') return name.substr(0, name.size() - 1);
  return name;
}

// Control and escape bytes of a value (firmware texts such as a product
// name or a key id) never reach the terminal: each is shown as \xNN. A line
// end is kept where the value is a text of its own lines; a table cell is one
// line.
std::string printable(const std::string& text, bool keepLineEnds) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && !(keepLineEnds && (c == '\n' || c == '\t'))) || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string cellText(const UnknownElement& element) {
  return printable(toText(element).text, false);
}

std::string nestedCell(const std::string& name, unsigned counter) {
  char buf[300];
  std::snprintf(buf, sizeof buf, "<%s %u>", name.c_str(), counter);
  return buf;
}

}  // namespace

void LWriter::Write(const Number& value) {
  if (value.DisplayFormat() == kSignedHex) {
    printf("0x%X", static_cast<unsigned>(value.Value() & 0xFFFFFFFFul));
  } else {
    printf("%ld", value.Value());
  }
}

void LWriter::Write(const Unsigned& value) {
  if (value.DisplayFormat() == kUnsignedInteger) {
    printf("%llu", value.Value());
  } else {
    printf("%.2lf", static_cast<double>(value.Value()));
  }
}

void LWriter::Write(const String& value) {
  const std::string text = printable(value.Value(), true);
  if (value.DisplayFormat() != kStringWrapped) {
    writeString(text);
    return;
  }
  writeChar('\n');
  for (size_t i = 0; i < text.size(); i += 48) {
    writeString(text.substr(i, 48));
    if (i + 48 <= text.size()) writeChar('\n');
  }
}

void LWriter::Write(const Boolean& value) { writeString(value.Value() ? "true" : "false"); }
void LWriter::Write(const Null&) { writeString("null"); }
void LWriter::Write(const UnknownElement& value) { value.Accept(*this); }

void LWriter::writeSeparator() {
  for (const Column& c : columns_) {
    writeChars('-', static_cast<int>(c.width));
    writeChars('-', gap_);
  }
  writeChar('\n');
}

void LWriter::writeCells(const std::vector<std::string>& cells, bool blankAmpersand) {
  for (size_t i = 0; i < columns_.size(); ++i) {
    const Column& c = columns_[i];
    std::string cell = i < cells.size() ? cells[i] : std::string();
    int fill = static_cast<int>(c.width) - static_cast<int>(cell.size());
    if (c.alignment == 2) writeChars(' ', fill);
    if (blankAmpersand && !cell.empty() && cell.back() == '&') {
      writeChars(' ', static_cast<int>(cell.size()));
    } else {
      writeString(cell);
    }
    if (c.alignment != 2) writeChars(' ', fill);
    writeChars(' ', gap_);
  }
  writeChar('\n');
}

void LWriter::Write(const Object& value) {
  bool inTable = false;
  std::vector<std::string> cells;
  for (auto it = value.Begin(); it != value.End(); ++it) {
    const std::string& name = it->name;
    if (name == "Begin Table") {
      inTable = true;
      columns_.clear();
      cells.clear();
      continue;
    }
    if (name == "End Table") {
      inTable = false;
      std::vector<std::string> headers;
      for (const Column& c : columns_) headers.push_back(c.header);
      writeCells(headers, true);
      writeSeparator();
      writeCells(cells, false);
      continue;
    }
    if (name == "Object Information") continue;
    if (inTable) {
      ElementText t = toText(it->element);
      Column c;
      c.header = name;
      const std::string text = printable(t.text, false);
      c.width = std::max(name.size(), text.size());
      c.alignment = t.kind;
      columns_.push_back(c);
      cells.push_back(text);
      continue;
    }
    bool nested = it->element.isArray() || it->element.isObject();
    if (name != "Legacy Message" && name != "Command Status" && name != "Response Data") {
      if (nested) {
        printf("\n%s%s", name.c_str(), " :\n");
        writeChars('=', static_cast<int>(name.size()));
        writeChar('\n');
      } else {
        writeString(withoutAmpersand(name));
        writeString(" = ");
      }
    }
    Write(it->element);
    writeChar('\n');
  }
}

void LWriter::collectColumns(const Object& first) {
  columns_.clear();
  for (auto it = first.Begin(); it != first.End(); ++it) {
    if (it->name == "Legacy Message") continue;
    Column c;
    c.header = it->name;
    c.width = it->name.size();
    c.alignment = isSizeName(it->name) ? 2 : toText(it->element).kind;
    columns_.push_back(c);
  }
}

void LWriter::fitColumns(const Array& rows) {
  for (auto row = rows.Begin(); row != rows.End(); ++row) {
    const Object* object = row->get<Object>();
    if (object == nullptr) continue;
    size_t i = 0;
    for (auto it = object->Begin(); it != object->End() && i < columns_.size(); ++it) {
      if (it->name == "Legacy Message") continue;
      bool nested = it->element.isArray() || it->element.isObject();
      std::string text = nested ? nestedCell(it->name, 999) : cellText(it->element);
      if (columns_[i].width < text.size()) columns_[i].width = text.size();
      ++i;
    }
  }
}

std::vector<std::string> LWriter::fillRow(
    const Object& row, std::vector<std::pair<std::string, UnknownElement>>* queued) {
  std::vector<std::string> cells;
  size_t i = 0;
  for (auto it = row.Begin(); it != row.End() && i < columns_.size(); ++it) {
    if (it->name == "Legacy Message") continue;
    bool nested = it->element.isArray() || it->element.isObject();
    std::string text;
    if (nested) {
      text = nestedCell(it->name, columns_[i].counter);
      queued->emplace_back(text, it->element);
    } else {
      text = cellText(it->element);
    }
    ++columns_[i].counter;
    cells.push_back(text);
    ++i;
  }
  return cells;
}

void LWriter::Write(const Array& value) {
  if (tableBusy_ || value.Empty()) return;
  tableBusy_ = true;
  writeChar('\n');
  const Object* first = value.Begin()->get<Object>();
  if (first == nullptr) {
    tableBusy_ = false;
    return;
  }
  collectColumns(*first);
  fitColumns(value);
  std::vector<std::string> headers;
  for (const Column& c : columns_) headers.push_back(c.header);
  writeSeparator();
  writeCells(headers, true);
  writeSeparator();
  std::vector<std::pair<std::string, UnknownElement>> queued;
  for (auto row = value.Begin(); row != value.End(); ++row) {
    const Object* object = row->get<Object>();
    if (object == nullptr) continue;
    writeCells(fillRow(*object, &queued), false);
  }
  writeSeparator();
  tableBusy_ = false;
  for (const auto& [heading, element] : queued) {
    printf("\n%s:\n", heading.c_str());
    writeChars('=', static_cast<int>(heading.size()));
    writeChar('\n');
    Write(element);
  }
}

}  // namespace tolmar::json
