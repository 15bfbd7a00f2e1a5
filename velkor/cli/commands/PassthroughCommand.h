// PASSTHROUGH: one SCSI command descriptor block typed on the command line,
// sent to one or more devices of one channel.
#pragma once

#include <string>
#include <vector>

#include "velkor/cli/commands/CatalogueCommand.h"

namespace velkor::cli {

// The most devices one command line may name.
inline constexpr size_t kMaxPassthroughDevices = 256;

class Passthrough : public CatalogueCommand {
 public:
  Passthrough() : CatalogueCommand("PASSTHROUGH") {}
  bool readsControllerWord(char**, int) const override { return true; }
  int loadArguments(char** words, int count, KestlibPlugin* lib) override;
  int execute(KestlibPlugin* lib) override;

  const std::vector<unsigned long>& devices() const { return devices_; }
  const std::vector<unsigned char>& cdb() const { return cdb_; }
  int direction() const { return direction_; }
  long long length() const { return length_; }

 private:
  int readDevices(char** words, int count, int& at, KestlibPlugin* lib);
  int readCdb(char** words, int count, int& at);

  unsigned long channel_ = 0;
  std::vector<unsigned long> devices_;
  std::vector<unsigned char> cdb_;
  int direction_ = -1;
  long long length_ = -1;
  bool rawHex_ = false;
  std::string dataFile_;
};

// The direction and length a CDB implies: false when its operation code is
// not one the command knows.
bool impliedDirection(unsigned char opcode, int& direction);
bool impliedLength(const std::vector<unsigned char>& cdb, long long& length);

}  // namespace velkor::cli
