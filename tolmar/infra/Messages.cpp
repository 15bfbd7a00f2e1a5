#include "tolmar/infra/Messages.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "tolmar/infra/CtPrint.h"
#include "tolmar/infra/MessageTable.h"

namespace tolmar {

namespace {

std::string vformat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

std::string formatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  return text;
}

void printToOutput(const std::string& text) { CtPrint::getInstance().print(text, false); }

const std::string& CtMessage::getText() {
  text_.clear();
  for (size_t i = 0; i < kMessageRowCount; ++i) {
    if (kMessageRows[i].id == id_) {
      text_ = kMessageRows[i].text;
      break;
    }
  }
  return text_;
}

void printMessage(int32_t id, ...) {
  CtMessage message(id);
  const std::string& format = message.getText();
  if (format.empty()) return;
  va_list args;
  va_start(args, id);
  std::string text = vformat(format.c_str(), args);
  va_end(args);
  CtPrint::getInstance().print(text, id == kMsgExitCode);
}

int printMessageToFile(FileHandle* file, int32_t id, ...) {
  CtMessage message(id);
  const std::string& format = message.getText();
  if (format.empty()) return 0;
  va_list args;
  va_start(args, id);
  std::string text = vformat(format.c_str(), args);
  va_end(args);
  return FileIO::getInstance().writeText(file, text) == -1 ? -1 : 0;
}

Resource& Resource::getInstance() {
  static Resource instance;
  return instance;
}

void Resource::setOem(int32_t oem) {
  oem_ = oem;
  bool alt = oem == 3;
  vdShort_ = alt ? "LD" : "VD";
  vdLong_ = alt ? "Logical Drive" : "Virtual Drive";
  reconstruction_ = alt ? "Transformation" : "Reconstruction";
  diskGroup_ = alt ? "Array" : "Drive Group";
  diskGroups_ = alt ? "Arrays" : "Drive Groups";
  controller_ = alt ? "Adapter" : "Controller";
  epd_ = "EPD";
  jbod_ = "JBOD";
  pd_ = alt ? "Drive" : "PD";
  hotSpare_ = alt ? "Spare" : "Hot Spare";
  dataProtection_ = alt ? "Data Integrity" : "Data Protection";
  bbu_ = alt ? "Energy Pack" : "BBU";
  migrate_ = alt ? "Transformation" : "Migrate";
  hotSpare2_ = alt ? "Spare" : "HotSpare";
}

std::string Resource::expand(int32_t index) const {
  std::string text;
  for (size_t i = 0; i < kTemplateRowCount; ++i) {
    if (kTemplateRows[i].number == index) {
      text = kTemplateRows[i].text;
      break;
    }
  }
  if (!hasTerms()) return text;
  const std::pair<const char*, const char*> placeholders[] = {
      {"[STR_CTRL_OBJ]", controller_},
      {"[STR_VD_OBJ]", vdShort_},
      {"[STR_VD_DET_OBJ]", vdLong_},
      {"[STR_DG_OBJ]", diskGroup_},
      {"[STR_DGS_OBJ]", diskGroups_},
      {"[STR_PD_OBJ]", pd_},
      {"[STR_RECON_OBJ]", reconstruction_},
      {"[STR_OBJ_SPARE]", hotSpare_},
      {"[STR_JBOD_OBJ]", jbod_},
      {"[STR_EPD_OBJ]", epd_},
      {"[STR_OBJ_BBU]", bbu_},
      {"[STR_OBJ_MIGRATE]", migrate_},
      {"[STR_OBJ_SPARE2]", hotSpare2_},
  };
  for (const auto& [placeholder, term] : placeholders) {
    std::string key = placeholder;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
      text.replace(at, key.size(), term);
      at += std::char_traits<char>::length(term);
    }
  }
  return text;
}

std::string expandObjectPlaceholders(const Resource& resource, int32_t index) {
  return resource.expand(index);
}

}  // namespace tolmar
