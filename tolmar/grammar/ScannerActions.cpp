#include "tolmar/grammar/ScannerActions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include "tolmar/grammar/KeywordTable.h"
#include "tolmar/grammar/ScannerState.h"

namespace tolmar {
namespace {

// Value keywords as a first word: raw value at once, general mode.
constexpr uint16_t kFirstWordValueKeywords[] = {tok::TOKEN_SET_LDPROPERTY,
                                                tok::TOKEN_ADPFRNCFG,
                                                tok::TOKEN_CHANGESECURITYKEY,
                                                tok::TOKEN_CREATESECURITYKEY,
                                                tok::TOKEN_SET_KEYID,
                                                tok::TOKEN_VERIFYSECURITYKEY,
                                                tok::TOKEN_CFGTIERVANEADD,
                                                tok::TOKEN_OFFSET,
                                                tok::TOKEN_SET_LOG_FILE_NAME,
                                                tok::TOKEN_OLDSECURITYKEY,
                                                tok::TOKEN_PASSPHRASE,
                                                tok::TOKEN_LEVEL,
                                                tok::TOKEN_SASADDRESS,
                                                tok::TOKEN_FIRMWARE,
                                                tok::TOKEN_FWPRODID,
                                                tok::TOKEN_SSID,
                                                tok::TOKEN_SASADD,
                                                tok::TOKEN_SASADDHI,
                                                tok::TOKEN_SASADDLOW,
                                                tok::TOKEN_TRACERNUMBER,
                                                tok::TOKEN_BOARDNAME,
                                                tok::TOKEN_ASSEMBLYNUMBER,
                                                tok::TOKEN_VER,
                                                tok::TOKEN_SLAVEADDRESS,
                                                tok::TOKEN_CONNECTOR_NAME,
                                                tok::TOKEN_FILEPATHONE,
                                                tok::TOKEN_FILEPATHTWO,
                                                tok::TOKEN_LOG_FILE,
                                                tok::TOKEN_SUBJECT,
                                                tok::TOKEN_FOLDER,
                                                tok::TOKEN_PROD_MASK,
                                                tok::TOKEN_IOP_MASK,
                                                tok::TOKEN_IR_MASK,
                                                tok::TOKEN_PL_MASK,
                                                tok::TOKEN_MASTER,
                                                tok::TOKEN_EVENTLOGQUALIFIER,
                                                tok::TOKEN_EVENTVALUE,
                                                tok::TOKEN_LOGINFO,
                                                tok::TOKEN_IOCSTATUS,
                                                tok::TOKEN_SENSEKEY,
                                                tok::TOKEN_ASC,
                                                tok::TOKEN_ASCQ};

// Value keywords after the first word.
constexpr uint16_t kValueKeywords[] = {tok::TOKEN_OFFSET,
                                       tok::TOKEN_SET_LOG_FILE_NAME,
                                       tok::TOKEN_KEYID,
                                       tok::TOKEN_OLDSECURITYKEY,
                                       tok::TOKEN_PASSPHRASE,
                                       tok::TOKEN_SECURITYKEY,
                                       tok::TOKEN_LEVEL,
                                       tok::TOKEN_SASADDRESS,
                                       tok::TOKEN_FIRMWARE,
                                       tok::TOKEN_FWPRODID,
                                       tok::TOKEN_SSID,
                                       tok::TOKEN_SASADD,
                                       tok::TOKEN_SASADDHI,
                                       tok::TOKEN_SASADDLOW,
                                       tok::TOKEN_TRACERNUMBER,
                                       tok::TOKEN_ASSEMBLYNUMBER,
                                       tok::TOKEN_VER,
                                       tok::TOKEN_SLAVEADDRESS,
                                       tok::TOKEN_CONNECTOR_NAME,
                                       tok::TOKEN_FILEPATHONE,
                                       tok::TOKEN_FILEPATHTWO,
                                       tok::TOKEN_LOG_FILE,
                                       tok::TOKEN_SUBJECT,
                                       tok::TOKEN_FOLDER,
                                       tok::TOKEN_PROD_MASK,
                                       tok::TOKEN_IOP_MASK,
                                       tok::TOKEN_IR_MASK,
                                       tok::TOKEN_PL_MASK,
                                       tok::TOKEN_MASTER,
                                       tok::TOKEN_EVENTLOGQUALIFIER,
                                       tok::TOKEN_EVENTVALUE,
                                       tok::TOKEN_LOGINFO,
                                       tok::TOKEN_IOCSTATUS,
                                       tok::TOKEN_SENSEKEY,
                                       tok::TOKEN_ASC,
                                       tok::TOKEN_ASCQ};

template <size_t N>
bool isIn(const uint16_t (&set)[N], int token) {
  return std::find(std::begin(set), std::end(set), token) != std::end(set);
}

bool isOneOf(int token, std::initializer_list<uint16_t> set) {
  return std::find(set.begin(), set.end(), token) != set.end();
}

std::string trimmed(const char* text) {
  std::string s(text);
  size_t end = s.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
  size_t begin = 0;
  while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
  return s.substr(begin, end - begin);
}

// The lookup key of a word: trimmed, and in the legacy pass without a '-'
// that is the lexeme's first character.
std::string keyOf(const char* lexeme) {
  if (!scannerState().objectPathMode && lexeme[0] == '-') return trimmed(lexeme + 1);
  return trimmed(lexeme);
}

std::span<const KeywordEntry> activeTable() {
  return scannerState().objectPathMode ? objectPathKeywordTable() : legacyKeywordTable();
}

void appendToken(int token, std::unique_ptr<TokenValue> value) {
  TokenList* list = scannerState().scannerTokenList;
  if (list == nullptr) return;
  // A list at its 16-bit limit takes no more tokens; the token is dropped
  // rather than leaked.
  if (list->getCount() == UINT16_MAX) return;
  list->add(new Token(token, std::move(value)));
}

void appendText(int token, const std::string& text) {
  appendToken(token, std::make_unique<TokenValueStr>(text));
}

ScanResult returned(int token, const std::string& text, ScanMode mode = ScanMode::kKeep) {
  ScanResult r;
  r.token = token;
  r.text = parserTextCopy(text);
  scannerState().lastTokenText = text;
  r.mode = mode;
  return r;
}

}  // namespace

ScanResult scanFirstWord(const char* lexeme) {
  ScannerState& s = scannerState();
  std::string text = trimmed(lexeme);
  std::string key = keyOf(lexeme);
  KeywordMatch m = lookupKeyword(activeTable(), s.keywordContext, key.c_str());
  if (!m.found) return returned(tok::TOKEN_UNKNOWN, text, ScanMode::kVerb);
  appendText(m.token, key);
  s.keywordContext = m.next;
  ScanMode mode = ScanMode::kGeneral;
  if (isIn(kFirstWordValueKeywords, m.token)) {
    s.immediateValueFlag = 1;
  } else if (isOneOf(m.token, {tok::TOKEN_ADPSETSASA, tok::TOKEN_ADPSETSUBOEMID})) {
    mode = ScanMode::kValue;
  } else if (m.token == tok::TOKEN_LEGACY) {
    s.immediateValueFlag = 1;
    mode = ScanMode::kValue;
  }
  return returned(m.token, text, mode);
}

ScanResult scanWord(const char* lexeme) {
  ScannerState& s = scannerState();
  std::string text = trimmed(lexeme);
  std::string key = keyOf(lexeme);
  KeywordMatch m = lookupKeyword(activeTable(), s.keywordContext, key.c_str());
  if (!m.found) return returned(tok::TOKEN_UNKNOWN, text);
  appendText(m.token, key);
  ScanMode mode = ScanMode::kKeep;
  if (isIn(kValueKeywords, m.token)) {
    if (s.immediateValueFlag == 1 || !s.objectPathMode) mode = ScanMode::kValue;
    s.valuePendingFlag = 1;
  } else if (isOneOf(m.token, {tok::TOKEN_NAME, tok::TOKEN_FILEPATH})) {
    if (s.immediateValueFlag == 1) mode = ScanMode::kValue;
    s.valuePendingFlag = 1;
  } else if (m.token == tok::TOKEN_SOURCE_PATH) {
    if (s.immediateValueFlag == 1) mode = ScanMode::kValue;
    if (s.mirrorKeywordSeen != 1) s.valuePendingFlag = 1;
  } else if (isOneOf(m.token, {tok::TOKEN_STARTOFFSET, tok::TOKEN_ENDOFFSET,
                               tok::TOKEN_SNAPSHOT_NAME, tok::TOKEN_VIEW_NAME})) {
    mode = ScanMode::kValue;
  } else if (m.token == tok::TOKEN_LEGACY) {
    s.immediateValueFlag = 1;
    mode = ScanMode::kValue;
  } else if (m.token == tok::TOKEN_MIRROR) {
    s.mirrorKeywordSeen = 1;
  } else if (m.next == kRawValueNext) {
    // The object-path commands write these keywords as keyword=value: the
    // raw value starts after the separator, as for name= and file=.
    // Raw-value mode at once would swallow the '=' into the value.
    if (s.objectPathMode) {
      s.valuePendingFlag = 1;
    } else {
      mode = ScanMode::kValue;
    }
  }
  return returned(m.token, text, mode);
}

ScanResult scanPunctuation(const char* lexeme) {
  if (!scannerState().objectPathMode) return ScanResult{};
  std::string text = trimmed(lexeme);
  appendText(tok::TOKEN_UNKNOWN, text);
  return returned(tok::TOKEN_UNKNOWN, text);
}

ScanResult scanShaped(int token, const char* lexeme) {
  std::string text = trimmed(lexeme);
  appendText(token, text);
  return returned(token, text);
}

ScanResult scanNumber(const char* lexeme) {
  std::string text = trimmed(lexeme);
  errno = 0;
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value > 2147483646L) {
    // Too large: an unknown word for the grammar. The parser still gets a
    // fresh copy of the text, never the previous token's.
    return returned(tok::TOKEN_UNKNOWN, text);
  }
  appendToken(tok::TOKEN_NUMBER, std::make_unique<TokenValueInt>(static_cast<int32_t>(value)));
  return returned(tok::TOKEN_NUMBER, text);
}

