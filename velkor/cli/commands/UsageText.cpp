#include "velkor/cli/commands/UsageText.h"

namespace velkor::cli {

namespace {
constexpr size_t kParamWidth = 22;
}

bool UsageContext::namedFeature(std::string_view name) const {
  return facts != nullptr && adapter >= 0 && facts->exists(adapter) &&
         facts->feature(adapter, name) == 1;
}

bool UsageContext::namedOfaEnabled() const {
  return facts != nullptr && adapter >= 0 && facts->exists(adapter) && facts->ofaEnabled(adapter);
}

UsageText& UsageText::usage(std::string_view form) { return led(" Usage: ", form); }

UsageText& UsageText::led(std::string_view lead, std::string_view form) {
  text_.append(lead).append(form).append("\n");
  return *this;
}

UsageText& UsageText::example(std::string_view line) { return led(" Example: ", line); }

UsageText& UsageText::separator(int n) {
  text_.append(" ").append(static_cast<size_t>(n), '=').append("\n\n");
  return *this;
}

UsageText& UsageText::description(std::string_view text) {
  text_.append(" ").append(text).append("\n\n");
  return *this;
}

UsageText& UsageText::param(std::string_view name, std::string_view text) {
  std::string padded(name);
  if (padded.size() < kParamWidth) padded.resize(kParamWidth, ' ');
  text_.append("   ").append(padded).append(": ").append(text).append("\n");
  return *this;
}

UsageText& UsageText::more(std::string_view text) {
  text_.append(3 + kParamWidth + 2, ' ').append(text).append("\n");
  return *this;
}

UsageText& UsageText::line(std::string_view raw) {
  text_.append(raw).append("\n");
  return *this;
}

UsageText& UsageText::blank() {
  text_.append("\n");
  return *this;
}

UsageText& UsageText::someControllers() {
  return line(" Some controllers do not support this operation.");
}

UsageText& UsageText::notSupported() {
  return line(" * Controller(s) detected do not support this operation.");
}

}  // namespace velkor::cli
