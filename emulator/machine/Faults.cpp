#include "emulator/machine/Faults.h"

#include <cerrno>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace emulator {

namespace {

struct ErrnoName {
  const char* name;
  int value;
};

constexpr ErrnoName kErrnoNames[] = {
    {"EPERM", EPERM},
    {"ENOENT", ENOENT},
    {"ESRCH", ESRCH},
    {"EINTR", EINTR},
    {"EIO", EIO},
    {"ENXIO", ENXIO},
    {"E2BIG", E2BIG},
    {"EBADF", EBADF},
    {"EAGAIN", EAGAIN},
    {"EWOULDBLOCK", EWOULDBLOCK},
    {"ENOMEM", ENOMEM},
    {"EACCES", EACCES},
    {"EFAULT", EFAULT},
    {"EBUSY", EBUSY},
    {"EEXIST", EEXIST},
    {"EXDEV", EXDEV},
    {"ENODEV", ENODEV},
    {"ENOTDIR", ENOTDIR},
    {"EISDIR", EISDIR},
    {"EINVAL", EINVAL},
    {"ENFILE", ENFILE},
    {"EMFILE", EMFILE},
    {"ENOTTY", ENOTTY},
    {"EFBIG", EFBIG},
    {"ENOSPC", ENOSPC},
    {"ESPIPE", ESPIPE},
    {"EROFS", EROFS},
    {"EPIPE", EPIPE},
    {"ERANGE", ERANGE},
    {"ENOSYS", ENOSYS},
    {"ENODATA", ENODATA},
    {"ETIME", ETIME},
    {"EPROTO", EPROTO},
    {"EOVERFLOW", EOVERFLOW},
    {"EOPNOTSUPP", EOPNOTSUPP},
    {"ENOTSUP", ENOTSUP},
    {"ETIMEDOUT", ETIMEDOUT},
    {"ECANCELED", ECANCELED},
    {"EREMOTEIO", EREMOTEIO},
    {"ENOMSG", ENOMSG},
    {"EHOSTDOWN", EHOSTDOWN},
    {"ECONNRESET", ECONNRESET},
};

// The number an opcode text stands for ("0x02010000", "33619968"), if it is one.
bool opcodeNumber(const std::string& text, unsigned long long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (errno != 0 || end == nullptr || *end != '\0' || text[0] == '-') return false;
  *value = v;
  return true;
}

bool sameOpcode(const std::string& a, const std::string& b) {
  if (a == b) return true;
  unsigned long long x = 0, y = 0;
  return opcodeNumber(a, &x) && opcodeNumber(b, &y) && x == y;
}

std::string opcodeText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0)) {
    return std::to_string(v.get<unsigned long long>());
  }
  throw std::runtime_error("\"opcode\" must be a string or a non-negative number");
}

}  // namespace

int FaultPlan::errnoFromName(const std::string& name) {
  for (const auto& e : kErrnoNames) {
    if (name == e.name) return e.value;
  }
  unsigned long long v = 0;
  if (opcodeNumber(name, &v) && v > 0 && v < 4096) return static_cast<int>(v);
  return 0;
}

void FaultPlan::load(const nlohmann::json& faults) {
  std::vector<Entry> entries;
  if (!faults.is_null()) {
    if (!faults.is_array()) throw std::runtime_error("\"faults\" must be a list");
    for (size_t i = 0; i < faults.size(); ++i) {
      const nlohmann::json& f = faults[i];
      const std::string where = "\"faults\"[" + std::to_string(i) + "]: ";
      try {
        if (!f.is_object()) throw std::runtime_error("must be an object");
        Entry e;
        if (auto c = f.find("count"); c != f.end()) {
          if (!c->is_number_integer() || c->get<long long>() < 1) {
            throw std::runtime_error("\"count\" must be a positive whole number");
          }
          e.remaining = c->get<long>();
        }
        if (f.contains("node")) {
          if (!f["node"].is_string() || f["node"].get<std::string>().empty() ||
              f["node"].get<std::string>()[0] != '/') {
            throw std::runtime_error("\"node\" must be an absolute path");
          }
          e.node = f["node"].get<std::string>();
          e.call = f.value("call", std::string("ioctl"));
          if (e.call != "ioctl" && e.call != "open") {
            throw std::runtime_error("\"call\" must be \"ioctl\" or \"open\"");
          }
          if (!f.contains("errno") || !f["errno"].is_string()) {
            throw std::runtime_error("a node fault needs \"errno\" (such as \"EBUSY\")");
          }
          e.error = errnoFromName(f["errno"].get<std::string>());
          if (e.error == 0) {
            throw std::runtime_error("unknown errno \"" + f["errno"].get<std::string>() + "\"");
          }
        } else if (f.contains("family")) {
          if (!f["family"].is_string()) throw std::runtime_error("\"family\" must be a string");
          e.family = f["family"].get<std::string>();
          if (!f.contains("opcode")) throw std::runtime_error("a command fault needs \"opcode\"");
          e.opcode = opcodeText(f["opcode"]);
          if (auto s = f.find("status"); s != f.end()) {
            if (!s->is_number_integer()) throw std::runtime_error("\"status\" must be a number");
            e.fault.status = s->get<int>();
          }
          if (auto t = f.find("truncate"); t != f.end()) {
            if (!t->is_number_integer() || t->get<long long>() < 0) {
              throw std::runtime_error("\"truncate\" must be a length in bytes");
            }
            e.fault.truncate = t->get<size_t>();
          }
          if (!e.fault.status && !e.fault.truncate) {
            throw std::runtime_error("a command fault needs \"status\" or \"truncate\"");
          }
        } else {
          throw std::runtime_error("needs \"node\" or \"family\"");
        }
        entries.push_back(std::move(e));
      } catch (const nlohmann::json::exception& ex) {
        throw std::runtime_error(where + ex.what());
      } catch (const std::runtime_error& ex) {
        throw std::runtime_error(where + ex.what());
      }
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  entries_ = std::move(entries);
}

std::optional<int> FaultPlan::takeNodeFault(const std::string& node, const std::string& call) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Entry& e : entries_) {
    if (e.remaining > 0 && !e.node.empty() && e.node == node && e.call == call) {
      --e.remaining;
      return e.error;
    }
  }
  return std::nullopt;
}

std::optional<CommandFault> FaultPlan::takeCommandFault(const std::string& family,
                                                        const std::string& opcode) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Entry& e : entries_) {
    if (e.remaining > 0 && !e.family.empty() && e.family == family &&
        sameOpcode(e.opcode, opcode)) {
      --e.remaining;
      return e.fault;
    }
  }
  return std::nullopt;
}

}  // namespace emulator
