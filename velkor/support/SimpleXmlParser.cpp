#include "velkor/support/SimpleXmlParser.h"

#include <cstdlib>
#include <cstring>

namespace {

bool isXmlWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int numberBase(const char* value) { return (value[0] == '0' && value[1] == 'x') ? 16 : 10; }

struct XmlEntity {
  const char* name;
  size_t length;
  char character;
};

constexpr XmlEntity kXmlEntities[] = {
    {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
};

}  // namespace

void decodeXmlEntities(char* text) {
  if (text == nullptr || strchr(text, '&') == nullptr) return;
  char* out = text;
  for (const char* in = text; *in != '\0';) {
    bool replaced = false;
    if (*in == '&') {
      for (const auto& e : kXmlEntities) {
        if (strncmp(in, e.name, e.length) == 0) {
          *out++ = e.character;
          in += e.length;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) *out++ = *in++;
  }
  *out = '\0';
}

void SimpleXmlParser::attach(char* text, size_t length) {
  start = cursor = text;
  end = text == nullptr ? nullptr : text + length;
  flags = 0;
  pendingChar = 0;
  elementName = attributeName = attributeValue = nullptr;
}

int SimpleXmlParser::invalidate() {
  flags = 0;
  pendingChar = 0;
  elementName = attributeName = attributeValue = nullptr;
  cursor = end;
  return 0;
}

void SimpleXmlParser::skipWhite() {
  while (!atEnd() && isXmlWhite(*cursor)) ++cursor;
}

void SimpleXmlParser::fail(char* at) {
  throw SimpleXmlException{*at, static_cast<unsigned long>(at - start)};
}

bool SimpleXmlParser::closeEmpty() {
  // cursor is at the "/".
  char* slash = cursor;
  *cursor++ = '\0';
  if (atEnd()) {
    elementName = nullptr;
    return false;
  }
  if (*cursor != '>') {
    elementName = nullptr;
    *slash = '/';  // report the offending character as it was
    fail(slash);
  }
  ++cursor;
  flags |= kEmptyElement | kElementEnd;
  return true;
}

bool SimpleXmlParser::parseNext() {
  bool insideTag = (flags & kAttribute) != 0;
  attributeName = attributeValue = nullptr;
  flags = 0;
  if (start == nullptr) return false;
  if (pendingChar != 0) {
    *cursor = pendingChar;
    pendingChar = 0;
  }
  for (;;) {
    if (atEnd()) return flags != 0;
    if (!insideTag) {
      char* lt = static_cast<char*>(memchr(cursor, '<', static_cast<size_t>(end - cursor)));
      if (lt == nullptr) {
        cursor = end;
        return false;
      }
      *lt = '\0';
      cursor = lt + 1;
      if (atEnd()) return false;
      if (*cursor == '/') {
        ++cursor;
        char* name = cursor;
        while (!atEnd() && *cursor != '>' && !isXmlWhite(*cursor)) ++cursor;
        if (atEnd()) {
          elementName = nullptr;
          return false;
        }
        const bool closed = *cursor == '>';
        *cursor++ = '\0';
        if (!closed) {
          while (!atEnd() && *cursor != '>') ++cursor;
          if (!atEnd()) ++cursor;
        }
        elementName = name;
        flags = kElementEnd;
        return true;
      }
      char* name = cursor;
      while (!atEnd() && *cursor != '>' && *cursor != '/' && !isXmlWhite(*cursor)) ++cursor;
      if (atEnd()) {
        elementName = nullptr;
        return false;
      }
      elementName = name;
      flags = kElementStart;
      if (*cursor == '>') {
        *cursor++ = '\0';
        return true;
      }
      if (*cursor == '/') {
        if (!closeEmpty()) return false;
        return true;
      }
      *cursor++ = '\0';  // white space after the name
    }
    bool finishedTag = false;
    const bool produced = readInsideTag((flags & kElementStart) != 0, finishedTag);
    if (!finishedTag) return produced;
    insideTag = false;  // the start tag ended without a token: go on to the next tag
  }
}

bool SimpleXmlParser::readInsideTag(bool startedHere, bool& finishedTag) {
  skipWhite();
  if (atEnd()) return flags != 0;
  if (*cursor == '>') {
    *cursor++ = '\0';
    if (startedHere) return true;
    finishedTag = true;
    return false;
  }
  if (*cursor == '/') {
    if (!closeEmpty()) return false;
    return true;
  }
  char* name = cursor;
  while (!atEnd() && *cursor != '=' && *cursor != '>' && *cursor != '/' && !isXmlWhite(*cursor)) {
    ++cursor;
  }
  if (atEnd()) {
    attributeName = nullptr;
    return false;
  }
  attributeName = name;
  flags |= kAttribute;
  if (isXmlWhite(*cursor)) {
    *cursor++ = '\0';
    skipWhite();
    if (atEnd()) return true;
    if (*cursor != '=') {
      pendingChar = *cursor;
      *cursor = '\0';
      return true;
    }
  } else if (*cursor == '>' || *cursor == '/') {
    pendingChar = *cursor;
    *cursor = '\0';
    return true;
  }
  // cursor is at "=".
  *cursor++ = '\0';
  skipWhite();
  if (atEnd()) return true;
  const char quote = *cursor;
  if (quote != '"' && quote != '\'') fail(cursor);
  ++cursor;
  char* closing = static_cast<char*>(memchr(cursor, quote, static_cast<size_t>(end - cursor)));
  if (closing == nullptr) {
    cursor = end;
    return true;  // value cut off: reported once, without a value
  }
  *closing = '\0';
  attributeValue = cursor;
  cursor = closing + 1;
  decodeXmlEntities(attributeValue);
  return true;
}

unsigned long SimpleXmlParser::getULONG() const {
  if (attributeValue == nullptr) return 0;
  return strtoul(attributeValue, nullptr, numberBase(attributeValue));
}

long SimpleXmlParser::getLONG() const {
  if (attributeValue == nullptr) return 0;
  return strtol(attributeValue, nullptr, numberBase(attributeValue));
}

unsigned long long SimpleXmlParser::getULONGLONG() const {
  if (attributeValue == nullptr) return 0;
  return strtoull(attributeValue, nullptr, numberBase(attributeValue));
}

long long SimpleXmlParser::getLONGLONG() const {
  if (attributeValue == nullptr) return 0;
  return strtoll(attributeValue, nullptr, numberBase(attributeValue));
}

double SimpleXmlParser::getDOUBLE() const {
  if (attributeValue == nullptr) return 0;
  return strtod(attributeValue, nullptr);
}
