// Raw SCSI commands to a drive: the generic node when the drive has one,
// the adapter driver's raw request otherwise, and the verdicts of both. A
// command that the host adapter or its driver ended is not the drive's
// success, and is not sent a second time.
#include <gtest/gtest.h>

#include <scsi/sg.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "tests/support/FakeOs.h"
#include "velkor/fsa/adapter/ScsiPassThrough.h"
#include "velkor/fsa/transport/FsaIoctls.h"

namespace {

constexpr int kAdapterFd = 900;
constexpr int kNodeFd = 901;

// Generic nodes and the adapter's node, answered by script.
class ScsiOs : public testsupport::FakeOs {
 public:
  std::map<std::string, std::string> files;  // sysfs files and their text
  std::vector<std::string> nodes;            // /dev/sgN that exist
  std::map<std::string, sg_scsi_id> ids;     // their SCSI addresses
  // The generic command's answer.
  int sgResult = 0;
  sg_io_hdr_t sgAnswer{};
  // The raw request's answer: an errno, or the reply words.
  int rawErrno = 0;
  std::vector<uint32_t> rawReply{0, 1, 0, 512, 0};
  std::vector<std::string> log;

  int stat(const char* path, struct stat* st) override {
    const std::string p(path);
    if (files.count(p) != 0 || std::find(nodes.begin(), nodes.end(), p) != nodes.end()) {
      *st = {};
      return 0;
    }
    errno = ENOENT;
    return -1;
  }
  int open(const char* path, int flags, mode_t mode) override {
    const std::string p(path);
    if (files.count(p) != 0) {
      reading_ = files[p];
      return kNodeFd + 50;
    }
    if (std::find(nodes.begin(), nodes.end(), p) != nodes.end()) {
      open_ = p;
      log.push_back(std::string("open ") + p + ((flags & O_ACCMODE) == O_RDWR ? " rw" : " ro"));
      return kNodeFd;
    }
    return FakeOs::open(path, flags, mode);
  }
  ssize_t read(int fd, void* buf, size_t count) override {
    if (fd != kNodeFd + 50) return FakeOs::read(fd, buf, count);
    const size_t n = std::min(count, reading_.size());
    std::memcpy(buf, reading_.data(), n);
    reading_.erase(0, n);
    return static_cast<ssize_t>(n);
  }
  int close(int fd) override { return fd == kNodeFd || fd == kNodeFd + 50 ? 0 : FakeOs::close(fd); }
  int ioctl(int fd, unsigned long request, void* arg) override {
    if (fd == kNodeFd && request == 0x2276) {
      *static_cast<sg_scsi_id*>(arg) = ids[open_];
      return 0;
    }
    if (fd == kNodeFd && request == 0x2285) {
      log.push_back("SG_IO " + open_);
      auto* h = static_cast<sg_io_hdr_t*>(arg);
      if (sgResult != 0) {
        errno = sgResult;
        return -1;
      }
      h->status = sgAnswer.status;
      h->masked_status = sgAnswer.masked_status;
      h->host_status = sgAnswer.host_status;
      h->driver_status = sgAnswer.driver_status;
      h->resid = sgAnswer.resid;
      h->sb_len_wr = sgAnswer.sb_len_wr;
      if (h->sb_len_wr > 0 && h->sbp != nullptr) std::memset(h->sbp, 0x70, h->sb_len_wr);
      return 0;
    }
    if (fd == kAdapterFd && request == FSACTL_SEND_RAW_SRB) {
      auto* block = static_cast<uint8_t*>(arg);
      uint32_t size = 0;
      std::memcpy(&size, block + 24, 4);
      rawRequest.assign(block, block + size);
      log.push_back("raw");
      if (rawErrno != 0) {
        errno = rawErrno;
        return -1;
      }
      for (size_t i = 0; i < rawReply.size(); ++i) std::memcpy(block + size + 4 * i, &rawReply[i], 4);
      return 0;
    }
    return FakeOs::ioctl(fd, request, arg);
  }
  std::vector<uint8_t> rawRequest;

