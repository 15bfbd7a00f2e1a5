#include "velkor/cli/FunctionResolver.h"

#include <cstdio>

#include "velkor/cli/base/Banner.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/commands/CatalogueCommand.h"

namespace velkor::cli {

const char* banner() { return programBanner(); }

bool FunctionResolver::add(std::unique_ptr<OryxFunction> command) {
  if (items_.size() >= kMaxCommands) return false;
  items_.push_back(std::move(command));
  return true;
}

OryxFunction* FunctionResolver::find() {
  if (count_ < 2 || words_ == nullptr || words_[1] == nullptr) return nullptr;
  for (auto& item : items_) {
    if (item->hasName(words_[1])) return item.get();
  }
  return nullptr;
}

long FunctionResolver::parseAdapterNumber() {
  OryxFunction* command = find();
  if (command == nullptr) return -1;
  if (command->loadAdapterNumberArgs(words_, count_) != 0) return -1;
  return command->getAdapterNumber();
}

bool FunctionResolver::namesNoController() {
  OryxFunction* command = find();
  if (command == nullptr) return false;
  command->loadAdapterNumberArgs(words_, count_);
  return command->namesNoController();
}

void FunctionResolver::showCommandList(KestlibPlugin* lib) {
  std::printf("\n%s\n", banner());
  for (auto& item : items_) {
    item->loadAdapterNumberArgs(words_, count_);
    item->setKestlibObject(lib);
    if (!item->isHidden() || ORYX_DEVELOPER_MODE) item->menuEntry();
  }
  std::printf("\n");
}

int FunctionResolver::executeOrShowHelp(KestlibPlugin* lib) {
  OryxFunction* command = find();
  if (command == nullptr) {
    std::printf("Invalid arguments.\n");
    showCommandList(lib);
    return 3;
  }
  command->setKestlibObject(lib);
  int r = command->loadArguments(words_, count_, lib);
  switch (r) {
    case 0:
      return command->execute(lib);
    case 2:
      return 2;
    case 6:
      return 6;
    case 20:
      return 1;
    case 3:
      std::printf("Invalid arguments.\n");
      if (!command->isHidden() || ORYX_DEVELOPER_MODE) {
        std::printf("\n");
        command->displayHelp();
      } else {
        showCommandList(lib);
      }
      return 3;
    default:
      showCommandList(lib);
      return 1;
  }
}

int FunctionResolver::showHelp(KestlibPlugin* lib) {
  for (auto& item : items_) {
    item->loadAdapterNumberArgs(words_, count_);
    item->setKestlibObject(lib);
    if (count_ >= 2 && item->hasName(words_[1])) {
      std::printf("\nInvalid arguments.\n");
      item->displayHelp();
      return 3;
    }
  }
  std::printf("Invalid arguments.\n");
  showCommandList(lib);
  return 3;
}

std::unique_ptr<FunctionResolver> loadFunctions(char** words, int count) {
  auto resolver = std::make_unique<FunctionResolver>(words, count);
  for (auto& command : makeCommands()) resolver->add(std::move(command));
  return resolver;
}

}  // namespace velkor::cli
