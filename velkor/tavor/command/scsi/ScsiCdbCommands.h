// The SCSI commands that are one command block with a fixed buffer: the
// constructor takes the caller's parameters and output record, the call
// sends the block, and after a clean send the record holds the answer.
#pragma once

#include <cstdint>
#include <vector>

#include "velkor/tavor/command/scsi/ScsiCommand.h"
#include "velkor/tavor/command/scsi/ScsiRecords.h"
#include "velkor/tavor/common/Bitset.h"

class TestUnitReady : public ScsiCommand {
 public:
  bool sendCommand(SCSIDevice& device) override;
};

// INQUIRY, EVPD and page, into the caller's buffer.
class InquiryCommand : public ScsiCommand {
 public:
  InquiryCommand(void* buffer, uint32_t length, bool vpd, uint8_t page)
      : buffer_(buffer), length_(length), vpd_(vpd), page_(page) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  void* buffer_;
  uint32_t length_;
  bool vpd_;
  uint8_t page_;
};

class ReportStandardInquiry : public InquiryCommand {
 public:
  explicit ReportStandardInquiry(_StandardInquiry& r) : InquiryCommand(&r, 95, false, 0) {}
};
class SCSIIdentify : public InquiryCommand {
 public:
  SCSIIdentify(unsigned char* buffer, const unsigned int& length)
      : InquiryCommand(buffer, length, false, 0) {}
};
class VPDPage80 : public InquiryCommand {
 public:
  explicit VPDPage80(_VPD_PAGE_80& r) : InquiryCommand(&r, 255, true, 0x80) {}
};
class VPDPage86 : public InquiryCommand {
 public:
  explicit VPDPage86(_VPD_PAGE_86& r) : InquiryCommand(&r, 64, true, 0x86) {}
};
class VPDPageD0 : public InquiryCommand {
 public:
  explicit VPDPageD0(_VPD_PAGE_D0& r) : InquiryCommand(&r, 60, true, 0xD0) {}
};
class SCSIReadVPDPage : public InquiryCommand {
 public:
  SCSIReadVPDPage(unsigned char* buffer, const unsigned int& length, unsigned char page)
      : InquiryCommand(buffer, length, true, page) {}
};

// REQUEST SENSE: always from the device, never from the cache.
class SCSIRequestSense : public ScsiCommand {
 public:
  SCSIRequestSense(unsigned char* buffer, const unsigned int& length)
      : buffer_(buffer), length_(length) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  unsigned char* buffer_;
  uint32_t length_;
};

// MODE SENSE(10) of one page and subpage.
class SCSIModeSense : public ScsiCommand {
 public:
  SCSIModeSense(unsigned char* buffer, const unsigned int& length, unsigned char page,
                unsigned char subpage)
      : buffer_(buffer), length_(length), page_(page), subpage_(subpage) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  unsigned char* buffer_;
  uint32_t length_;
  uint8_t page_, subpage_;
};

class ModeSelect6 : public ScsiCommand {
 public:
  ModeSelect6(const unsigned char* buffer, const unsigned char& length)
      : buffer_(buffer), length_(length) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  const unsigned char* buffer_;
  uint8_t length_;
};

class SCSIModeSelect : public ScsiCommand {
 public:
  SCSIModeSelect(unsigned char* buffer, const unsigned int& length, unsigned char pf,
                 unsigned char sp)
      : buffer_(buffer), length_(length), pf_(pf), sp_(sp) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  unsigned char* buffer_;
  uint32_t length_;
  uint8_t pf_, sp_;
};

class SCSILogSelect : public ScsiCommand {
 public:
  SCSILogSelect(unsigned char* buffer, const unsigned int& length, unsigned char pageCode,
                unsigned char subpage, unsigned char pcr, unsigned char sp,
                unsigned char pageControl)
      : buffer_(buffer), length_(length), pageCode_(pageCode), subpage_(subpage), pcr_(pcr),
        sp_(sp), pageControl_(pageControl) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  unsigned char* buffer_;
  uint32_t length_;
  uint8_t pageCode_, subpage_, pcr_, sp_, pageControl_;
};

// LOG SENSE of one page into a fixed record; the allocation length of the
// block may exceed the record, the transfer never does.
class LogSenseCommand : public ScsiCommand {
 public:
  LogSenseCommand(void* record, uint32_t length, uint8_t pageByte, uint8_t parameterHigh,
                  uint8_t parameterLow, uint16_t allocation)
      : record_(record), length_(length), pageByte_(pageByte), parameterHigh_(parameterHigh),
        parameterLow_(parameterLow), allocation_(allocation) {}
  bool sendCommand(SCSIDevice& device) override;

 protected:
  virtual void convert() {}
  void* record_;
  uint32_t length_;

 private:
  uint8_t pageByte_, parameterHigh_, parameterLow_;
  uint16_t allocation_;
};

class ReadSSMLogPage : public LogSenseCommand {
 public:
  explicit ReadSSMLogPage(_SSMLOG_PAGE_11& r) : LogSenseCommand(&r, 12, 0x51, 0, 0, 256) {}
};
class ReadPDLogPage : public LogSenseCommand {
 public:
  explicit ReadPDLogPage(_PDLOG_PAGE_15& r) : LogSenseCommand(&r, 20, 0x55, 0, 0, 20) {}

 protected:
  void convert() override;
};
class ReadWLLPage : public LogSenseCommand {
 public:
  explicit ReadWLLPage(_WLL_PAGE_36& r) : LogSenseCommand(&r, 260, 0x76, 0, 0, 4096) {}

