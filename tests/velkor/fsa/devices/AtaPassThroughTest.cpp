// ATA pass-through against a scripted driver: the SAT command blocks of both
// forms, the request layout, what comes back (registers, sense, read data),
// and the refusals before anything is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/AtaPassThrough.h"
#include "velkor/fsa/transport/FsaIoctls.h"

namespace ata_test {

using namespace fsatest;

constexpr size_t kRequestAt = 52;  // FIB offset of the inner request
constexpr size_t kReplyAt = 32;    // the reply overwrites the data area

struct Driver {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  std::vector<std::vector<uint8_t>> requests;  // the inner requests as sent
  std::vector<uint8_t> reply;                  // the inner reply
  explicit Driver(FSA_ACCESS access = FSA_ACC_READ_WRITE) : adapter(access, true) {
    adapter.context().supplementFeatureBits = 0x20000;
    adapter.context().busCount = 2;
    driver.os().script = [this](unsigned long request, uint8_t* b, size_t) {
      if (request != FSACTL_SEND_LARGE_FIB) return 0;
      uint32_t length;
      std::memcpy(&length, b + 40, 4);
      requests.emplace_back(b + kRequestAt, b + kRequestAt + length);
      std::memset(b + kReplyAt, 0, 2016);
      std::memcpy(b + kReplyAt, reply.data(), reply.size());
      return 0;
    };
  }
};

std::vector<uint8_t> replyOf(uint32_t status, uint32_t word, uint32_t completion, uint32_t transferred,
                             uint32_t senseLength, size_t total) {
  std::vector<uint8_t> r(total, 0);
  auto put = [&](size_t at, uint32_t v) { std::memcpy(&r[at], &v, 4); };
  put(0, status);
  put(4, word);
  put(8, completion);
  put(12, transferred);
  put(16, senseLength);
  for (size_t i = 22; i < 34; ++i) r[i] = static_cast<uint8_t>(0xA0 + i);  // the ATA return descriptor
  for (size_t i = 36; i < 54; ++i) r[i] = static_cast<uint8_t>(0x70 + i - 36);
  for (size_t i = 68; i < total; ++i) r[i] = static_cast<uint8_t>(i * 3);
  return r;
}

FSA_STORAGE_DEVICE drive(uint32_t bus, uint32_t target) {
  FSA_STORAGE_DEVICE d;
  d.busNumber = bus;
  d.target = target;
  d.lun = 0;
  return d;
}

TEST(AtaPassThrough, A48BitReadOf512Bytes) {
  Driver d(FSA_ACC_READ_ONLY);
  d.reply = replyOf(0, 0x80 | 0x50, 1, 512, 18, 68 + 512);
  FSA_ATA_TASK_FILE tf;
  tf.extended = 7;
  tf.reg = {0x00, 0x00, 0x01, 0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x40, 0x25, 0x00};
  std::vector<uint8_t> data(512, 0), sense(64, 0);
  uint32_t length = 512, senseLength = 0, completion = 0, word = 0;
  ASSERT_EQ(FsaSendATACommand(d.adapter.handle(), &(const FSA_STORAGE_DEVICE&)drive(1, 5), &tf, 6, kAtaDataIn, 2,
                              data.data(), &length, &senseLength, sense.data(), 64, &completion, &word),
            1);
  ASSERT_EQ(d.requests.size(), 1u);
  const std::vector<uint8_t>& q = d.requests[0];
  EXPECT_EQ(le32(q, 4), 1u);
  EXPECT_EQ(le32(q, 8), 5u);
  EXPECT_EQ(le32(q, 20), 0x40u);
  EXPECT_EQ(le32(q, 24), 512u);
  EXPECT_EQ(le32(q, 32), 16u);
  const std::vector<uint8_t> block(q.begin() + 36, q.begin() + 52);
  const std::vector<uint8_t> expected = {0x85, (6 << 1) | 1, 0x0C | 2, 0x00, 0x00, 0x00, 0x01, 0x20, 0x10,
                                         0x40, 0x30,        0x60,     0x50, 0x40, 0x25, 0x00};
  EXPECT_EQ(block, expected);
  EXPECT_EQ(tf.extended, 1u);
  EXPECT_EQ(completion, 1u);
  EXPECT_EQ(word, 0x50u) << "the sense bit is cleared";
  EXPECT_EQ(senseLength, 18u);
  EXPECT_EQ(sense[0], 0x70);
  EXPECT_EQ(length, 512u);
  EXPECT_EQ(data[0], static_cast<uint8_t>(68 * 3)) << "read data from reply offset 68";
  EXPECT_EQ(data[511], static_cast<uint8_t>((68 + 511) * 3));
  // Registers back: error into features, count, the LBA pairs and device.
  EXPECT_EQ(tf.reg[0], 0xA0 + 23);
  EXPECT_EQ(tf.reg[3], 0xA0 + 24);
  EXPECT_EQ(tf.reg[2], 0xA0 + 25);
  EXPECT_EQ(tf.reg[5], 0xA0 + 26);
  EXPECT_EQ(tf.reg[8], 0xA0 + 31);
  EXPECT_EQ(tf.reg[10], 0xA0 + 32);
  EXPECT_EQ(tf.reg[11], 0x25) << "the command byte keeps the command";
}

TEST(AtaPassThrough, A28BitCommandWithoutData) {
  Driver d(FSA_ACC_READ_ONLY);
  d.reply = replyOf(0, 0x50, 0, 0, 18, 68);
  FSA_ATA_TASK_FILE tf;
  tf.reg = {0x11, 0x22, 0x33, 0x44, 0x55, 0xA0, 0xE5, 0x00};
  uint32_t length = 0, senseLength = 99, word = 0;
  ASSERT_EQ(FsaSendATACommand(d.adapter.handle(), &(const FSA_STORAGE_DEVICE&)drive(0, 1), &tf, 3, kAtaNoData, 0,
                              nullptr, &length, &senseLength, nullptr, 32, nullptr, &word),
            1);
  const std::vector<uint8_t>& q = d.requests[0];
  EXPECT_EQ(le32(q, 32), 12u);
  const std::vector<uint8_t> block(q.begin() + 36, q.begin() + 48);
  const std::vector<uint8_t> expected = {0xA1, (2 << 5) | (3 << 1), 0x04, 0x11, 0x22, 0x33,
                                         0x44, 0x55,               0xA0, 0xE5, 0x00, 0x00};
  EXPECT_EQ(block, expected);
  EXPECT_EQ(senseLength, 0u) << "no sense without bit 7 of the status word";
  EXPECT_EQ(tf.reg[1], 0xA0 + 25);
  EXPECT_EQ(tf.reg[5], 0xA0 + 32);
}

TEST(AtaPassThrough, RefusalsAndFailures) {
  FSA_ATA_TASK_FILE identify;
  identify.reg = {0, 0, 0, 0, 0, 0xA0, 0xEC, 0};
  FSA_ATA_TASK_FILE write;
  write.extended = 1;
  write.reg[11] = 0x35;  // WRITE DMA EXT
  uint32_t zero = 0, sixteen = 16;
  std::vector<uint8_t> data(16, 0x5A);
  {
    Driver d(FSA_ACC_READ_ONLY);
    const FsaHandle h = d.adapter.handle();
    EXPECT_EQ(FsaSendATACommand(h, &(const FSA_STORAGE_DEVICE&)drive(0, 1), &identify, 3, kAtaNoData, 2, nullptr,
                                &zero, nullptr, nullptr, 0, nullptr, nullptr),
              7)
        << "a transfer length without data";
    EXPECT_EQ(FsaSendATACommand(h, &(const FSA_STORAGE_DEVICE&)drive(0, 1), &identify, 3, 3, 0, nullptr, &zero,
                                nullptr, nullptr, 0, nullptr, nullptr),
              7);
    EXPECT_EQ(FsaSendATACommand(h, &(const FSA_STORAGE_DEVICE&)drive(2, 1), &identify, 3, kAtaNoData, 0, nullptr,
                                &zero, nullptr, nullptr, 0, nullptr, nullptr),
              7)
        << "a bus the adapter does not have";
    EXPECT_EQ(FsaSendATACommand(h, nullptr, &identify, 3, kAtaNoData, 0, nullptr, &zero, nullptr, nullptr, 0,
                                nullptr, nullptr),
              7);
    EXPECT_EQ(FsaSendATACommand(h, &(const FSA_STORAGE_DEVICE&)drive(0, 1), &write, 5, kAtaDataOut, 2, data.data(),
                                &sixteen, nullptr, nullptr, 0, nullptr, nullptr),
              122)
        << "a write needs a write handle";
    EXPECT_TRUE(d.requests.empty());
  }
  {
    Driver d;
    d.reply = replyOf(0, 0, 0, 16, 0, 68 + 16);
    ASSERT_EQ(FsaSendATACommand(d.adapter.handle(), &(const FSA_STORAGE_DEVICE&)drive(0, 1), &write, 5, kAtaDataOut,
                                2, data.data(), &sixteen, nullptr, nullptr, 0, nullptr, nullptr),
              1);
    EXPECT_EQ(le32(d.requests[0], 20), 0x80u);
    EXPECT_EQ(d.requests[0][52], 0x5A) << "the data to the drive at offset 52";
    d.reply = replyOf(1, 0, 0, 0, 0, 68);
    EXPECT_EQ(FsaSendATACommand(d.adapter.handle(), &(const FSA_STORAGE_DEVICE&)drive(0, 1), &identify, 3,
                                kAtaNoData, 0, nullptr, &zero, nullptr, nullptr, 0, nullptr, nullptr),
              6)
        << "the controller refused the request";
    d.adapter.context().supplementFeatureBits = 0;
    EXPECT_EQ(FsaSendATACommand(d.adapter.handle(), &(const FSA_STORAGE_DEVICE&)drive(0, 1), &identify, 3,
                                kAtaNoData, 0, nullptr, &zero, nullptr, nullptr, 0, nullptr, nullptr),
              31);
  }
}

}  // namespace ata_test
