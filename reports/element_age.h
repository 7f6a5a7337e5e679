// Old elements: the notice that the commands print when the element sets they compute
// with are more than two weeks past their epoch, pointing at the update command.
#pragma once

#include <cstdint>
#include <string>

#include "data/model.h"

namespace zeq {

// Elements more than this many days past their epoch are old.
constexpr double kOldElementDays = 14;

// Days from the satellite's epoch (after setup) to the instant: a day number and the
// time of day as a fraction of a day. Negative before the epoch.
double ElementAgeDays(const Satellite& s, double dayNumber, double dayFraction);

// The notice about the old sets among the `count` satellites of `list` (indices) at
// the instant, one line with its line end; "" when none is old. One satellite is
// named with its age; of several, how many of how many, and the oldest.
std::string OldElementsNotice(const State& z, const int16_t* list, int count, double dayNumber,
                              double dayFraction);

// Prints that notice on the console: for every satellite of the table (a, A), or for
// the current satellite (the reports of one satellite, at the end of their span).
void NoteOldElements(State& z, double dayNumber, double dayFraction);
void NoteOldElement(State& z, double dayNumber, double dayFraction);

}  // namespace zeq
