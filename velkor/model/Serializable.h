// The root of every class that writes itself through a Writer.
#pragma once

class Writer;

class Serializable {
 public:
  virtual ~Serializable() = default;
  // The run-time class test: true for the class's own name and its bases'.
  // The bodies (true for "Serializable", the name "Serializable") are what
  // subclasses fall back to.
  virtual bool isInstanceOf(const char* className) const = 0;
  virtual const char* typeName() const = 0;
  // The XML element and JSON object name.
  virtual const char* serializedName() const { return "Serializable"; }
  virtual void writeTo(Writer*) const {}
  virtual void writeToXML(Writer*) const {}
};
