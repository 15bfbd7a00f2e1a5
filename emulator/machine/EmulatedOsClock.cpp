// EmulatedOs: the virtual clock, the machine's identity and its terminal.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "emulator/machine/Clock.h"
#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/EmulatedOsImpl.h"
#include "emulator/machine/Machine.h"
#include "emulator/machine/Terminal.h"

namespace emulator {

namespace {

constexpr pid_t kDefaultPid = 4242;

struct UnameField {
  const char* key;
  const char* fallback;
  char (utsname::*field)[sizeof(utsname::sysname)];
};

constexpr UnameField kUnameFields[] = {
    {"sysname", "Linux", &utsname::sysname},
    {"nodename", "storage-lab", &utsname::nodename},
    {"release", "6.1.0-18-amd64", &utsname::release},
    {"version", "#1 SMP PREEMPT_DYNAMIC 6.1.76-1 (2024-02-01)", &utsname::version},
    {"machine", "x86_64", &utsname::machine},
};

timespec toTimespec(std::int64_t nanos) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(nanos / Clock::kNanosPerSecond);
  ts.tv_nsec = static_cast<long>(nanos % Clock::kNanosPerSecond);
  return ts;
}

}  // namespace

int EmulatedOs::uname(struct utsname* buf) {
  if (buf == nullptr) return failWith(EFAULT);
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  *buf = {};
  const nlohmann::json& d = machine_->description();
  auto given = d.find("uname");
  for (const UnameField& f : kUnameFields) {
    std::string value = f.fallback;
    if (given != d.end() && given->is_object()) {
      auto it = given->find(f.key);
      if (it != given->end() && it->is_string()) value = it->get<std::string>();
    }
    std::strncpy(buf->*f.field, value.c_str(), sizeof(buf->sysname) - 1);
  }
  std::strncpy(buf->domainname, "(none)", sizeof(buf->domainname) - 1);
  if (given != d.end() && given->is_object()) {
    auto it = given->find("domainname");
    if (it != given->end() && it->is_string()) {
      std::strncpy(buf->domainname, it->get<std::string>().c_str(), sizeof(buf->domainname) - 1);
    }
  }
  return 0;
}

pid_t EmulatedOs::getpid() {
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  const nlohmann::json& d = machine_->description();
  auto it = d.find("pid");
  if (it == d.end() || !it->is_number_integer()) return kDefaultPid;
  return static_cast<pid_t>(it->get<long long>());
}

uid_t EmulatedOs::geteuid() {
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  const nlohmann::json& d = machine_->description();
  auto it = d.find("euid");
  if (it == d.end() || !it->is_number_integer()) return 0;
  return static_cast<uid_t>(it->get<long long>());
}

time_t EmulatedOs::time(time_t* out) {
  time_t now = static_cast<time_t>(machine_->clock().readRealtime() / Clock::kNanosPerSecond);
  if (out != nullptr) *out = now;
  return now;
}

int EmulatedOs::gettimeofday(struct timeval* tv, struct timezone* tz) {
  std::int64_t now = machine_->clock().readRealtime();
  if (tv != nullptr) {
    tv->tv_sec = static_cast<time_t>(now / Clock::kNanosPerSecond);
    tv->tv_usec = static_cast<suseconds_t>((now % Clock::kNanosPerSecond) / 1000);
  }
  if (tz != nullptr) *tz = {};
  return 0;
}

int EmulatedOs::clock_gettime(clockid_t clock, struct timespec* ts) {
  if (ts == nullptr) return failWith(EFAULT);
  switch (clock) {
    case CLOCK_REALTIME:
    case CLOCK_REALTIME_COARSE:
      *ts = toTimespec(machine_->clock().readRealtime());
      return 0;
    case CLOCK_MONOTONIC:
    case CLOCK_MONOTONIC_COARSE:
    case CLOCK_MONOTONIC_RAW:
    case CLOCK_BOOTTIME:
      *ts = toTimespec(machine_->clock().readMonotonic());
      return 0;
    default:
      // Processor-time clocks measure the program itself.
      return ::clock_gettime(clock, ts);
  }
}

struct tm* EmulatedOs::localtime_r(const time_t* t, struct tm* out) {
  if (t == nullptr || out == nullptr) {
    errno = EFAULT;
    return nullptr;
  }
  return ::localtime_r(t, out);
}

long EmulatedOs::utcOffset(time_t t) {
  struct tm local {};
  if (::localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

unsigned int EmulatedOs::sleep(unsigned int seconds) {
  machine_->clock().advance(static_cast<std::int64_t>(seconds) * Clock::kNanosPerSecond);
  return 0;
}

int EmulatedOs::usleep(useconds_t usec) {
  machine_->clock().advance(static_cast<std::int64_t>(usec) * 1000);
  return 0;
}

int EmulatedOs::nanosleep(const struct timespec* req, struct timespec* rem) {
  if (req == nullptr) return failWith(EFAULT);
  if (req->tv_sec < 0 || req->tv_nsec < 0 || req->tv_nsec >= Clock::kNanosPerSecond) {
    return failWith(EINVAL);
  }
  machine_->clock().advance(static_cast<std::int64_t>(req->tv_sec) * Clock::kNanosPerSecond +
                            req->tv_nsec);
  if (rem != nullptr) *rem = {};
  return 0;
}

int EmulatedOs::selectSleep(struct timeval* timeout) {
  // Without descriptors and without a time-out, select() would wait forever.
  if (timeout == nullptr) return failWith(EINVAL);
  if (timeout->tv_sec < 0 || timeout->tv_usec < 0 || timeout->tv_usec >= 1000000) {
    return failWith(EINVAL);
  }
  machine_->clock().advance(static_cast<std::int64_t>(timeout->tv_sec) * Clock::kNanosPerSecond +
                            static_cast<std::int64_t>(timeout->tv_usec) * 1000);
  *timeout = {};
  return 0;
}

int EmulatedOs::isatty(int fd) {
  if (machine_->terminal().isatty(fd)) return 1;
  errno = ENOTTY;
  return 0;
}

int EmulatedOs::readKey() { return machine_->terminal().readKey(); }

}  // namespace emulator
