#include "velkor/model/CSVWriter.h"

#include <cstring>
#include <string>

bool CSVWriter::isInstanceOf(const char* className) const {
  return className && std::strcmp(className, "CSVWriter") == 0;
}

void CSVWriter::append(const char* text) {
  if (text) out_.append(std::string_view(text));
}

void CSVWriter::writeULong(unsigned long value) { writeUInt(static_cast<unsigned>(value)); }

void CSVWriter::writeRawString(const char* text) {
  if (text && *text) out_.append(std::string_view(text));
}

void CSVWriter::writeInt(int value) { out_.append(std::to_string(value) + ","); }

void CSVWriter::writeUInt(unsigned int value) { out_.append(std::to_string(value) + ","); }

void CSVWriter::writeU64(uint64_t value) { out_.append(std::to_string(value) + ","); }
