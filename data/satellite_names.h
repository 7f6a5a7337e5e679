// Satellite names as element feeds write them: whole names with blanks, such as
// "ISS (ZARYA)", and the designator that operators use, in the last parentheses
// ("FUNCUBE-1 (AO-73)"). Letters are compared without regard to case and trailing
// blanks are ignored on both sides.
#pragma once

#include "data/model.h"
#include "platform/text.h"

namespace zeq {

// The text between the last "(" of the name and the ")" after it; false when the name
// has no such pair.
bool NameDesignator(const char* name, TextSpan* designator);

// The two texts are the same name: equal letters without regard to case, trailing
// blanks and tabs ignored on both sides.
bool SameName(TextSpan a, TextSpan b);
bool SameName(const char* a, const char* b);

// How many satellites a rule found, and which.
struct NameMatches {
  int count = 0;   // satellites the rule found
  int first = -1;  // the first of them in table order, -1 when none
  int last = -1;   // the last of them
};

// Satellites whose whole name is `text` (a text of blanks only names none).
NameMatches SatellitesNamed(const State& z, const char* text);
// Satellites whose designator is `text` (a text of blanks only names none).
NameMatches SatellitesDesignated(const State& z, const char* text);

// The program's one name rule, for every name a user writes: the satellite whose whole
// name `text` is, else the one whose designator it is, else the one whose name it
// begins (letters compared without regard to case). Its index, or one of these:
constexpr int kNoSatellite = -1;        // no satellite has that name
constexpr int kSeveralSatellites = -2;  // the name fits more than one
int SatelliteByName(const State& z, const char* text);

}  // namespace zeq
