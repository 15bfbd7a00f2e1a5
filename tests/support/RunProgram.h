// Runs a built program as a child process and captures what it prints.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
  std::string out;
  std::string err;
  int exitCode = -1;  // -1 when the program did not exit normally
  int signal = 0;     // the signal that ended it, if any
};

struct RunOptions {
  // Variables added to (or, with an empty value, replacing) the environment.
  std::map<std::string, std::string> env;
  // Variables removed from the environment.
  std::vector<std::string> unset;
  std::string workingDirectory;  // empty: the current one
  std::string input;             // given on standard input
  int timeoutSeconds = 60;       // the child is killed past this
};

// argv[0] is the program's path; the child is killed after the time-out. The
// child does not inherit gtest's sharding variables.
RunResult runProgram(const std::vector<std::string>& argv, const RunOptions& options = {});

// Path of a program built by this tree ("velkor", "tolmar"), or empty if it is
// not built. Tests fail, never skip, on an empty path: the test executables
// that run a program depend on it in the build.
std::string builtProgram(const std::string& name);

}  // namespace testsupport
