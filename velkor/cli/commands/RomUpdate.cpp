// ROMUPDATE: controller firmware images, the active-image toggle and online
// firmware activation. An image is loaded and its structure checked before
// anything is asked of a controller; a malformed one is refused whole.
#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ImageFileLoader.h"
#include "platform/Os.h"
#include "velkor/cli/base/ControllerImage.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/Prompts.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/base/ValueParsing.h"
#include "velkor/cli/commands/FirmwareCommands.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/messages/ErrorMessages.h"
#include "velkor/cli/messages/EventLogEntry.h"
#include "velkor/model/Adapter.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

constexpr int romkOfaNone = 255;
constexpr int romkOfaInitiate = 2;
constexpr int romkOfaAbort = 3;
constexpr unsigned romkMaxOfaDelay = 65535;
constexpr int32_t romkImageInvalid = 595;
constexpr size_t romkMaxSecondLineImage = size_t{256} << 20;
constexpr size_t romkMaxNameLength = 511;

bool romImageReadable(const std::string& path) {
  platform::Os& os = platform::os();
  int fd = os.open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  os.close(fd);
  return true;
}

// The base name of the path without its four-character extension, in one
// letter case.
std::string withImageBaseCase(std::string path, bool upper) {
  if (path.size() < 5) return path;
  size_t slash = path.find_last_of("/\\");
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  for (size_t i = start; i + 4 < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    path[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
  }
  return path;
}

Ret invalidControllerImage() {
  Ret r(Ret::kApiFailure);
  r.apiReturnCode = romkImageInvalid;
  return r;
}

}  // namespace

bool RomUpdate::readsControllerWord(char** words, int count) const {
  return count > 2 && !wordIs(words[2], "ALL");
}

int RomUpdate::loadArguments(char** words, int count, KestlibPlugin* lib) {
  image_.clear();
  path_.clear();
  skip_ = all_ = force_ = newVersion_ = oneShot_ = toggle_ = false;
  flashBoth_ = true;
  ofa_ = romkOfaNone;
  delay_ = 1;
  build_ = 0;
  if (count < 4) return kResultInvalidArguments;
  keyword_ = words[1];
  if (wordIs(words[2], "ALL")) {
    all_ = true;
  } else {
    int index = 0;
    int r = readControllerWord(words, count, index);
    if (r != 0) return r;
    if (findController(lib, index) == nullptr) return kResultInvalidController;
    adapterNumber_ = index;
  }
  int at = 3;
  if (wordIs(words[at], "toggle")) {
    toggle_ = true;
    return at + 1 < count ? kResultInvalidArguments : 0;
  }
  if (wordIs(words[at], "OFA")) {
    ++at;
    if (at >= count) return kResultInvalidArguments;
    if (wordIs(words[at], "Initiate")) {
      ofa_ = romkOfaInitiate;
      ++at;
      if (at < count && isDecimalWord(words[at])) {
        const long long delay = ascii2int(words[at]);
        if (delay < 1 || delay > romkMaxOfaDelay) {
          std::printf("OFA delay must be between %d and %d minutes inclusive.\n", 1,
                      static_cast<int>(romkMaxOfaDelay));
          return kResultInvalidArguments;
        }
        delay_ = static_cast<unsigned>(delay);
        ++at;
      }
    } else if (wordIs(words[at], "Abort")) {
      ofa_ = romkOfaAbort;
      ++at;
    } else {
      return kResultInvalidArguments;
    }
  }
  auto isOption = [](const char* w) {
    return std::strcmp(w, "/SKip") == 0 || wordIs(w, "newversion") || wordIs(w, "force") ||
           wordIs(w, "oneshot") || wordIs(w, "once");
  };
  if (at < count && !isOption(words[at])) {
    image_.assign(words[at], strnlen(words[at], romkMaxNameLength));
    ++at;
  }
  for (; at < count; ++at) {
    const char* w = words[at];
    if (std::strcmp(w, "/SKip") == 0) {
      skip_ = true;
    } else if (wordIs(w, "newversion")) {
      if (at + 1 >= count || !isDecimalWord(words[at + 1])) return kResultInvalidArguments;
      newVersion_ = true;
      build_ = std::strtoull(words[++at], nullptr, 10);
    } else if (wordIs(w, "force")) {
      force_ = true;
    } else if (wordIs(w, "oneshot")) {
      oneShot_ = true;
    } else if (wordIs(w, "once")) {
      flashBoth_ = false;
    } else {
      return kResultInvalidArguments;
    }
  }
  traceArgumentsValid("ROMUPDATE");
  return 0;
}

