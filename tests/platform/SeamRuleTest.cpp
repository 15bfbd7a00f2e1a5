// The seam rule: outside platform/ and emulator/, no program code reaches the
// kernel directly. Every file operation, device call, directory listing,
// clock read and sleep goes through platform::os(), so that the programs run
// unchanged against an emulated machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace seamrule {

struct Finding {
  int line;
  std::string call;
};

// The text with comments and the contents of string and character literals
// blanked (newlines kept, so that line numbers stay right).
std::string codeOnly(const std::string& text) {
  std::string out = text;
  size_t i = 0;
  const size_t n = text.size();
  auto blank = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < n; ++k) {
      if (out[k] != '\n') out[k] = ' ';
    }
  };
  while (i < n) {
    char c = text[i];
    if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      size_t end = text.find('\n', i);
      if (end == std::string::npos) end = n;
      blank(i, end);
      i = end;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      end = end == std::string::npos ? n : end + 2;
      blank(i, end);
      i = end;
    } else if (c == 'R' && i + 1 < n && text[i + 1] == '"' &&
               (i == 0 ||
                !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_'))) {
      size_t open = text.find('(', i + 2);
      if (open == std::string::npos) break;
      std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
      size_t end = text.find(close, open);
      end = end == std::string::npos ? n : end + close.size();
      blank(i + 2, end - 1);
      i = end;
    } else if (c == '"' || c == '\'') {
      // A digit separator (1'000) is not a character literal.
      if (c == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1]))) {
        ++i;
        continue;
      }
      size_t k = i + 1;
      while (k < n && text[k] != c && text[k] != '\n') k += text[k] == '\\' ? 2 : 1;
      blank(i + 1, k);
      i = k + 1;
    } else {
      ++i;
    }
  }
  return out;
}

// System calls and library calls that reach the kernel, flagged when called
// bare or globally qualified.
const char* const kKernelCalls[] = {
    "ioctl",       "opendir",   "fdopendir", "readdir", "scandir", "closedir",     "usleep",
    "nanosleep",   "sleep",     "select",    "pselect", "poll",    "gettimeofday", "clock_gettime",
    "getpid",      "uname",     "mknod",     "flock",   "isatty",  "tcgetattr",    "tcsetattr",
    "readlink",    "realpath",  "lstat",     "fstat",   "pread",   "pwrite",       "lseek",
    "fsync",       "ftruncate", "fcntl",     "openat",  "fopen",   "freopen",      "localtime",
    "localtime_r", "creat",     "getcwd"};

// Names common as members: flagged when globally qualified, or when called
// bare with arguments that only the system call takes.
struct CommonName {
  const char* name;
  bool (*systemArguments)(const std::string& args);
};

bool hasOpenFlag(const std::string& a) {
  for (size_t k = a.find("O_"); k != std::string::npos; k = a.find("O_", k + 2)) {
    if ((k == 0 || !std::isalnum(static_cast<unsigned char>(a[k - 1]))) && k + 2 < a.size() &&
        std::isupper(static_cast<unsigned char>(a[k + 2]))) {
      return true;
    }
  }
  return false;
}
bool hasPathText(const std::string& a) {
  return a.find("c_str()") != std::string::npos || a.find('"') != std::string::npos;
}
bool hasAccessMode(const std::string& a) {
  return a.find("R_OK") != std::string::npos || a.find("W_OK") != std::string::npos ||
         a.find("X_OK") != std::string::npos || a.find("F_OK") != std::string::npos;
}
bool hasStatBuffer(const std::string& a) { return a.find(", &") != std::string::npos; }
bool isClockRead(const std::string& a) {
  std::string t;
  for (char c : a) {
    if (!std::isspace(static_cast<unsigned char>(c))) t += c;
  }
  return t == "(nullptr)" || t == "(NULL)" || t == "(0)" ||
         (t.size() > 3 && t[1] == '&' && t.find(',') == std::string::npos);
}
bool never(const std::string&) { return false; }

const CommonName kCommonNames[] = {
    {"open", hasOpenFlag},     {"close", never},        {"read", never},
    {"write", never},          {"stat", hasStatBuffer}, {"rename", hasPathText},
    {"unlink", hasPathText},   {"rmdir", hasPathText},  {"mkdir", hasPathText},
    {"access", hasAccessMode}, {"time", isClockRead}};

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

size_t skipBack(const std::string& code, size_t end) {
  while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1]))) --end;
  return end;
}

// The identifier ending at end (after skipping blanks back), or "".
std::string wordBefore(const std::string& code, size_t end) {
  size_t stop = skipBack(code, end);
  size_t k = stop;
  while (k > 0 && identifierChar(code[k - 1])) --k;
  return code.substr(k, stop - k);
}

bool callKeyword(const std::string& word) {
  return word == "return" || word == "co_return" || word == "throw" || word == "case" ||
         word == "else" || word == "do";
}