ScanResult scanSeparator(int token, const char* lexeme) {
  ScannerState& s = scannerState();
  std::string text = trimmed(lexeme);
  appendText(token, text);
  ScanMode mode = ScanMode::kKeep;
  if (s.valuePendingFlag == 1) {
    s.separatorSeenFlag = 1;
    mode = ScanMode::kValue;
  }
  s.valuePendingFlag = 0;
  return returned(token, text, mode);
}

ScanResult scanBracketList(int token, const char* lexeme) {
  std::string text = trimmed(lexeme);
  // text is "[ ... ]": the value is what lies between the brackets, trimmed.
  size_t close = text.rfind(']');
  std::string inner = trimmed(text.substr(1, close - 1).c_str());
  appendText(token, inner);
  return returned(token, "[" + inner);
}

ScanResult scanQuoted(const char* lexeme) {
  std::string text(lexeme);
  size_t close = text.find('"', 1);
  std::string inner = text.substr(1, close - 1);
  appendText(tok::TOKEN_ALPHANUM_CONSTANT, inner);
  return returned(tok::TOKEN_ALPHANUM_CONSTANT, inner);
}

ScanResult scanPathPunctuation(int token, const char* lexeme) {
  if (!scannerState().objectPathMode) return ScanResult{};
  return scanShaped(token, lexeme);
}

