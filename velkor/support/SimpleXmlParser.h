// An in-place pull tokenizer for the configuration XML that the XML writer
// produces: start tags with attributes, empty-element tags and end tags.
// It writes NUL bytes into the text and hands out pointers into it.
#pragma once

#include <cstddef>
#include <cstdint>

struct SimpleXmlException {
  char character;
  unsigned long offset;
};

class SimpleXmlParser {
 public:
  // Token flags.
  static constexpr int kElementStart = 1;
  static constexpr int kAttribute = 2;
  static constexpr int kEmptyElement = 4;
  static constexpr int kElementEnd = 8;

  SimpleXmlParser() = default;
  SimpleXmlParser(char* text, size_t length) { attach(text, length); }

  void attach(char* text, size_t length);
  int invalidate();
  // True when a token was produced; false at the end of the text or when the
  // text ends inside a tag. Throws SimpleXmlException on malformed input.
  bool parseNext();

  unsigned long getULONG() const;
  long getLONG() const;
  unsigned long long getULONGLONG() const;
  long long getLONGLONG() const;
  double getDOUBLE() const;

  int getFlags() const { return flags; }
  const char* getElementName() const { return elementName; }
  const char* getAttributeName() const { return attributeName; }
  const char* getAttributeValue() const { return attributeValue; }
  bool isElementStart() const { return (flags & kElementStart) != 0; }
  bool isAttribute() const { return (flags & kAttribute) != 0; }
  bool isElementEnd() const { return (flags & kElementEnd) != 0; }

  char* start = nullptr;
  char* end = nullptr;
  char* cursor = nullptr;
  int flags = 0;
  char pendingChar = 0;
  char* elementName = nullptr;
  char* attributeName = nullptr;
  char* attributeValue = nullptr;

 private:
  enum class TagStep { kToken, kContinue, kEndOfText };
  bool atEnd() const { return cursor >= end; }
  void skipWhite();
  [[noreturn]] void fail(char* at);
  // Handles a "/" inside a tag; true when "/>" closed it.
  bool closeEmpty();
  bool readInsideTag(bool startedHere, bool& finishedTag);
};

// Replaces the five predefined entity references of an attribute value in
// place (the text only shrinks); other "&" sequences are left as they are.
void decodeXmlEntities(char* text);
