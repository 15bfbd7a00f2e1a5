#include "velkor/cli/base/Prompts.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Os.h"
#include "velkor/cli/base/Globals.h"

namespace velkor::cli {

namespace {

constexpr size_t kMaxPasswordLength = kPasswordBufferSize - 1;

// One character of standard input (line mode, as typed), -1 at the end.
int readChar() {
  unsigned char c = 0;
  for (;;) {
    ssize_t n = platform::os().read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

void dropPendingInput() {
  platform::os().ioctl(STDIN_FILENO, TCFLSH,
                       reinterpret_cast<void*>(static_cast<intptr_t>(TCIFLUSH)));
}

void wipe(std::string& s) {
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

int warnAndAsk(const char* message, const char* question, int (*reader)()) {
  // With noprompt the command goes on without asking. Output that does not
  // reach a terminal hides the question from whoever runs the command, so a
  // change is never made on that silence: it takes noprompt to go on. Without
  // a terminal on input alone the command goes on, as scripts that feed the
  // program expect.
  if (prompt != 0 && platform::os().isatty(STDOUT_FILENO) != 1) {
    std::fputs("The confirmation cannot be shown: standard output is not a terminal. "
               "Add noprompt to go on without confirmation.\n",
               stderr);
    return 0;
  }
  if (!isInteractive()) return 1;
  std::fputs(message ? message : "", stdout);
  std::fputs(question ? question : "", stdout);
  return reader();
}

}  // namespace

bool isInteractive() {
  return prompt != 0 && platform::os().isatty(STDIN_FILENO) == 1 &&
         platform::os().isatty(STDOUT_FILENO) == 1;
}

int askYesNo() {
  std::fflush(stdout);
  int first = readChar();
  int second = -1;
  if (first != '\n' && first != -1) second = readChar();
  std::fputc('\n', stdout);
  dropPendingInput();
  return (first == 'y' || first == 'Y') && second == '\n' ? 1 : 0;
}

int ConfirmYesNo() {
  std::fflush(stdout);
  char got[4] = {};
  int count = 0;
  while (count < 4) {
    int c = readChar();
    if (c == -1) break;
    got[count++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  std::fputc('\n', stdout);
  dropPendingInput();
  if (count < 4) return 0;
  bool yes = (got[0] == 'y' || got[0] == 'Y') && (got[1] == 'e' || got[1] == 'E') &&
             (got[2] == 's' || got[2] == 'S') && got[3] == '\n';
  return yes ? 1 : 0;
}

int getKey() { return platform::os().readKey(); }

void pauseScreen() {
  std::fflush(stdout);
  getKey();
}

void askPassword(char* buffer, int* cancelled) {
  std::string text;
  size_t visible = 0;
  bool skipNextS = false;
  bool tooLong = false;
  for (;;) {
    std::fflush(stdout);
    int key = getKey();
    if (key == -1) {  // end of input or a read error: nothing is entered
      if (cancelled) *cancelled = 1;
      break;
    }
    if (key == 13 || key == 10) break;
    if (key == 3) {
      if (cancelled) *cancelled = 1;
      break;
    }
    if (skipNextS && key == 0x53) {
      skipNextS = false;
      continue;
    }
    if (key == 8 || key == 0xE0) {
      if (key == 0xE0) skipNextS = true;
      if (visible > 0) {
        text.pop_back();
        --visible;
        std::fputs("\b \b", stdout);
      }
      continue;
    }
    if (text.size() < kMaxPasswordLength) {
      text.push_back(static_cast<char>(key));
    } else {
      tooLong = true;  // the entry is refused as a whole
    }
    std::fputc('*', stdout);
    ++visible;
  }
  std::fputc('\n', stdout);
  dropPendingInput();
  if (buffer) {
    std::memset(buffer, 0, kPasswordBufferSize);
    if (!tooLong && (cancelled == nullptr || *cancelled == 0)) {
      std::memcpy(buffer, text.data(), text.size());
    }
  }
  wipe(text);
}

int userwarning(const char* message) {
  return warnAndAsk(message, "Press y, then ENTER to continue or press ENTER to abort: ", askYesNo);
}

int userwarningQuickstowWriteCache(const char* message) {
  return warnAndAsk(message,
                    "Press y, then ENTER to continue or Press ENTER to DISABLE "
                    "QuickstowWriteCache: ",
                    askYesNo);
}

int userWarningWithYesNoPrompt(const char* message, const char* promptText) {
  return warnAndAsk(message, promptText, askYesNo);
}

int userwarningYesNo(const char* message) {
  return warnAndAsk(message,
                    "Type 'yes', then ENTER to continue or press ENTER to abort: ", ConfirmYesNo);
}

int userWarningAskPassword(const char* message, char* buffer) {
  if (!isInteractive()) {
    // A password cannot be read here: never go on with an empty or stale one.
    std::fputs(
        "\nA password is needed: give it with PASSWORD on the command line, or run "
        "the command on a terminal.\n",
        stderr);
    return 0;
  }
  std::fputs(message ? message : "", stdout);
  std::fputs(
      "\nEnter password for Sealvault role specified, then ENTER to continue or press ENTER "
      "to abort operation:",
      stdout);
  int cancelled = 0;
  askPassword(buffer, &cancelled);
  if (buffer == nullptr || buffer[0] == '\0') return 0;
  return cancelled ? 0 : 1;
}

}  // namespace velkor::cli
