// The rows of the frames that reach a drive or an expander rather than the
// firmware itself: INQUIRY and ATA PASS-THROUGH IDENTIFY in a SCSI frame,
// and the SMP, STP and NVMe pass-through frames.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/dcmd/State.h"
#include "emulator/dcmd/PassThrough.h"
#include "emulator/dcmd/Records.h"

namespace emulator::zorvath {

namespace {

using nlohmann::json;

// INQUIRY of a drive (frame byte 4 its device id): standard data from the description.
void hInquiry(Command& c, DcmdReply& r) {
  const auto ctrl = c.controller();
  const Drive* pd = ctrl->drive(c.frame[4]);
  if (pd == nullptr) {
    r.status = kStatusDeviceMissing;
    return;
  }
  r.data.assign(36, 0);
  r.data[0] = static_cast<uint8_t>(pd->scsiType.value_or(0));
  r.data[4] = 31;
  putText(r.data, 8, 8, pd->vendor.value_or("ZORVATH"));
  putText(r.data, 16, 16, pd->model.value_or("DISK"));
}

// ATA PASS-THROUGH (12) IDENTIFY DEVICE: answered as over STP.
void hAtaIdentify(Command& c, DcmdReply& r) {
  uint8_t stp[64] = {};
  stp[4] = c.frame[4];
  stp[24] = 0x27;
  stp[26] = 0xEC;
  PassThroughReply pt = answerStp(*c.controller(), stp);
  r.status = pt.status;
  r.data = pt.data;
}

// The answer the program reads: the SMP response.
void hSmp(Command& c, DcmdReply& r) {
  PassThroughReply pt = answerSmp(*c.controller(), c.frame, c.dataOut);
  r.status = pt.status;
  r.data = pt.response;
}

// The register FIS beside the data read from the drive.
void hStp(Command& c, DcmdReply& r) {
  PassThroughReply pt = answerStp(*c.controller(), c.frame);
  r.status = pt.status;
  r.data = pt.data;
  r.response = pt.response;
}

void hNvme(Command& c, DcmdReply& r) {
  // A block that starts with the pass-through header (version 1, a 64-byte
  // entry) carries the submission entry from its byte 4.
  const std::vector<uint8_t>& block = c.dataOut;
  const bool headed = block.size() >= 68 && block[0] == 1 && block[1] == 0x40;
  PassThroughReply pt = answerNvme(
      *c.controller(), c.frame, std::vector<uint8_t>(block.begin() + (headed ? 4 : 0), block.end()));
  r.status = pt.status;
  r.data = pt.data;
}

}  // namespace

Rows passThroughRows() {
  const core::Effect reads = core::Effect::reads();
  constexpr uint32_t kInquiry = 0x12, kAtaPassThrough = 0xA1, kAtaIdentify = 0xEC;
  return {
      {{kFrameScsiIo, kInquiry}, "INQUIRY of a drive", reads, hInquiry},
      {{kFrameDcdb, kInquiry}, "INQUIRY of a drive", reads, hInquiry},
      {{kFrameScsiIo, kAtaPassThrough, kAtaIdentify}, "ATA IDENTIFY DEVICE of a drive", reads,
       hAtaIdentify},
      {{kFrameDcdb, kAtaPassThrough, kAtaIdentify}, "ATA IDENTIFY DEVICE of a drive", reads,
       hAtaIdentify},
      {{kFrameSmp}, "SMP request to an expander", reads, hSmp},
      {{kFrameStp}, "ATA command to a SATA drive", reads, hStp},
      {{kFrameNvme}, "NVMe admin command to a drive", reads, hNvme},
  };
}

}  // namespace emulator::zorvath
