#include "XmlCheck.h"

#include <set>
#include <vector>

namespace modeltest {

namespace {
bool nameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}
bool nameChar(char c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string checkEntities(const std::string& value) {
  static const char* entities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '<') return "'<' in a value";
    if (value[i] == '&') {
      bool ok = false;
      for (const char* e : entities)
        if (value.compare(i, std::string(e).size(), e) == 0) ok = true;
      if (!ok) return "bad entity in '" + value + "'";
    }
    if (static_cast<unsigned char>(value[i]) < 0x20 && !space(value[i]))
      return "control character in a value";
  }
  return "";
}
}  // namespace

std::string xmlProblem(const std::string& t) {
  std::vector<std::string> open;
  size_t i = 0;
  bool rootSeen = false;
  auto at = [&](const std::string& what) { return what + " at offset " + std::to_string(i); };
  while (i < t.size()) {
    if (t[i] != '<') {
      if (!space(t[i]) && open.empty()) return at("text outside the root");
      if (t[i] == '&' || t[i] == '>') {
        std::string p = checkEntities(t.substr(i, 8));
        if (t[i] == '>' || !p.empty()) return at("stray markup character");
      }
      ++i;
      continue;
    }
    ++i;
    if (i < t.size() && t[i] == '?') {  // declaration
      size_t e = t.find("?>", i);
      if (e == std::string::npos) return at("unterminated declaration");
      i = e + 2;
      continue;
    }
    if (t.compare(i, 3, "!--") == 0) {
      size_t e = t.find("-->", i);
      if (e == std::string::npos) return at("unterminated comment");
      i = e + 3;
      continue;
    }
    bool closing = i < t.size() && t[i] == '/';
    if (closing) ++i;
    size_t s = i;
    if (i >= t.size() || !nameStart(t[i])) return at("bad element name");
    while (i < t.size() && nameChar(t[i])) ++i;
    std::string name = t.substr(s, i - s);
    if (closing) {
      while (i < t.size() && space(t[i])) ++i;
      if (i >= t.size() || t[i] != '>') return at("bad end tag");
      ++i;
      if (open.empty() || open.back() != name) return at("mismatched end tag " + name);
      open.pop_back();
      continue;
    }
    if (open.empty() && rootSeen) return at("second root element");
    rootSeen = true;
    std::set<std::string> attributes;
    for (;;) {
      bool hadSpace = false;
      while (i < t.size() && space(t[i])) {
        ++i;
        hadSpace = true;
      }
      if (i >= t.size()) return at("unterminated tag");
      if (t[i] == '>') {
        ++i;
        open.push_back(name);
        break;
      }
      if (t[i] == '/') {
        if (i + 1 >= t.size() || t[i + 1] != '>') return at("bad empty-element tag");
        i += 2;
        break;
      }
      if (!hadSpace) return at("no blank before an attribute");
      size_t a = i;
      if (!nameStart(t[i])) return at("bad attribute name");
      while (i < t.size() && nameChar(t[i])) ++i;
      std::string attr = t.substr(a, i - a);
      if (!attributes.insert(attr).second) return at("attribute " + attr + " twice in " + name);
      if (i >= t.size() || t[i] != '=') return at("attribute without value");
      ++i;
      if (i >= t.size() || (t[i] != '"' && t[i] != '\'')) return at("unquoted value");
      char q = t[i++];
      size_t e = t.find(q, i);
      if (e == std::string::npos) return at("unterminated value");
      std::string p = checkEntities(t.substr(i, e - i));
      if (!p.empty()) return at(p);
      i = e + 1;
    }
  }
  if (!open.empty()) return "unclosed element " + open.back();
  if (!rootSeen) return "no root element";
  return "";
}

}  // namespace modeltest
