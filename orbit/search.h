// Rise and set search and the time printer.
#pragma once

#include <cstdio>

#include "data/model.h"

namespace zeq {

// Next instant with elevation >= 0, hours since 0h UTC of CurrentDayNumber; -1 past 2 days.
float FindAos(State& z);
// Next instant with elevation <= 0; -1 past 2 days.
float FindLos(State& z);

// Weekday value that only fills z.Split and prints nothing.
constexpr int16_t kComputeOnly = -999;
// Splits hours into z.Split and prints them: "%12s HH:MM:SS" with the weekday advanced
// by whole days when weekday >= 0, "DD:HH:MM:SS" when negative, nothing for kComputeOnly.
void PrintTimeOfDay(State& z, float hours, FILE* stream, int16_t weekday);

}  // namespace zeq