// The scope written before a name ("std" in std::x, "" for ::x), or nullopt
// when the name is not qualified.
std::optional<std::string> scopeOf(const std::string& code, size_t start) {
  size_t k = skipBack(code, start);
  if (k < 2 || code[k - 1] != ':' || code[k - 2] != ':') return std::nullopt;
  std::string scope = wordBefore(code, k - 2);
  if (callKeyword(scope)) scope.clear();
  if (scope.empty()) {
    size_t b = skipBack(code, k - 2);
    if (b > 0 && code[b - 1] == '>') return std::string(">");  // Foo<T>::name
  }
  return scope;
}

// The argument text "(...)" of a call whose '(' is at open (to the matching ')').
std::string argumentsAt(const std::string& code, size_t open) {
  int depth = 0;
  for (size_t k = open; k < code.size(); ++k) {
    if (code[k] == '(') ++depth;
    if (code[k] == ')' && --depth == 0) return code.substr(open, k - open + 1);
  }
  return code.substr(open);
}

template <size_t N>
bool among(const char* const (&list)[N], const std::string& name) {
  for (const char* n : list) {
    if (name == n) return true;
  }
  return false;
}

const char* const kFileSystemCalls[] = {"exists",
                                        "is_directory",
                                        "is_regular_file",
                                        "is_symlink",
                                        "is_character_file",
                                        "create_directory",
                                        "create_directories",
                                        "remove",
                                        "remove_all",
                                        "rename",
                                        "copy",
                                        "copy_file",
                                        "directory_iterator",
                                        "recursive_directory_iterator",
                                        "file_size",
                                        "last_write_time",
                                        "status",
                                        "symlink_status",
                                        "canonical",
                                        "weakly_canonical",
                                        "read_symlink",
                                        "current_path",
                                        "temp_directory_path",
                                        "space",
                                        "permissions",
                                        "resize_file",
                                        "create_symlink",
                                        "equivalent"};
const char* const kStdKernelCalls[] = {"time", "localtime", "fopen", "freopen"};

std::vector<Finding> scanSource(const std::string& text) {
  const std::string code = codeOnly(text);
  std::vector<Finding> findings;
  int line = 1;
  size_t counted = 0;
  auto lineOf = [&](size_t pos) {
    for (; counted < pos; ++counted) line += code[counted] == '\n';
    return line;
  };
  for (size_t i = 0; i < code.size();) {
    if (!identifierChar(code[i]) || (i > 0 && identifierChar(code[i - 1]))) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < code.size() && identifierChar(code[i])) ++i;
    const std::string name = code.substr(start, i - start);
    if (std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    size_t after = i;
    while (after < code.size() && std::isspace(static_cast<unsigned char>(code[after]))) ++after;
    const bool call = after < code.size() && code[after] == '(';
    const std::optional<std::string> scope = scopeOf(code, start);

    // The real kernel's Os, made directly, would bypass an emulated machine.
    if (name == "LinuxOs") {
      findings.push_back({lineOf(start), name});
      continue;
    }
    // Streams, the standard library's file system calls and real clocks.
    if ((name == "ifstream" || name == "ofstream" || name == "fstream") && scope == "std") {
      findings.push_back({lineOf(start), "std::" + name});
      continue;
    }
    if (scope && (*scope == "filesystem" || *scope == "fs") && among(kFileSystemCalls, name)) {
      findings.push_back({lineOf(start), *scope + "::" + name});
      continue;
    }
    if (name == "now" && call && scope &&
        (*scope == "system_clock" || *scope == "steady_clock" ||
         *scope == "high_resolution_clock")) {
      findings.push_back({lineOf(start), *scope + "::now"});
      continue;
    }
    if ((name == "sleep_for" || name == "sleep_until") && call) {
      findings.push_back({lineOf(start), name});
      continue;
    }
    if (!call) continue;
    if (scope == "std" && among(kStdKernelCalls, name)) {
      findings.push_back({lineOf(start), "std::" + name});
      continue;
    }
    const bool kernel = among(kKernelCalls, name);
    const CommonName* common = nullptr;
    for (const CommonName& c : kCommonNames) {
      if (name == c.name) common = &c;
    }
    if (!kernel && common == nullptr) continue;
    if (scope) {
      if (scope->empty()) findings.push_back({lineOf(start), "::" + name});
      continue;
    }
    // Member calls, declarations and definitions are not calls of the kernel.
    size_t b = skipBack(code, start);
    const char before = b == 0 ? ';' : code[b - 1];
    if (before == '.' || before == '>' || before == '*' || before == '&' || before == '~') continue;
    if (identifierChar(before) && !callKeyword(wordBefore(code, start))) continue;
    if (common != nullptr && !common->systemArguments(argumentsAt(code, after))) continue;
    findings.push_back({lineOf(start), name});
  }
  return findings;
}

std::string describe(const std::vector<Finding>& findings) {
  std::string out;
  for (const auto& f : findings) out += std::to_string(f.line) + ":" + f.call + " ";
  return out;
}

