// The console printer: every message goes to the screen, to the output file
// named on the command line, or to both. The screen can page; the file is
// written in blocks of up to 2,048 bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tolmar/infra/FileIO.h"

namespace tolmar {

class CtPrint {
 public:
  static constexpr uint8_t kScreen = 1;
  static constexpr uint8_t kFile = 2;
  static constexpr size_t kBlockSize = 2048;

  static CtPrint& getInstance();
  virtual ~CtPrint() = default;

  virtual void print(const std::string& text, bool flush) = 0;

  uint8_t getDest() const { return dest_; }
  void setDest(uint8_t dest) { dest_ = dest; }
  uint8_t getPaging() const { return paging_; }
  void setPaging(uint8_t lines) { paging_ = lines; }
  std::string getFileName() const { return fileName_; }
  void setFileName(const std::string& name) { fileName_ = name; }
  uint16_t getLineCount() const { return lineCount_; }
  void setLineCount(uint16_t count) { lineCount_ = count; }

  void screenOutputOff() { dest_ &= 0xFE; }
  void fileOutputOff() { dest_ &= 0xFD; }
  void fileOutputOn() { dest_ |= kFile; }

 protected:
  uint8_t dest_ = kScreen | kFile;
  uint8_t paging_ = 0;
  uint16_t lineCount_ = 0;
  std::string fileName_;
};

class OsCtPrint : public CtPrint {
 public:
  OsCtPrint() = default;
  ~OsCtPrint() override;

  void print(const std::string& text, bool flush) override;
  size_t pendingBytes() const { return buffer_.size(); }

 private:
  void printScreen(const std::string& text);
  // Writes the pending bytes (and, on a flush, the text); false when the
  // write failed and the caller must stop.
  bool writeBlock(const std::string& text, bool flush);

  std::string buffer_;
  std::unique_ptr<FileHandle> file_;
};

}  // namespace tolmar
