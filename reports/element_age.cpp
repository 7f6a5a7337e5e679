/*
 * Measures how far element sets are past their epoch and words the old ones as one console line.
 * OldElementsNotice does the counting and wording; NoteOldElements gives it every index of the
 * table, NoteOldElement the current satellite as a list of one. When none is old, the empty text
 * prints nothing.
 */
#include "reports/element_age.h"

#include <cstdio>

#include "orbit/clock_state.h"
#include "platform/visible_text.h"

namespace zeq {

double ElementAgeDays(const Satellite& s, double dayNumber, double dayFraction) {
  // An epoch of day 100 and 0.75 seen from day 115 and 0.25 gives 15 - 0.5 = 14.5 days.
  return (dayNumber - s.EpochDayNumber) + (dayFraction - s.EpochDay);
}

std::string OldElementsNotice(const State& z, const int16_t* list, int count, double dayNumber,
                              double dayFraction) {
  int old = 0;
  int oldest = -1;
  double oldestAge = 0;
  for (int k = 0; k < count; ++k) {
    const double age = ElementAgeDays(z.SatelliteTable[list[k]], dayNumber, dayFraction);
    if (age <= kOldElementDays) continue;
    ++old;
    // On equal ages the earlier entry of the list stays the oldest.
    if (oldest < 0 || age > oldestAge) {
      oldest = list[k];
      oldestAge = age;
    }
  }
  if (old == 0) return "";
  char text[200];
  if (count == 1) {
    std::snprintf(text, sizeof text, " Elements over 14 days old: %s, %.1f days (zeq u FILE... updates them)\n",
                  Visible(z.SatelliteTable[oldest].Name).c_str(), oldestAge);
  } else {
    std::snprintf(text, sizeof text,
                  " Elements over 14 days old: %d of %d sets (zeq u FILE... updates them); the oldest %s, %.1f days\n",
                  old, count, Visible(z.SatelliteTable[oldest].Name).c_str(), oldestAge);
  }
  return text;
}

void NoteOldElements(State& z, double dayNumber, double dayFraction) {
  int16_t list[kMaxSatellites];
  const int count = z.SatelliteLast + 1;
  for (int i = 0; i < count; ++i) list[i] = static_cast<int16_t>(i);
  std::fputs(OldElementsNotice(z, list, count, dayNumber, dayFraction).c_str(), z.ConsoleOut);
}

void NoteOldElement(State& z, double dayNumber, double dayFraction) {
  std::fputs(OldElementsNotice(z, &z.CurrentSatellite, 1, dayNumber, dayFraction).c_str(), z.ConsoleOut);
}

void NoteOldElementNow(State& z) {
  // A statement of its own, so that the call is done before z.Time.CurrentDayNumber is read;
  // arguments have no fixed order.
  const double fraction = TakeCurrentInstant(z);
  NoteOldElement(z, z.Time.CurrentDayNumber, fraction);
}

}  // namespace zeq