TEST(SeamRule, ScannerFindsDirectCalls) {
  struct Case {
    const char* code;
    const char* findings;
  } cases[] = {
      {"int fd = ::open(path, O_RDONLY);", "1:::open "},
      {"int fd = open(\"/dev/kel0\", O_RDWR);", "1:open "},
      {"if (ioctl(fd, REQ, &arg) < 0) return;", "1:ioctl "},
      {"return ::ioctl(fd, r, a);", "1:::ioctl "},
      {"DIR* d = opendir(\"/sys/class\");\nwhile (auto* e = readdir(d)) {}",
       "1:opendir 2:readdir "},
      {"struct stat st;\n::stat(p, &st);", "2:::stat "},
      {"FILE* f = fopen(\"/proc/devices\", \"r\");", "1:fopen "},
      {"std::ifstream in(\"/proc/scsi/scsi\");", "1:std::ifstream "},
      {"std::ofstream log(path);", "1:std::ofstream "},
      {"usleep(1000); nanosleep(&ts, nullptr);\nsleep(1);", "1:usleep 1:nanosleep 2:sleep "},
      {"select(0, nullptr, nullptr, nullptr, &tv);", "1:select "},
      {"gettimeofday(&tv, nullptr);", "1:gettimeofday "},
      {"time_t now = time(nullptr);", "1:time "},
      {"time_t now = std::time(nullptr);", "1:std::time "},
      {"pid_t p = getpid();", "1:getpid "},
      {"auto t = std::chrono::system_clock::now();", "1:system_clock::now "},
      {"std::this_thread::sleep_for(std::chrono::seconds(1));", "1:sleep_for "},
      {"mkdir(\"/var/log/x\", 0755); unlink(path.c_str());", "1:mkdir 1:unlink "},
      {"if (access(p, W_OK) == 0) {}", "1:access "},
      {"else sleep(2);", "1:sleep "},
      {"platform::LinuxOs os;\nos.ioctl(fd, r, a);", "1:LinuxOs "},
      {"if (std::filesystem::exists(p)) {}", "1:filesystem::exists "},
      {"for (auto& e : fs::directory_iterator(dir)) {}", "1:fs::directory_iterator "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(scanSource(c.code)), c.findings) << c.code;
  }
}

TEST(SeamRule, ScannerLeavesTheSeamAndLookalikesAlone) {
  const char* clean[] = {
      "int fd = platform::os().open(path, O_RDONLY);",
      "int fd = os.open(path, O_RDWR);",
      "os_->ioctl(fd, request, arg);",
      "auto& os = platform::os(); os.sleep(1); os.usleep(10);",
      "file.close(); stream.read(buf, n); w.write(x); s.open(name);",
      "int ioctl(int fd, unsigned long request, void* arg) override;",
      "int DeviceFile::ioctl(int fd, unsigned long request, void* arg) {",
      "ssize_t readlink(const char* path, char* buf, size_t size);",
      "std::optional<std::string> realpath(const char* path);",
      "virtual unsigned int sleep(unsigned int seconds) = 0;",
      "// we never call ioctl(fd, x) or fopen(\"/proc\") here",
      "/* usleep(100); */ x = 1;",
      "const char* help = \"call ioctl(fd) with time(nullptr)\";",
      "auto text = R\"(open(\"/dev/x\", O_RDWR); sleep(1))\";",
      "void close(); void reset() { close(); }",
      "bool open(const std::string& name);",
      "menu.select(2);",
      "Result<Timer> time(int64_t t) const;",
      "int elapsed = stopwatch.time(0);",
      "std::filesystem::path p = dir / \"x\";",
      "int x = 1'000'000; char c = 'x'; int y = open_count(3);",
      "return std::make_unique<Access>(access_rights);",
      "if (found_) unlink(it.node_);",
      "template <class T> int List<T>::unlink(Node* n) { return 0; }",
      "bool ok = checker.access(user, W_OK);",
  };
  for (const char* code : clean) {
    EXPECT_EQ(describe(scanSource(code)), "") << code;
  }
}

TEST(SeamRule, ProgramsCallTheKernelOnlyThroughTheSeam) {
  namespace fsys = std::filesystem;
  const fsys::path root = PROJECT_SOURCE_ROOT;
  std::string violations;
  size_t scanned = 0;
  for (const char* top : {"velkor", "tolmar"}) {
    const fsys::path dir = root / top;
    if (!fsys::is_directory(dir)) continue;
    for (const auto& entry : fsys::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h" && ext != ".c" && ext != ".cc" && ext != ".hpp" &&
          ext != ".inc" && ext != ".y" && ext != ".l") {
        continue;
      }
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      ++scanned;
      for (const Finding& f : scanSource(text.str())) {
        violations += fsys::relative(entry.path(), root).string() + ":" + std::to_string(f.line) +
                      ": " + f.call + "\n";
      }
    }
  }
  EXPECT_EQ(violations, "") << "direct kernel calls outside platform/ and emulator/ (use "
                               "platform::os()) in "
                            << scanned << " files scanned";
}

}  // namespace seamrule