 private:
  std::string reading_;
  std::string open_;
};

class ScsiPassThrough : public ::testing::Test {
 protected:
  void SetUp() override {
    auto os = std::make_unique<ScsiOs>();
    os_ = os.get();
    previous_ = platform::setOs(std::move(os));
    context_.comm = std::make_unique<FAUX_COMM_CONTEXT>();
    context_.comm->fd = kAdapterFd;
    context_.comm->scsiHostNumber = 3;
    drive_.busNumber = 0;  // channel 1 as the kernel numbers it
    drive_.target = 5;
  }
  void TearDown() override {
    context_.comm.reset();
    platform::setOs(std::move(previous_));
  }
  FSA_STATUS send(const std::vector<unsigned char>& cdb, FSA_SCSI_DATA_DIR direction = FSA_SCSI_DATA_IN,
                  int wantSense = 1) {
    data_.assign(512, 0);
    return faux_SendScsiCommand(&context_, &drive_, static_cast<unsigned>(cdb.size()), cdb.data(), &transferred_,
                                direction == FSA_SCSI_DATA_NONE ? nullptr : data_.data(),
                                direction == FSA_SCSI_DATA_NONE ? 0 : 512, direction, wantSense, &senseLength_,
                                sense_, sizeof sense_, &scsiStatus_, &srbStatus_);
  }
  void genericNodeBySysfs() {
    os_->files["/sys/class/scsi_device/3:1:5:0/device/generic/dev"] = "21:3\n";
    os_->nodes = {"/dev/sg3"};
  }

  ScsiOs* os_ = nullptr;
  std::unique_ptr<platform::Os> previous_;
  FSAAPI_CONTEXT context_;
  FSA_STORAGE_DEVICE drive_;
  std::vector<unsigned char> data_;
  unsigned transferred_ = 0xDEAD, senseLength_ = 0xDEAD, scsiStatus_ = 0xDEAD, srbStatus_ = 0xDEAD;
  unsigned char sense_[32] = {};
};

const std::vector<unsigned char> kInquiry{0x12, 0, 0, 2, 0, 0};

TEST(ScsiPassThroughStatus, MaskedStatusToRequestBlockStatus) {
  const std::pair<uint32_t, uint32_t> rows[] = {{0, 1},  {2, 1},  {8, 1}, {10, 1}, {4, 5}, {20, 5},
                                                {17, 2}, {1, 4},  {12, 4}, {21, 4}, {127, 4}};
  for (const auto& [masked, srb] : rows) EXPECT_EQ(srbStatusOfMaskedStatus(masked), srb) << masked;
}

// The generic node named by sysfs gets the command; its verdict is the
// drive's, a CHECK CONDITION included (driver status "sense" alone).
TEST_F(ScsiPassThrough, TheGenericNodeCarriesTheCommand) {
  genericNodeBySysfs();
  os_->sgAnswer.status = 2;
  os_->sgAnswer.masked_status = 1;
  os_->sgAnswer.driver_status = 0x08;
  os_->sgAnswer.resid = 12;
  os_->sgAnswer.sb_len_wr = 18;
  ASSERT_EQ(send(kInquiry), 1);
  EXPECT_EQ(os_->log, (std::vector<std::string>{"open /dev/sg3 ro", "SG_IO /dev/sg3"}));
  EXPECT_EQ(srbStatus_, 4u);
  EXPECT_EQ(transferred_, 500u);
  EXPECT_EQ(senseLength_, 18u);
  EXPECT_EQ(sense_[0], 0x70);
}

// A host adapter or driver failure is not the drive's answer: the call
// fails, the outputs stay, and the command is not sent again by the raw
// request.
TEST_F(ScsiPassThrough, AHostOrDriverFailureIsAFailure) {
  struct Row {
    unsigned host, driver;
  } rows[] = {{0x01, 0}, {0x07, 0}, {0, 0x06}, {0, 0x08 | 0x04}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.host) + "/" + std::to_string(r.driver));
    genericNodeBySysfs();
    os_->log.clear();
    os_->sgAnswer = {};
    os_->sgAnswer.host_status = static_cast<unsigned short>(r.host);
    os_->sgAnswer.driver_status = static_cast<unsigned short>(r.driver);
    srbStatus_ = transferred_ = 0xDEAD;
    EXPECT_EQ(send(kInquiry), 6);
    EXPECT_EQ(srbStatus_, 0xDEADu);
    EXPECT_EQ(transferred_, 0xDEADu);
    EXPECT_EQ(std::count(os_->log.begin(), os_->log.end(), "raw"), 0);
  }
}

