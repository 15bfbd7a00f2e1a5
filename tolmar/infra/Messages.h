// Numbered messages printed through the console printer, and the
// terminology that status templates are expanded with.
#pragma once

#include <cstdint>
#include <string>

#include "tolmar/infra/FileIO.h"

namespace tolmar {

// Message ids used by name.
inline constexpr int32_t kMsgText = 0x1;          // "%s"
inline constexpr int32_t kMsgExitCode = 0x80002;  // the last line of a run; flushes

// One message being printed: its id and looked-up text.
class CtMessage {
 public:
  explicit CtMessage(int32_t id) : id_(id) {}
  // The row's text, or an empty text when no row has the id.
  const std::string& getText();

 private:
  int32_t id_;
  std::string text_;
};

// Formats the message (the arguments as printf takes them) and hands it to
// the console printer. Unknown ids print nothing.
void printMessage(int32_t id, ...);
// Same, into an open file; -1 when the write failed, else 0.
int printMessageToFile(FileHandle* file, int32_t id, ...);
// Prints a text through the console printer (no flush).
void printToOutput(const std::string& text);
// Formats a printf-style text without a length limit.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The words of a controller's terminology, chosen by its OEM code.
class Resource {
 public:
  static Resource& getInstance();
  void setOem(int32_t oem);
  int32_t getOem() const { return oem_; }
  bool hasTerms() const { return controller_ != nullptr; }

  // Template row 0 to 124 with the placeholders replaced; empty for rows the
  // table does not hold.
  std::string expand(int32_t index) const;

  const char* vdShort() const { return vdShort_; }
  const char* vdLong() const { return vdLong_; }
  const char* reconstruction() const { return reconstruction_; }
  const char* diskGroup() const { return diskGroup_; }
  const char* diskGroups() const { return diskGroups_; }
  const char* controller() const { return controller_; }
  const char* epd() const { return epd_; }
  const char* jbod() const { return jbod_; }
  const char* pd() const { return pd_; }
  const char* hotSpare() const { return hotSpare_; }
  const char* dataProtection() const { return dataProtection_; }
  const char* bbu() const { return bbu_; }
  const char* migrate() const { return migrate_; }
  const char* hotSpare2() const { return hotSpare2_; }

 private:
  int32_t oem_ = 0;
  const char* vdShort_ = nullptr;
  const char* vdLong_ = nullptr;
  const char* reconstruction_ = nullptr;
  const char* diskGroup_ = nullptr;
  const char* diskGroups_ = nullptr;
  const char* controller_ = nullptr;
  const char* epd_ = nullptr;
  const char* jbod_ = nullptr;
  const char* pd_ = nullptr;
  const char* hotSpare_ = nullptr;
  const char* dataProtection_ = nullptr;
  const char* bbu_ = nullptr;
  const char* migrate_ = nullptr;
  const char* hotSpare2_ = nullptr;
};

// The template with the terminology of the last setOem. The text is the
// caller's copy.
std::string expandObjectPlaceholders(const Resource& resource, int32_t index);

}  // namespace tolmar
