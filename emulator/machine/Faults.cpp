#include "emulator/machine/Faults.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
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

void FaultPlan::load(const nlohmann::json& description) {
  std::vector<Entry> entries;
  nlohmann::json faults;
  if (description.is_object()) {
    if (auto it = description.find("faults"); it != description.end()) faults = *it;
  }
  if (!faults.is_null()) {
    if (!faults.is_array()) throw std::runtime_error("\"faults\" must be a list");
    for (size_t i = 0; i < faults.size(); ++i) {
      const nlohmann::json& f = faults[i];
      const std::string where = "\"faults\"[" + std::to_string(i) + "]: ";
      try {
        if (!f.is_object()) throw std::runtime_error("must be an object");
        if (f.contains("command")) {
          entries.push_back(readPlanned(f));
          continue;
        }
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
          // The first matching call it fires on: a step in the middle of a
          // command fails, the calls before it pass.
          if (auto v = f.find("from"); v != f.end()) {
            if (!v->is_number_unsigned() || v->get<std::uint64_t>() < 1) {
              throw std::runtime_error("\"from\": expected a positive whole number");
            }
            e.from = v->get<std::uint64_t>();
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
  if (description.is_object()) {
    if (auto ctrls = description.find("controllers"); ctrls != description.end() && ctrls->is_array())
      for (size_t i = 0; i < ctrls->size(); ++i) upgradeController((*ctrls)[i], i, &entries);
  }
  placeControllers(entries, description, true);
  std::lock_guard<std::mutex> lock(mutex_);
  entries_ = std::move(entries);
}

namespace {

// The id fields of the families' controllers, first found first used.
constexpr const char* kIdFields[] = {"host", "node", "libId"};

const nlohmann::json& controllersOf(const nlohmann::json& description) {
  static const nlohmann::json none = nlohmann::json::array();
  if (!description.is_object()) return none;
  auto it = description.find("controllers");
  return it != description.end() && it->is_array() ? *it : none;
}

}  // namespace

void FaultPlan::placeControllers(std::vector<Entry>& entries, const nlohmann::json& description,
                                 bool strict) {
  const nlohmann::json& ctrls = controllersOf(description);
  for (size_t n = 0; n < entries.size(); ++n) {
    Entry& e = entries[n];
    if (!e.planned) continue;
    if (e.idField.empty() && e.onController && strict) {
      // The old form: the place becomes the id of the controller there.
      if (*e.onController >= ctrls.size() || !ctrls[*e.onController].is_object()) continue;
      const nlohmann::json& c = ctrls[*e.onController];
      if (c.value("family", std::string()) != e.family) continue;
      for (const char* field : kIdFields) {
        auto v = c.find(field);
        if (v == c.end() || !v->is_primitive() || v->is_null()) continue;
        // Only an id no other controller of the family shares names it.
        size_t sharing = 0;
        for (const nlohmann::json& other : ctrls)
          if (other.is_object() && other.value("family", std::string()) == e.family &&
              other.contains(field) && other[field] == *v)
            ++sharing;
        if (sharing == 1) {
          e.idField = field;
          e.idValue = v->dump();
        }
        break;
      }
    }
    if (e.idField.empty()) continue;
    std::optional<size_t> found;
    for (size_t i = 0; i < ctrls.size() && !found; ++i) {
      const nlohmann::json& c = ctrls[i];
      if (!c.is_object() || c.value("family", std::string()) != e.family) continue;
      if (auto v = c.find(e.idField); v != c.end() && v->dump() == e.idValue) found = i;
    }
    if (!found && strict)
      throw std::runtime_error("\"faults\": no " + e.family + " controller has \"" + e.idField +
                               "\" " + e.idValue);
    // A controller gone from the description: the entry reaches none.
    e.onController = found ? *found : std::numeric_limits<size_t>::max();
  }
}

FaultPlan::Entry FaultPlan::readPlanned(const nlohmann::json& f) {
  static const char* const kKeys[] = {"family", "controller", "command", "from", "count",
                                      "status", "level", "errno", "truncate", "word"};
  for (const auto& [key, value] : f.items()) {
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) throw std::runtime_error("unknown field \"" + key + "\"");
  }
  Entry e;
  e.planned = true;
  if (!f.contains("family") || !f["family"].is_string())
    throw std::runtime_error("\"family\": expected a string");
  e.family = f["family"].get<std::string>();
  e.opcode = opcodeText(f["command"]);
  if (auto c = f.find("controller"); c != f.end()) {
    if (c->is_number_unsigned()) {
      e.onController = c->get<size_t>();  // the old form: its place in "controllers"
    } else if (c->is_object() && c->size() == 1 && c->begin().value().is_primitive() &&
               !c->begin().value().is_null()) {
      e.idField = c->begin().key();
      e.idValue = c->begin().value().dump();
    } else {
      throw std::runtime_error(
          "\"controller\": expected the controller's id, such as {\"host\": 2}");
    }
  }
  if (auto v = f.find("from"); v != f.end()) {
    if (!v->is_number_unsigned() || v->get<std::uint64_t>() < 1)
      throw std::runtime_error("\"from\": expected a positive whole number");
    e.from = v->get<std::uint64_t>();
  }
  if (auto c = f.find("count"); c != f.end()) {
    if (c->is_string() && c->get<std::string>() == "always") {
      e.remaining = -1;
    } else if (c->is_number_unsigned() && c->get<long long>() >= 1) {
      e.remaining = c->get<long>();
    } else {
      throw std::runtime_error("\"count\": expected a positive whole number or \"always\"");
    }
  }
  int kinds = 0;
  if (auto s = f.find("status"); s != f.end()) {
    ++kinds;
    if (!s->is_number_integer()) throw std::runtime_error("\"status\": expected a number");
    e.fault.status = s->get<int>();
    const std::string level = f.value("level", std::string("answer"));
    if (!f.value("level", nlohmann::json("answer")).is_string() ||
        (level != "answer" && level != "command"))
      throw std::runtime_error("\"level\": expected \"command\" or \"answer\"");
    e.inPlace = level == "command";
  } else if (f.contains("level")) {
    throw std::runtime_error("\"level\" goes with \"status\"");
  }
  if (auto n = f.find("errno"); n != f.end()) {
    ++kinds;
    if (!n->is_string() || errnoFromName(n->get<std::string>()) == 0)
      throw std::runtime_error("\"errno\": expected a name such as \"EIO\"");
    e.fault.error = errnoFromName(n->get<std::string>());
    e.inPlace = true;
  }
  if (auto t = f.find("truncate"); t != f.end()) {
    ++kinds;
    if (!t->is_number_unsigned()) throw std::runtime_error("\"truncate\": expected a length in bytes");
    e.fault.truncate = t->get<size_t>();
  }
  if (auto w = f.find("word"); w != f.end()) {
    ++kinds;
    if (!w->is_object() || w->size() != 2 || !w->contains("offset") || !w->contains("value") ||
        !(*w)["offset"].is_number_unsigned() || !(*w)["value"].is_number_unsigned() ||
        (*w)["value"].get<std::uint64_t>() > 0xFFFFFFFFull)
      throw std::runtime_error("\"word\": expected {\"offset\": bytes, \"value\": a 32-bit number}");
    e.fault.word = WordOverride{(*w)["offset"].get<size_t>(), (*w)["value"].get<std::uint32_t>()};
  }
  if (kinds != 1)
    throw std::runtime_error("needs one fault: \"status\", \"errno\", \"truncate\" or \"word\"");
  return e;
}

std::optional<CommandFault> FaultPlan::takePlanned(const std::string& family, size_t controller,
                                                   const std::string& name, bool inPlace) {
  std::optional<CommandFault> fired;
  for (Entry& e : entries_) {
    if (!e.planned || e.inPlace != inPlace || e.family != family) continue;
    if (e.onController && *e.onController != controller) continue;
    if (!sameOpcode(e.opcode, name)) continue;
    ++e.matched;
    if (fired || e.remaining == 0 || e.matched < e.from) continue;
    if (e.remaining > 0) --e.remaining;
    fired = e.fault;
  }
  return fired;
}

std::optional<CommandFault> FaultPlan::takeInPlace(const std::string& family, size_t controller,
                                                   const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  return takePlanned(family, controller, name, true);
}

void FaultPlan::reloadControllers(const nlohmann::json& description) {
  std::vector<Entry> upgraded;
  if (description.is_object()) {
    if (auto ctrls = description.find("controllers"); ctrls != description.end() && ctrls->is_array())
      for (size_t i = 0; i < ctrls->size(); ++i) upgradeController((*ctrls)[i], i, &upgraded);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  placeControllers(entries_, description, false);
  std::vector<Entry> kept;
  for (Entry& e : entries_)
    if (!e.refuses) kept.push_back(std::move(e));
  for (Entry& e : upgraded) kept.push_back(std::move(e));
  entries_ = std::move(kept);
}

void FaultPlan::upgradeController(const nlohmann::json& ctrl, size_t index,
                                  std::vector<Entry>* out) {
  if (!ctrl.is_object()) return;
  Entry base;
  base.family = ctrl.value("family", std::string());
  base.refuses = true;
  base.controller = index;
  base.remaining = -1;
  // "failFrom" first: its first entry naming a command decides whether the
  // command fails; the rest of the list is not read for that command. What
  // the old reader refused when it reached it fails the command.
  if (auto list = ctrl.find("failFrom"); list != ctrl.end()) {
    if (!list->is_array()) {
      Entry e = base;
      e.failFrom = true;
      e.unreadable = "\"failFrom\" must be a list";
      out->push_back(std::move(e));
    } else {
      for (const nlohmann::json& item : *list) {
        Entry e = base;
        e.failFrom = true;
        if (!item.is_object() || !item.contains("opcode") || !item.contains("status")) {
          e.unreadable = "\"failFrom\" entries need \"opcode\" and \"status\"";
          out->push_back(std::move(e));
          continue;
        }
        try {
          const nlohmann::json& op = item["opcode"];
          std::uint32_t code =
              op.is_string() ? static_cast<std::uint32_t>(std::stoul(op.get<std::string>(), nullptr, 0))
                             : op.get<std::uint32_t>();
          e.opcode = std::to_string(code);
        } catch (const std::exception& ex) {
          e.unreadable = std::string("\"failFrom\" \"opcode\": ") + ex.what();
          out->push_back(std::move(e));
          continue;
        }
        try {
          e.from = item.value("from", std::uint64_t{1});
        } catch (const std::exception& ex) {
          e.matchError = std::string("\"failFrom\" \"from\": ") + ex.what();
        }
        try {
          e.fault.status = item["status"].get<int>();
        } catch (const std::exception& ex) {
          e.fireError = std::string("\"failFrom\" \"status\": ") + ex.what();
        }
        out->push_back(std::move(e));
      }
    }
  }
  // "statuses": a status per command, named as it is counted.
  if (auto table = ctrl.find("statuses"); table != ctrl.end() && table->is_object()) {
    for (const auto& [name, status] : table->items()) {
      if (!status.is_number_integer()) continue;
      Entry e = base;
      e.opcode = name;
      e.exactName = true;
      e.fault.status = status.get<int>();
      out->push_back(std::move(e));
    }
  }
}

std::optional<int> FaultPlan::takeRefusal(const std::string& family, size_t controller,
                                          const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  bool failFromDecided = false;
  for (Entry& e : entries_) {
    if (!e.refuses || e.family != family || e.controller != controller) continue;
    if (e.failFrom) {
      if (failFromDecided) continue;
      if (!e.unreadable.empty()) throw std::runtime_error(e.unreadable);
      if (!sameOpcode(e.opcode, name)) continue;
      const std::uint64_t seen = ++seen_[{controller, e.opcode}];
      if (!e.matchError.empty()) throw std::runtime_error(e.matchError);
      if (seen >= e.from) {
        if (!e.fireError.empty()) throw std::runtime_error(e.fireError);
        return e.fault.status;
      }
      failFromDecided = true;
      continue;
    }
    if (e.exactName ? e.opcode == name : sameOpcode(e.opcode, name)) return e.fault.status;
  }
  return std::nullopt;
}

std::vector<std::string> FaultPlan::describe() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> lines;
  for (const Entry& e : entries_) {
    std::string line;
    if (!e.node.empty()) {
      line = e.node + " " + e.call + ": errno " + std::to_string(e.error);
      if (e.from != 1) line += ", from the " + std::to_string(e.from) + ".";
    } else {
      const bool controllerNamed = e.refuses || e.onController.has_value();
      const size_t controller = e.onController ? *e.onController : e.controller;
      std::string name = std::to_string(controller);
      if (!e.idField.empty()) name = e.idField + " " + e.idValue;
      line = e.family + (controllerNamed ? " controller " + name : "") + " " +
             (e.opcode.empty() ? std::string("*") : e.opcode) + ":";
      if (!e.unreadable.empty()) {
        line += " unreadable (" + e.unreadable + ")";
      } else {
        if (e.fault.status) line += " status " + std::to_string(*e.fault.status);
        if (e.fault.truncate) line += " truncated to " + std::to_string(*e.fault.truncate);
        if (e.fault.word)
          line += " word at " + std::to_string(e.fault.word->offset) + " set to " +
                  std::to_string(e.fault.word->value);
        if (e.fault.error) line += " errno " + std::to_string(*e.fault.error) + " on the ioctl";
        else line += e.refuses || e.inPlace ? " in place of the command" : " over the answer";
        if (e.from != 1) line += ", from the " + std::to_string(e.from) + ".";
        if (!e.matchError.empty() || !e.fireError.empty())
          line += ", unreadable (" + e.matchError + e.fireError + ")";
      }
    }
    line += e.remaining < 0 ? ", every time" : ", " + std::to_string(e.remaining) + " time(s)";
    lines.push_back(line);
  }
  return lines;
}

std::optional<int> FaultPlan::takeNodeFault(const std::vector<std::string>& names,
                                            const std::string& call) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Every matching entry counts the call; the first that fires wins.
  std::optional<int> fired;
  for (Entry& e : entries_) {
    if (e.node.empty() || e.call != call) continue;
    bool named = false;
    for (const std::string& name : names) named = named || e.node == name;
    if (!named) continue;
    ++e.matched;
    if (fired || e.remaining <= 0 || e.matched < e.from) continue;
    --e.remaining;
    fired = e.error;
  }
  return fired;
}

std::optional<CommandFault> FaultPlan::takeCommandFault(const std::string& family,
                                                        const std::string& opcode) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Entry& e : entries_) {
    if (e.planned || e.refuses) continue;
    if (e.remaining > 0 && !e.family.empty() && e.family == family &&
        sameOpcode(e.opcode, opcode)) {
      --e.remaining;
      return e.fault;
    }
  }
  return std::nullopt;
}

std::optional<CommandFault> FaultPlan::takeCommandFault(const std::string& family,
                                                        size_t controller,
                                                        const std::string& opcode) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The "faults" entries first, as they always were; then the plan's own.
  for (Entry& e : entries_) {
    if (e.planned || e.refuses) continue;
    if (e.remaining > 0 && !e.family.empty() && e.family == family &&
        sameOpcode(e.opcode, opcode)) {
      --e.remaining;
      return e.fault;
    }
  }
  return takePlanned(family, controller, opcode, false);
}

}  // namespace emulator
