/*
 * Turns a name the user typed into an index of SatelliteTable by linear scans, with SatelliteLast
 * itself included. The whole-name and designator rules share Find, which takes the comparison as
 * its test; the looser prefix rule runs only when neither of them matched anything.
 */
#include "data/satellite_names.h"

#include <cstring>

#include "platform/text.h"

namespace zeq {

namespace {

// The span without its trailing blanks and tabs (leading ones are kept).
TextSpan WithoutTrailingBlanks(TextSpan t) {
  while (t.length > 0 && (t.start[t.length - 1] == ' ' || t.start[t.length - 1] == '\t')) --t.length;
  return t;
}

TextSpan Whole(const char* text) { return {text, static_cast<int>(std::strlen(text))}; }

template <typename Test>
NameMatches Find(const State& z, Test test) {
  NameMatches m;
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    if (!test(z.SatelliteTable[i].Name)) continue;
    // The old count is tested, so first is set once while last moves with every hit.
    if (m.count++ == 0) m.first = i;
    m.last = i;
  }
  return m;
}

}  // namespace

bool NameDesignator(const char* name, TextSpan* designator) {
  // In "FUNCUBE-1 (AO-73)" the parentheses are at 10 and 16, giving a length of 5. The span points
  // into name and lives no longer than it.
  const char* open = std::strrchr(name, '(');
  if (!open) return false;
  const char* close = std::strchr(open + 1, ')');
  if (!close) return false;
  *designator = {open + 1, static_cast<int>(close - open - 1)};
  return true;
}

bool SameName(TextSpan a, TextSpan b) {
  a = WithoutTrailingBlanks(a);
  b = WithoutTrailingBlanks(b);
  if (a.length != b.length) return false;
  for (int i = 0; i < a.length; ++i)
    if (AsciiLower(a.start[i]) != AsciiLower(b.start[i])) return false;
  return true;
}

bool SameName(const char* a, const char* b) { return SameName(Whole(a), Whole(b)); }

NameMatches SatellitesNamed(const State& z, const char* text) {
  if (IsBlank(text)) return {};
  return Find(z, [&](const char* name) { return SameName(name, text); });
}

NameMatches SatellitesDesignated(const State& z, const char* text) {
  // A name with "()" has an empty designator, which blank text would otherwise equal.
  if (IsBlank(text)) return {};
  return Find(z, [&](const char* name) {
    TextSpan designator{};
    return NameDesignator(name, &designator) && SameName(designator, Whole(text));
  });
}

int SatelliteByName(const State& z, const char* text) {
  // A whole name first (AO-7 beside AO-73), then a designator in parentheses (AO-73
  // for "FUNCUBE-1 (AO-73)"), then the beginning of a name.
  for (const NameMatches m : {SatellitesNamed(z, text), SatellitesDesignated(z, text)}) {
    // A tie ends the search here; no later rule is asked to settle it.
    if (m.count > 1) return kSeveralSatellites;
    if (m.count == 1) return m.first;
  }
  // This length counts trailing blanks, which the two rules above ignore.
  const int n = static_cast<int>(std::strlen(text));
  int found = kNoSatellite;
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    if (!PrefixEqualNoCase(z.SatelliteTable[i].Name, text, n)) continue;
    if (found >= 0) return kSeveralSatellites;
    found = i;
  }
  return found;
}

}  // namespace zeq
