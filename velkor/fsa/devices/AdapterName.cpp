#include "velkor/fsa/devices/AdapterName.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

enum State { Start = 0, Error = 1, Adapter = 2, Host = 3, Third = 4, Slash1 = 5, Slash2 = 6, Slash3 = 7,
             HostSlash = 8, ThirdSlash = 9, ThirdSlash2 = 10, AdapterSlash = 11 };

struct Part {
  std::wstring text;
  size_t capacity;
  // Appends unless the part already exceeds its capacity.
  bool add(wchar_t c, bool tested = true) {
    if (tested && text.size() > capacity) return false;
    text.push_back(c);
    return true;
  }
};

void copyOut(const Part& part, wchar_t* out) {
  if (out == nullptr) return;
  const size_t n = std::min(part.text.size(), part.capacity);
  std::wmemcpy(out, part.text.data(), n);
  out[n] = L'\0';
}

}  // namespace

FSA_STATUS FsaParseAdapterName(const wchar_t* name, wchar_t* adapter, size_t adapterCapacity, wchar_t* host,
                               size_t hostCapacity, wchar_t* third, size_t thirdCapacity) {
  if (name == nullptr) return kFsaNameMalformed;
  const size_t length = std::wcslen(name);
  if (length >= kFsaAdapterNameLimit) return kFsaNameTooLong;
  std::wstring upper(name, length);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));

  Part a{{}, adapterCapacity}, h{{}, hostCapacity}, t{{}, thirdCapacity};
  State s = Start;
  for (size_t i = 0; i < upper.size() && s != Error; ++i) {
    const wchar_t c = upper[i];
    const bool slash = c == L'\\';
    auto to = [&](Part& p, State next, bool tested = true) { s = p.add(c, tested) ? next : Error; };
    switch (s) {
      case Start:
        if (slash) {
          s = Slash1;
        } else if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n' && i == 0) {
          to(a, Adapter);
        }
        break;
      case Adapter:
        if (slash) to(a, AdapterSlash); else to(a, Adapter);
        break;
      case AdapterSlash:
        if (slash) s = Error; else to(a, Adapter, false);
        break;
      case Slash1:
        if (slash) s = Slash2; else to(a, Adapter);
        break;
      case Slash2:
        if (slash) s = Slash3; else to(h, Host);
        break;
      case Host:
        if (slash) s = HostSlash; else to(h, Host);
        break;
      case HostSlash:
        if (slash) s = Error; else to(a, Adapter);
        break;
      case Slash3:
        if (slash) s = Error; else to(t, Third);
        break;
      case Third:
        if (slash) s = ThirdSlash; else to(t, Third);
        break;
      case ThirdSlash:
        s = slash ? ThirdSlash2 : Error;
        break;
      case ThirdSlash2:
        if (slash) s = Error; else to(h, Host, false);
        break;
      case Error:
        break;
    }
  }
  if (s != Adapter && s != Host && s != Third) return kFsaNameMalformed;
  copyOut(a, adapter);
  copyOut(h, host);
  copyOut(t, third);
  return 1;
}