int RomUpdate::selectControllers(KestlibPlugin* lib, std::vector<int>& selected) {
  if (!all_) {
    Adapter* a = findController(lib, adapterNumber_);
    if (a == nullptr) return kResultInvalidController;
    if (a->getFeature(featSoftwareRAIDSupport) == 1) {
      std::printf("The requested feature is not supported on this controller.\n");
      return kResultAborted;
    }
    if (ofa_ != romkOfaNone && a->getFeature(featOFASupport) != 1) {
      std::printf("Online Firmware Activation is not supported on this controller.\n");
      return kResultAborted;
    }
    if (ofa_ != romkOfaNone && !a->getOFAEnabled()) {
      std::printf("Driver does not support Online Firmware Activation.\n");
      return kResultAborted;
    }
    if (a->getFeature(featDDRCachePreservation) == 1 && a->getDDRCacheState() == 1) {
      std::printf("Controller %d cannot be flashed because the controller is in the preserved "
                  "state.\n",
                  adapterNumber_ + 1);
      return kResultAborted;
    }
    selected.push_back(adapterNumber_);
    return 0;
  }
  const size_t count = lib != nullptr ? lib->getNumAdapters() : 0;
  for (size_t i = 0; i < count; ++i) {
    Adapter* a = findController(lib, static_cast<long>(i));
    if (a == nullptr) continue;
    if (a->getFeature(featDDRCachePreservation) == 1 && a->getDDRCacheState() == 1) {
      std::printf("Controller %d cannot be flashed because the controller is in the preserved "
                  "state.\n",
                  static_cast<int>(i + 1));
      continue;
    }
    if (isVantleArray(a)) {
      std::printf("Controller %d does not support firmware updates using ALL command. Flash the "
                  "firmware individually for this controller.\n",
                  static_cast<int>(i + 1));
      continue;
    }
    selected.push_back(static_cast<int>(i));
  }
  if (selected.empty()) {
    std::printf("No controllers have been selected for update.\n");
    return kResultAborted;
  }
  return 0;
}

int RomUpdate::resolveImage(Adapter* reference) {
  if (toggle_) {
    if (!isVantleArray(reference)) {
      std::printf("Command not supported for this controller\n");
      return kResultAborted;
    }
    std::printf("The specified command will toggle the active ROM image of controller.");
    return 0;
  }
  if (!isVantleArray(reference)) {
    if (image_.empty()) {
      std::printf("Image %s does not exist.\n", image_.c_str());
      return kResultAborted;
    }
    path_ = image_.find(".kfi") == std::string::npos ? image_ + ".kfi" : image_;
    if (!romImageReadable(path_)) {
      std::string found;
      for (bool upper : {true, false}) {
        std::string variant = withImageBaseCase(path_, upper);
        if (found.empty() && romImageReadable(variant)) found = variant;
      }
      if (found.empty()) {
        std::printf("Image %s does not exist.\n", path_.c_str());
        return kResultAborted;
      }
      path_ = found;
    }
    common::ImageLoad load = platform::loadImageFile(path_, kMaxControllerImageSize);
    if (!load || !load.image->verify(controllerFlashImageIsWellFormed)) {
      returnCodes = invalidControllerImage();
      return kResultLibraryFailure;
    }
    return 0;
  }
  if (image_.empty()) return 0;
  path_ = image_;
  if (!romImageReadable(path_)) {
    std::printf("Image %s does not exist.\n", path_.c_str());
    return kResultAborted;
  }
  if (path_.find(".bin") == std::string::npos) {
    std::printf(".bin extension not found in the input provided. Please provide the absolute "
                "path of the image with (.bin file) for firmware update.\n");
    return kResultAborted;
  }
  common::ImageLoad load = platform::loadImageFile(path_, romkMaxSecondLineImage);
  if (!load) {
    returnCodes = invalidControllerImage();
    return kResultLibraryFailure;
  }
  return 0;
}