ScanResult scanRawValue(const char* lexeme) {
  ScannerState& s = scannerState();
  std::string text = trimmed(lexeme);
  int token = tok::TOKEN_ALPHANUM_CONSTANT;
  ScanMode mode = ScanMode::kGeneral;
  if (s.immediateValueFlag == 1) {
    s.immediateValueFlag = 0;
    KeywordMatch m = lookupKeyword(activeTable(), s.keywordContext, keyOf(lexeme).c_str());
    if (m.found) {
      if (isOneOf(m.token, {tok::TOKEN_PAGE, tok::TOKEN_PAGEBRK, tok::TOKEN_SILENT,
                            tok::TOKEN_NOLOG, tok::TOKEN_JSON})) {
        if (s.separatorSeenFlag == 0) token = m.token;
      } else if (m.token == tok::TOKEN_APP_LOG_FILE_NAME) {
        token = m.token;
        mode = ScanMode::kKeep;
      } else if (isOneOf(m.token, {tok::TOKEN_HELP, tok::TOKEN_HELP_SHT, tok::TOKEN_Q_MARK,
                                   tok::TOKEN_KEYID})) {
        token = m.token;
      }
    }
    s.separatorSeenFlag = 0;
  }
  appendText(token, text);
  return returned(token, text, mode);
}

void echoStray(char c) {
  if (!scannerState().quiet) std::fputc(c, stderr);
}

}  // namespace tolmar
