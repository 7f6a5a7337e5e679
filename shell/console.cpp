/*
 * Reads the operator's answers from the console streams in State, turns them into numbers or text,
 * and resolves a typed name to an entry of the satellite table. The line readers share
 * ReadConsoleLine, which flushes the prompt first, and report the length so that an empty answer
 * can be told from a typed 0. AskIntegerInRange reads by token instead and repeats until the
 * answer fits. ChooseSatellite takes the name from the command line or the prompt and hands it to
 * MatchSatelliteName, which sets CurrentSatellite.
 */
#include "shell/console.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/keyboard.h"

namespace zeq {

void ReadConsoleLine(State& z, char* buf, int room) {
  std::fflush(z.ConsoleOut);
  ReadFileLine(z.ConsoleIn, buf, room);
}

// Finds the extent of the number by hand and gives strtod just that part, so hex, "inf" and "nan"
// are not taken as strtod would take them: "0x10" gives 0 with *end at the x.
double ParseDecimal(const char* text, const char** end) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  if (*p == '.') {
    ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  }
  // No digit at all, or a lone point: *end goes back to the start of the text, which tells this 0
  // from a real one.
  if (p == digits || (p == digits + 1 && *digits == '.')) {
    if (end) *end = text;
    return 0;
  }
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    // An exponent counts only with a digit behind it; "2e" gives 2 and leaves *end at the e.
    if (std::isdigit(static_cast<unsigned char>(*q))) {
      while (std::isdigit(static_cast<unsigned char>(*q))) ++q;
      p = q;
    }
  }
  std::string number(start, p);
  if (end) *end = p;
  return std::strtod(number.c_str(), nullptr);
}

float ReadRealLine(State& z, int* length) {
  char line[kNumberLineRoom + 1];
  ReadConsoleLine(z, line, kNumberLineRoom);
  *length = static_cast<int>(std::strlen(line));
  return *length > 0 ? static_cast<float>(ParseDecimal(line)) : 0.0f;
}

int16_t ReadIntegerLine(State& z, int* length) {
  char line[kNumberLineRoom + 1];
  ReadConsoleLine(z, line, kNumberLineRoom);
  *length = static_cast<int>(std::strlen(line));
  if (*length == 0) return 0;
  long v = std::strtol(line, nullptr, 10);
  // Keeps the low 16 bits instead of limiting the value: 70000 becomes 4464 and 40000 becomes
  // -25536.
  return static_cast<int16_t>(static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xffff);
}

const char* ReadTextLine(State& z, int* length) {
  ReadConsoleLine(z, z.TextLine, kTextLineRoom);
  *length = static_cast<int>(std::strlen(z.TextLine));
  // An empty answer becomes one blank while *length stays 0. The text lives in z.TextLine, so the
  // next call overwrites it.
  if (*length == 0) std::strcpy(z.TextLine, " ");
  return z.TextLine;
}

namespace {

// Reads one whitespace-delimited token for "%d": returns false at end of input.
// *isNumber tells whether the token was a decimal integer; the character after a
// number is left unread.
bool ReadIntegerToken(FILE* in, std::string* token, bool* isNumber) {
  int c;
  do {
    c = std::fgetc(in);
  } while (c != EOF && std::isspace(c));
  if (c == EOF) return false;
  token->clear();
  if (c == '+' || c == '-') {
    token->push_back(static_cast<char>(c));
    c = std::fgetc(in);
  }
  while (c != EOF && std::isdigit(c)) {
    token->push_back(static_cast<char>(c));
    c = std::fgetc(in);
  }
  const bool digits = !token->empty() && std::isdigit(static_cast<unsigned char>(token->back()));
  if (digits) {
    // "12abc" yields 12 and leaves "abc" in the stream; after a plain number the line end is still
    // waiting for the next read.
    if (c != EOF) std::ungetc(c, in);
    *isNumber = true;
    return true;
  }
  // Not a number: the rest of the token is consumed so the next attempt reads on.
  while (c != EOF && !std::isspace(c)) {
    token->push_back(static_cast<char>(c));
    c = std::fgetc(in);
  }
  if (c != EOF) std::ungetc(c, in);
  *isNumber = false;
  return true;
}

}  // namespace

int16_t AskIntegerInRange(State& z, int16_t low, int16_t high) {
  for (;;) {
    std::fflush(z.ConsoleOut);
    std::string token;
    bool isNumber = false;
    if (!ReadIntegerToken(z.ConsoleIn, &token, &isNumber)) Fatal(" No answer: end of input\n");
    if (isNumber) {
      // strtoll saturates on overflow, so an overlong number still falls outside the 16-bit range
      // and is refused.
      const long long v = std::strtoll(token.c_str(), nullptr, 10);
      if (v >= low && v <= high) return static_cast<int16_t>(v);
      std::fprintf(z.ConsoleOut, " Improper Response!!!! %lld\n", v);
    } else {
      std::fprintf(z.ConsoleOut, " Improper Response!!!! %s\n", token.c_str());
    }
    std::fprintf(z.ConsoleOut, " Should be between %d and %d\n", low, high);
    std::fputs(" Try Again : ", z.ConsoleOut);
  }
}

void ClearScreen(State& z) { std::fputs("\x1b[2J\x1b[H", z.ConsoleOut); }

bool KeyWaiting(State& z) { return z.Keys != nullptr && z.Keys->KeyWaiting(); }

int TakeKey(State& z) { return z.Keys != nullptr ? z.Keys->TakeKey() : 0; }

// False when either string ends before n characters, so n must not exceed the prefix length. With
// n = 0 the result is true.
bool PrefixEqualNoCase(const char* text, const char* prefix, int n) {
  for (int i = 0; i < n; ++i) {
    if (text[i] == '\0' || prefix[i] == '\0') return false;
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

bool IsBlank(const char* text) { return text[std::strspn(text, " \t")] == '\0'; }

void ChooseSatellite(State& z, int argc, char** argv) {
  if (argc > 2) {
    std::snprintf(z.SatelliteNameInput, sizeof z.SatelliteNameInput, "%s", argv[2]);
  } else {
    for (int i = 0; i <= z.SatelliteLast; ++i) std::fprintf(z.ConsoleOut, " %s\n", z.SatelliteTable[i].Name);
    std::fputs(" Which Satellite from the list ?  ", z.ConsoleOut);
    ReadConsoleLine(z, z.SatelliteNameInput, kNameRoom - 1);
  }
  MatchSatelliteName(z);
}

// The typed text need only begin one name, ignoring case. A full name that also begins another
// entry counts as ambiguous, and an empty input matches each entry, so it succeeds only with a
// single satellite in the table. The code after each Fatal relies on it not returning, since
// CurrentSatellite may still be -1.
void MatchSatelliteName(State& z) {
  const int n = static_cast<int>(std::strlen(z.SatelliteNameInput));
  z.CurrentSatellite = -1;
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    if (!PrefixEqualNoCase(z.SatelliteTable[i].Name, z.SatelliteNameInput, n)) continue;
    if (z.CurrentSatellite >= 0) Fatal(" Multiple Names.  Please be more specific \n");
    z.CurrentSatellite = static_cast<int16_t>(i);
  }
  if (z.CurrentSatellite < 0) Fatal(" Could Not Match Satellite %s in List\n", z.SatelliteNameInput);
  std::fprintf(z.ConsoleOut, " Matched your input as %s\n", z.SatelliteTable[z.CurrentSatellite].Name);
}

}  // namespace zeq