 protected:
  void convert() override;
};
class ReadWLLSmartPageParam0 : public LogSenseCommand {
 public:
  explicit ReadWLLSmartPageParam0(_WLL_PAGE_2F_PARAM_0& r)
      : LogSenseCommand(&r, 16, 0x6F, 0, 0, 16) {}
};
class ReadWLLSmartPageParam4 : public LogSenseCommand {
 public:
  explicit ReadWLLSmartPageParam4(_WLL_PAGE_2F_PARAM_4& r)
      : LogSenseCommand(&r, 12, 0x6F, 0, 4, 256) {}
};

// The supported log pages: sets the bit of every listed page code; bits
// already set stay set.
template <std::size_t N>
class SupportedLogPagesCommand : public ScsiCommand {
 public:
  explicit SupportedLogPagesCommand(Common::bitset<N>& pages) : pages_(pages) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  Common::bitset<N>& pages_;
};
using ReadSupportedLogPages = SupportedLogPagesCommand<256>;
using ReadNVMESupportedLogPages = SupportedLogPagesCommand<512>;

class SCSIReadCapacity10 : public ScsiCommand {
 public:
  SCSIReadCapacity10(const unsigned int& lba, READ_CAPACITY_10& r) : lba_(lba), record_(r) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  uint32_t lba_;
  READ_CAPACITY_10& record_;
};

class SCSIReadCapacity16 : public ScsiCommand {
 public:
  SCSIReadCapacity16(const unsigned long long& lba, READ_CAPACITY_16& r) : lba_(lba), record_(r) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  uint64_t lba_;
  READ_CAPACITY_16& record_;
};

// READ and WRITE of whole blocks; the length must be a whole number of
// blocks of the given size, else nothing is sent.
class BlockTransferCommand : public ScsiCommand {
 public:
  BlockTransferCommand(bool write, bool sixteen, uint64_t lba, unsigned char* buffer,
                       uint32_t length, uint16_t blockSize)
      : write_(write), sixteen_(sixteen), lba_(lba), buffer_(buffer), length_(length),
        blockSize_(blockSize) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  bool write_, sixteen_;
  uint64_t lba_;
  unsigned char* buffer_;
  uint32_t length_;
  uint16_t blockSize_;
};

class SCSIRead10 : public BlockTransferCommand {
 public:
  SCSIRead10(const unsigned int& lba, unsigned char* buffer, unsigned int length,
             unsigned short blockSize)
      : BlockTransferCommand(false, false, lba, buffer, length, blockSize) {}
};
class SCSIWrite10 : public BlockTransferCommand {
 public:
  // Blocks of 512 bytes unless the device's block size is given.
  SCSIWrite10(const unsigned int& lba, unsigned char* buffer, unsigned int length,
              unsigned short blockSize = 512)
      : BlockTransferCommand(true, false, lba, buffer, length, blockSize) {}
};
class SCSIRead16 : public BlockTransferCommand {
 public:
  SCSIRead16(const unsigned long long& lba, unsigned char* buffer, unsigned int length,
             unsigned short blockSize)
      : BlockTransferCommand(false, true, lba, buffer, length, blockSize) {}
};
class SCSIWrite16 : public BlockTransferCommand {
 public:
  SCSIWrite16(const unsigned long long& lba, unsigned char* buffer, unsigned int length,
              unsigned short blockSize)
      : BlockTransferCommand(true, true, lba, buffer, length, blockSize) {}
};

class SCSISanitize : public ScsiCommand {
 public:
  SCSISanitize(unsigned char* buffer, const unsigned int& length, unsigned char serviceAction,
               unsigned char ause)
      : buffer_(buffer), length_(length), serviceAction_(serviceAction), ause_(ause) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  unsigned char* buffer_;  // kept, not sent: the command builds its own list
  uint32_t length_;
  uint8_t serviceAction_, ause_;
  uint8_t parameters_[8] = {};
};

// REPORT SUPPORTED OPERATION CODES: always from the device.
class SCSIReportSupportedOpCodes : public ScsiCommand {
 public:
  SCSIReportSupportedOpCodes(unsigned char* buffer, const unsigned int& length,
                             unsigned char opcode, unsigned char serviceAction,
                             unsigned char options)
      : buffer_(buffer), length_(length), opcode_(opcode), serviceAction_(serviceAction),
        options_(options) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  unsigned char* buffer_;
  uint32_t length_;
  uint8_t opcode_, serviceAction_, options_;
};

// The controller's scan for new devices: no data, transfer type 3.
class CISSScan : public ScsiCommand {
 public:
  bool sendCommand(SCSIDevice& device) override;
};

// READ BUFFER mode 05h: the device's own buffer, read once to learn its
// size and again at that size, until two reads agree.
class ReadSOB : public ScsiCommand {
 public:
  static constexpr uint32_t kFirstRead = 1024;
  static constexpr uint32_t kMaxSize = 0xFFFFFF;  // the block's 24-bit length
  static constexpr int kMaxRounds = 3;

  bool sendCommand(SCSIDevice& device) override;
  const unsigned char* pBuffer() const { return buffer_.empty() ? nullptr : buffer_.data(); }
  std::size_t size() const { return buffer_.size(); }

 private:
  bool readInto(SCSIDevice& device, std::vector<uint8_t>& buffer);
  std::vector<uint8_t> buffer_;
};
