// The base of every velkor command: one object per command keyword, kept by
// the command table for one run.
#pragma once

#include <memory>

#include "velkor/cli/base/ControllerFacts.h"
#include "velkor/support/Addr.h"

class KestlibPlugin;

namespace velkor::cli {

class OryxFunction {
 public:
  OryxFunction() = default;
  virtual ~OryxFunction() = default;
  OryxFunction(const OryxFunction&) = delete;
  OryxFunction& operator=(const OryxFunction&) = delete;

  virtual void setKestlibObject(KestlibPlugin* lib) { lib_ = lib; }
  // An object address the command keeps (controller 0, every other id
  // unset at the start).
  virtual void setAddrObject(Addr addr) { addr_ = addr; }
  virtual KestlibPlugin* getKestlibObject() const { return lib_; }
  virtual Addr getAddrObject() const { return addr_; }
  // Parses the words of the line; 0 runs the command, 2 aborts, 3 shows the
  // help, 6 is an invalid controller, 20 fails silently.
  virtual int loadArguments(char** words, int count, KestlibPlugin* lib);
  // Reads the controller number of the line (word 2, or word 3 of a TASK
  // line of more than three words); 0 when it is a valid number, else 3.
  virtual int loadAdapterNumberArgs(char** words, int count);
  virtual int getAdapterNumber() { return adapterNumber_; }
  // The controller word of the last line read names no controller: the
  // number 0 (controllers count from 1), or, for a command that reads a
  // controller number there, a word that is not a plain decimal number in
  // range ("abc", "-1", "1x", "4294967296").
  bool namesNoController() const { return noController_; }
  // Whether word 2 of the line is meant as a controller number.
  virtual bool readsControllerWord(char** words, int count) const;
  // Runs the command; returns the result code of the run.
  virtual int execute(KestlibPlugin* lib);
  virtual int hasName(const char* word);
  virtual void menuEntry() {}
  virtual void displayHelp() {}
  virtual int isHidden() { return 0; }

 protected:
  // The facts of the library's current tree, or null without a library.
  std::unique_ptr<ControllerFacts> facts() const;

  int adapterNumber_ = -1;
  bool noController_ = false;
  KestlibPlugin* lib_ = nullptr;
  Addr addr_{0};
};

// Builds the facts view of a library's current tree (null for a null library).
std::unique_ptr<ControllerFacts> controllerFactsOf(KestlibPlugin* lib);

}  // namespace velkor::cli
