#include "tolmar/processors/image/FirmwareImageShow.h"

#include <utility>

#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CtError.h"
#include "tolmar/cli/KeyValue.h"
#include "tolmar/grammar/TokenIds.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/processors/image/ImageFile.h"
#include "tolmar/processors/image/ImageReader.h"

namespace tolmar::image {

namespace {

json::Object imageRow(const char* component, const std::string& version) {
  json::Object row;
  row["Component"] = component;
  row["Version"] = version;
  return row;
}

}  // namespace

FirmwareImageShow::FirmwareImageShow(const json::Object& headline) : headline_(headline) {}

// The status starts again from the headline: assigning an object adds its
// members, so the old ones go first.
void FirmwareImageShow::resetStatus() {
  status_.Clear();
  status_ = headline_;
}

int32_t FirmwareImageShow::fail(const std::string& description) {
  resetStatus();
  CtError::getInstance().buildStatus(-1, description, json::Object(), status_);
  return -1;
}

int32_t FirmwareImageShow::ShowFirmwareImage(const KeyValueListRef& options) {
  KeyValue* option = options.getByKey(tok::TOKEN_FILEPATH, 0);
  if (option == nullptr) return showFile(nullptr);
  std::string path = option->getValue();
  return showFile(&path);
}

int32_t FirmwareImageShow::showFile(const std::string* path) {
  logDebugMessage(3, "Entering ShowSystemCp::ShowFirmwareImage");
  resetStatus();
  response_.Clear();
  if (path == nullptr) return fail("File option is missing");
  if (path->empty()) return fail("source file name is missing");

  ImageFileError error = readImageFile(*path, &bytes_);
  if (error != ImageFileError::kNone) {
    logDebugMessage(2, "ShowSystemCp::readImageFile - %s", imageFileErrorText(error));
    return fail("Reading File failed");
  }
  return showImage(std::move(bytes_));
}

int32_t FirmwareImageShow::showImage(std::vector<uint8_t> bytes) {
  resetStatus();
  response_.Clear();
  bytes_ = std::move(bytes);
  ImageReader reader(ImageBytes(bytes_.data(), bytes_.size()));

  logDebugMessage(3, "ShowSysCp::ShowFirmwareImage - Calling getFlashHeadersInMem...");
  reader.getFlashHeadersInMem();
  const uint32_t total = reader.TotalFlashHeaders();
  int32_t code = reader.CheckSignatureFields();
  logDebugMessage(3,
                  "ShowSystemCp::ShowFirmwareIMage CheckSignatureFields - TotalFlashHeaders:%d "
                  "retCode:%d",
                  total, code);
  if (!reader.fault().empty()) return fail("Invalid image: " + reader.fault());
  const bool firstIsBios = total > 0 && reader.flashHeaders()[0].name.rfind("BIOS", 0) == 0;
  if (total <= 1 && !firstIsBios && code != 0) return fail("Invalid image");

  if (reader.isSignedImage() && firstIsBios) {
    const uint64_t first = reader.flashHeaders()[0].position;
    auto block = reader.keyValueBlock(first);
    if (!block || !reader.findKeyValue("FlashRegion", *block, reader.image().size())) {
      logDebugMessage(3, "ShowSystemCp::ShowFirmwareIMage - Exiting as it's a IT Signed BIOS");
      return fail("Invalid image");
    }
  }

  const bool isIt = reader.isITFirmware();
  logDebugMessage(3, "ShowSysCp::ShowFirmwareImage - isITImage:%d", isIt ? 1 : 0);
  if (!reader.fault().empty()) return fail("Invalid image: " + reader.fault());
  if (isIt) {
    logDebugMessage(3, "ShowSysCp::ShowFirmwareImage - Calling readITImageContents");
    int32_t result = showItImage(reader);
    logDebugMessage(3, "ShowSysCp::ShowFirmwareImage - readITImageContents retCode:%d", result);
    return result;
  }
  if (total == 0) return fail("Invalid image");
  return listComponents(reader);
}

int32_t FirmwareImageShow::listComponents(const ImageReader& reader) {
  json::Array rows;
  json::Array packageRows;
  const uint32_t total = reader.TotalFlashHeaders();
  for (const FlashHeaderEntry& entry : reader.flashHeaders()) {
    const std::string version = reader.componentVersion(entry.position);
    logDebugMessage(4, "ShowSystemCp::ShowFirmwareImage name=%s ver=%s", entry.name.c_str(),
                    version.c_str());
    json::Object row;
    row["Component"] = entry.name;
    const std::string& name = entry.name;
    auto is = [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    bool application = false;
    if (is("SBR")) {
      row["Version"] = version;
      rows.Insert(row);
      row["Component"] = "PnP ID";
      row["Version"] = reader.readSbrPnpId(entry.position);
    } else if (is("BIOS")) {
      row["Version"] = trimTrailingSpaces(version);
    } else if (is("CBB") || is("HIIM") || is("NVDT") || is("CTLR") || is("PCLI") || is("BTBL") ||
               is("PBLP")) {
      row["Version"] = version;
    } else if (is("APP ")) {
      row["Version"] = version;
      application = true;
    }
    if (application && total != 1) {
      std::optional<std::string> package;
      if (auto block = reader.keyValueBlock(entry.position)) {
        package = reader.findKeyValueInBlock("PACKAGE", *block);
      }
      json::Object packageObject;
      packageObject["Version"] = package ? *package : std::string("NA");
      packageRows.Insert(packageObject);
      response_["Firmware Package Version"] = packageObject;
    }
    rows.Insert(row);
  }
  if (!rows.Empty()) response_["Image Overview"] = rows;
  CtError::getInstance().buildStatus(0, "", json::Object(), status_);
  return 0;
}

int32_t FirmwareImageShow::showItImage(ImageReader& reader) {
  ItImageResult result = reader.readITImageContents();
  if (result.code != 0) return fail(result.description);
  const ItImageState& it = reader.itState();
  json::Array rows;
  if (it.fwVersionFound) {
    rows.Insert(imageRow("Firmware", it.fwVersion));
    if (!it.packageVersion.empty()) rows.Insert(imageRow("FW Package", it.packageVersion));
  }
  if (it.nvdataFound) {
    rows.Insert(imageRow("NVDATA", it.nvdataVersion));
    if (!it.pnpId.empty()) rows.Insert(imageRow("PnP ID", it.pnpId));
  }
  if (!rows.Empty()) response_["Image Overview"] = rows;
  if (it.isFlashImage) {
    json::Array roms;
    for (const OpRomInfo& rom : it.opRoms) {
      json::Object row;
      row["OpROM"] = rom.name;
      row["Present"] = rom.present ? "Yes" : "No";
      row["Version"] = rom.present ? rom.version : std::string("-");
      roms.Insert(row);
    }
    response_["OpROM Overview"] = roms;
  }
  // The status of an HBA image always names what the file was found to be.
  CtError::getInstance().buildStatus(0, result.description, json::Object(), status_);
  return 0;
}

}  // namespace tolmar::image
