// Day numbers (whole-day counts of Gregorian dates) and their inverse.
#pragma once

#include "data/model.h"

namespace zeq {

// Whole-day count of a date; a fraction of the day passes into the result.
// Every fourth year is a leap year (right from March 1900 to February 2100).
float DayNumber(float year, float month, float day);

// Calendar date and weekday of a day number, into the Date* fields of z.Time.
void CalendarFromDayNumber(State& z, float dayNumber);

}  // namespace zeq
