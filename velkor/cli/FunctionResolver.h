// The command table of one run: finds the command named on the line, runs
// it, and prints the command list or a command's help.
#pragma once

#include <memory>
#include <vector>

#include "velkor/cli/base/OryxFunction.h"

class KestlibPlugin;

namespace velkor::cli {

class FunctionResolver {
 public:
  static constexpr size_t kMaxCommands = 200;

  FunctionResolver(char** words, int count) : words_(words), count_(count) {}

  // Appends a command while fewer than 200 are held; false when it is full.
  bool add(std::unique_ptr<OryxFunction> command);
  size_t size() const { return items_.size(); }
  OryxFunction* item(size_t i) const { return items_[i].get(); }

  // The 0-based controller index of the line, or -1.
  long parseAdapterNumber();
  // The controller word of the line names no controller (see
  // OryxFunction::namesNoController).
  bool namesNoController();
  // Resolves and runs the command; returns its result code.
  int executeOrShowHelp(KestlibPlugin* lib);
  // Prints the help of the named command, or the command list; returns 3.
  int showHelp(KestlibPlugin* lib);
  // Prints the banner and the menu lines of the listed commands.
  void showCommandList(KestlibPlugin* lib);
  // The first command whose keyword is word 1 of the line, or null.
  OryxFunction* find();

 private:
  char** words_;
  int count_;
  std::vector<std::unique_ptr<OryxFunction>> items_;
};

// The program's banner: name, version and rights.
const char* banner();

// Creates the table over the words and registers every command.
std::unique_ptr<FunctionResolver> loadFunctions(char** words, int count);

}  // namespace velkor::cli