void RomUpdate::writeLogEntry(Adapter* reference) {
  char old[64];
  const char* version = reference->getBiosVersion();
  const unsigned long long biosBuild = reference->getBiosBuildNum();
  if (version[0] == '\0') {
    std::snprintf(old, sizeof old, "%s", "Unknown");
  } else if (biosBuild == 0) {
    std::snprintf(old, sizeof old, "%s", version);
  } else {
    std::snprintf(old, sizeof old, "%s (%d)", version, static_cast<int>(biosBuild));
  }
  // Each piece after the first is cut at 32 characters.
  auto cut = [](std::string text) { return text.substr(0, 32); };
  const unsigned long long next = newVersion_ ? build_ : reference->getFwBootBuildNum();
  const std::string action = std::string("Update: BIOS") + ", " +
                             cut(std::string("Old version: ") + old) + ", " +
                             cut(next == 0 ? std::string("New version: Unknown")
                                           : "New version: " + std::to_string(static_cast<int>(next)));
  std::snprintf(logEntryAction, sizeof logEntryAction, "%s", action.c_str());
}

int RomUpdate::execute(KestlibPlugin* lib) {
  traceExecuting("ROMUPDATE");
  std::vector<int> selected;
  int r = selectControllers(lib, selected);
  if (r != 0) return r;
  Adapter* reference = findController(lib, selected.front());
  r = resolveImage(reference);
  if (r != 0) return r;

  if (!flashBoth_) {
    std::printf("Updating controller image once will flash only active rom image with new image.");
  }
  std::printf("\n");
  if (userwarning("\nAre you sure you want to continue?\n") == 0) return kResultAborted;

  std::vector<int> requested;
  for (int index : selected) {
    Adapter* a = findController(lib, index);
    if (a == nullptr) continue;
    if (a->getFeature(featSoftwareRAIDSupport) == 1) {
      std::printf("Command not supported for this controller\n");
      return kResultAborted;
    }
    if (newVersion_ && !force_ && a->getBiosBuildNum() > build_) {
      std::printf("Cannot flash controller %d with downlevel firmware.  Use 'force' to override.\n",
                  index + 1);
      continue;
    }
    const int remaining = a->getOFADelayTimeRemaining();
    const bool pending = remaining > 0 && remaining != 0x7FFFFFFF;
    if (pending && ofa_ == romkOfaInitiate) {
      std::printf("Firmware flash is already initiated. Delay time remaining is %d.\n", remaining);
      return kResultAborted;
    }
    if (!pending && ofa_ == romkOfaAbort) {
      std::printf("Firmware flash is not initiated with delay. Abort operation cannot be "
                  "performed.\n");
      return kResultAborted;
    }
    if (!toggle_ && ofa_ != romkOfaAbort) std::printf("Updating %s %d firmware...\n", "controller", index + 1);
    requested.push_back(index);
  }
  if (requested.empty()) return kResultAborted;

  // Each controller gets its own request; the first failure is the one the
  // run reports.
  Ret first(0);
  for (int index : requested) {
    Ret result = lib->upgradeControllerFirmware(
        Addr(static_cast<uint64_t>(index)), path_.c_str(), skip_, oneShot_, flashBoth_, toggle_,
        static_cast<EnumOFACommand>(ofa_), static_cast<int>(delay_));
    const int code = result.GetReturnCode();
    if (code == 0) {
      if (!toggle_) {
        std::printf("Succeeded\n");
        if (ofa_ == romkOfaNone) {
          std::printf("You must restart the system for firmware updates to take effect.\n");
        } else if (ofa_ == romkOfaInitiate) {
          std::printf("A new software image has been applied to %s %d.\n", "controller", index + 1);
        }
      }
    } else if (code == Ret::kApiFailure && result.senseCode == 0x74 && result.senseCodeQualifier == 0) {
      std::printf("Security error occured.");
      returnCodes = result;
      return kResultFailed;
    } else if (code == Ret::kApiFailure || code == -26) {
      returnCodes = result;
      return kResultLibraryFailure;
    } else {
      char text[1024];
      std::printf("Failed\n%s\n", getErrorMessage(result, text, keyword_.c_str(), sizeof text));
    }
    if (code != 0 && first.GetReturnCode() == 0) first = result;
  }
  returnCodes = first;
  std::printf("\n");
  writeLogEntry(reference);
  if (first.GetReturnCode() == 0) {
    writeEventLogEntry(kResultSuccessNoLog);
    return kResultSuccessNoLog;
  }
  const int api = static_cast<int>(first.GetAPIReturnCode());
  const int result = first.GetReturnCode() == Ret::kNotSupported              ? kResultAborted
                     : (api == 587 || api == 590 || api == 745) ? kResultFailed16
                                                                 : kResultFailureNoLog;
  writeEventLogEntry(result);
  return result;
}

}  // namespace velkor::cli