// Without sysfs the nodes are searched in turn for the drive's address;
// a write opens the node read-write.
TEST_F(ScsiPassThrough, NodesAreSearchedByAddress) {
  os_->nodes = {"/dev/sg0", "/dev/sg1"};
  os_->ids["/dev/sg0"] = sg_scsi_id{3, 1, 4, 0, 0, 0, 0, {0, 0}};
  os_->ids["/dev/sg1"] = sg_scsi_id{3, 1, 5, 0, 0, 0, 0, {0, 0}};
  const std::vector<unsigned char> write{0x2A, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  ASSERT_EQ(send(write, FSA_SCSI_DATA_OUT), 1);
  EXPECT_EQ(os_->log.back(), "SG_IO /dev/sg1");
  EXPECT_NE(std::find(os_->log.begin(), os_->log.end(), "open /dev/sg1 rw"), os_->log.end());
  EXPECT_EQ(srbStatus_, 1u);
}

// No generic node, a security erase, or a failed SG_IO: the raw request,
// laid out for the firmware, with its reply copied out.
TEST_F(ScsiPassThrough, TheRawRequestWhenTheGenericPathCannotServe) {
  const std::vector<unsigned char> erase{0xA1, 0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0, 0};
  struct Row {
    const char* what;
    bool node;
    int sgResult;
    std::vector<unsigned char> cdb;
  } rows[] = {{"no node", false, 0, kInquiry}, {"security erase", true, 0, erase}, {"SG_IO fails", true, EIO, kInquiry}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    os_->files.clear();
    os_->nodes.clear();
    if (r.node) genericNodeBySysfs();
    os_->sgResult = r.sgResult;
    os_->log.clear();
    os_->rawReply = {0, 1, 0, 200, 40};
    ASSERT_EQ(send(r.cdb), 1);
    EXPECT_EQ(os_->log.back(), "raw");
    EXPECT_EQ(std::count(os_->log.begin(), os_->log.end(), "SG_IO /dev/sg3"), r.sgResult != 0 ? 1 : 0);
    const common::ByteView req(os_->rawRequest);
    EXPECT_EQ(os_->rawRequest.size(), 68u);
    EXPECT_EQ(req.u32le(4).value_or(0), 1u);   // channel: bus 0 plus one
    EXPECT_EQ(req.u32le(8).value_or(0), 5u);
    EXPECT_EQ(req.u32le(20).value_or(0), 0x40u);
    EXPECT_EQ(req.u32le(32).value_or(0), r.cdb.size());
    EXPECT_EQ(req.u32le(52).value_or(0), 1u);
    EXPECT_EQ(req.u32le(64).value_or(0), 512u);
    EXPECT_EQ(srbStatus_, 1u);
    EXPECT_EQ(transferred_, 200u);
    EXPECT_EQ(senseLength_, 32u) << "at most the caller's buffer";
  }
}

TEST_F(ScsiPassThrough, RawRequestResults) {
  struct Row {
    const char* what;
    int err;
    uint32_t firmware;
    FSA_STATUS result;
  } rows[] = {{"driver without the request", ENOTTY, 0, 66},
              {"request refused", EIO, 0, 479},
              {"firmware did not run it", 0, 3, 6}};
  for (const Row& r : rows) {
    os_->rawErrno = r.err;
    os_->rawReply = {r.firmware, 1, 0, 0, 0};
    EXPECT_EQ(send(kInquiry, FSA_SCSI_DATA_NONE, 0), r.result) << r.what;
  }
  // Without data the block is 56 bytes and carries no data words.
  os_->rawErrno = 0;
  os_->rawReply = {0, 1, 0, 0, 0};
  ASSERT_EQ(send(kInquiry, FSA_SCSI_DATA_NONE, 0), 1);
  EXPECT_EQ(os_->rawRequest.size(), 56u);
  EXPECT_EQ(common::ByteView(os_->rawRequest).u32le(20).value_or(9), 0u);
}

TEST_F(ScsiPassThrough, BadArgumentsSendNothing) {
  genericNodeBySysfs();
  std::vector<unsigned char> seventeen(17, 0);
  EXPECT_EQ(send(seventeen), 7);
  EXPECT_EQ(faux_SendScsiCommand(&context_, &drive_, 6, kInquiry.data(), &transferred_, nullptr, 0,
                                 FSA_SCSI_DATA_NONE, 1, &senseLength_, nullptr, 0, &scsiStatus_, &srbStatus_),
            7);
  EXPECT_TRUE(os_->log.empty());
}

}  // namespace
