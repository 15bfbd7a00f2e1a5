#include "emulator/fsa/FlashState.h"

#include <nlohmann/json.hpp>

#include "emulator/machine/SideFiles.h"

namespace emulator::fsa {

namespace {
constexpr std::size_t kMaxFlashImages = 256;
}

void readFlashState(Fields& f, Adapter& a) {
  f.list(
      "flash",
      [&](const nlohmann::json& e, const std::string& p) {
        FlashImage image;
        Fields ff(e, p);
        ff.num("begin", image.begin);
        ff.num("length", image.length);
        ff.text("file", image.file, 128);
        if (!SideFiles::validName(image.file)) Fields::fail(ff.path("file"), "not a side file name");
        ff.done();
        a.flash.push_back(std::move(image));
      },
      kMaxFlashImages);
}

void writeFlashState(const Adapter& a, nlohmann::json& j) {
  if (a.flash.empty()) return;
  j["flash"] = nlohmann::json::array();
  for (const FlashImage& image : a.flash)
    j["flash"].push_back({{"begin", image.begin}, {"length", image.length}, {"file", image.file}});
}

}  // namespace emulator::fsa
