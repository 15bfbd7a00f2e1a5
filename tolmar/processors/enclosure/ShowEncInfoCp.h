// The enclosure processor of RAID-firmware controllers. What is built: the
// enclosure summary rows and their legend, which the controller show commands
// put into their own output (create, getListOfEncls, getLegend). The
// enclosure show commands themselves (process) are not built yet; the
// processor is therefore not registered for them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/infra/Json.h"

namespace tolmar {

class CpController;
class SnapShotVuruZivager;
struct EnclRecord;

// The four identification texts of a standard INQUIRY reply.
struct InquiryTexts {
  std::string vendor;          // bytes 8-15
  std::string product;         // bytes 16-31
  std::string revision;        // bytes 32-35
  std::string vendorSpecific;  // bytes 36-55
};

class ShowEncInfoCp : public MWCliRootCp {
 public:
  explicit ShowEncInfoCp(uint16_t kindCode = 0) : MWCliRootCp(kindCode) {}

  // A processor for the RAID-firmware controller kind (7), else null.
  static std::unique_ptr<ShowEncInfoCp> create(uint16_t kindCode);

  // The enclosure show commands are not built: the command is answered as
  // unsupported (never with the root processor's dispatch, which would come
  // back here).
  int32_t process(CpController* controller, CmdObject* command) override;

  // Appends one summary row per enclosure of the controller's extracted
  // enclosure list (the caller builds that list first). 0; -1 after
  // reporting that the controller's model cannot be had; the code of a
  // failure that ends the command. Enclosures whose row fails get a
  // detailed-status row and are left out.
  int32_t getListOfEncls(CpController* controller, json::Array& rows);
  // The legend of the enclosure table.
  static std::string getLegend();

  // The detailed-status row of one enclosure.
  void crtDtldStatusForEncl(uint8_t ctrlNum, uint8_t enclId, int32_t errorCode,
                            const std::string& errorText, json::Object& row);
  // Appends the summary row of one enclosure: 0, -2 (failure recorded) or
  // the code that ends the command.
  int32_t getEnclArrData(const EnclRecord* record, json::Array& rows, SnapShotVuruZivager* manager,
                         CpController* controller);
  static int32_t getInquiryData(common::ByteView driveInfo, InquiryTexts* out);

  // Connector texts of an enclosure.
  void getEnclConnectorText(uint16_t deviceId, uint8_t subtype, uint16_t partnerId,
                            std::string* out, SnapShotVuruZivager* manager);
  void getConnectorname(uint16_t deviceId, uint8_t subtype, std::string* out,
                        SnapShotVuruZivager* manager);
  void getConnameAndPhyInfo(uint8_t port, uint8_t subtype, std::string* out,
                            SnapShotVuruZivager* manager);
  bool isEnclDeviceInMultiPath(uint16_t deviceId, SnapShotVuruZivager* manager);
  static int32_t joinConnectorNames(const std::string& a, const std::string& b, std::string* out);
  static int32_t parseConnectorNumbers(const std::string& text, int32_t* first, int32_t* second);
  static void blankOrTrimText(std::string& text);
  // The port name of a UBM backplane from its own SES pages: not available
  // in this build (-1), so the caller shows its fallback.
  int32_t getEnclosurePortName(uint8_t ctrlNum, uint16_t deviceId, std::string* out,
                               CpController* controller);

  void setPlainShow(bool on) { plainShow_ = on ? 1 : 0; }

 private:
  // The drive-information record of a device, read once per summary row.
  int32_t enclosureInfo(uint16_t deviceId, SnapShotVuruZivager* manager,
                        const std::vector<uint8_t>** info);

  uint8_t plainShow_ = 0;
  struct ReadRecord {
    int32_t status = 0;
    std::vector<uint8_t> bytes;
  };
  std::map<uint16_t, ReadRecord> infoRecords_;
};

}  // namespace tolmar
