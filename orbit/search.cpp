#include "orbit/search.h"

#include <algorithm>
#include <cmath>

#include "orbit/constants.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "platform/fixed_format.h"

namespace zeq {

namespace {

inline float F(double x) { return static_cast<float>(x); }

// The search gives up after this many days of accumulated steps.
constexpr double kSearchSpanDays = 2.0;

// Far more samples than a search with positive step settings can take; it only stops a
// search whose step settings are zero or negative from running for ever.
constexpr long kSampleLimit = 4000000;

// Time step of the square law: large far from the horizon, small near it.
float Step(const State& z, float e) {
  const float step = F(static_cast<double>(e) * e * z.Set.FindStep);
  return step < z.Set.FindStepMinimum ? z.Set.FindStepMinimum : step;
}

// Moves the current time to t and computes the satellite and its elevation there;
// returns the elevation. The azimuth waits for the sample the search ends on.
float ElevationAt(State& z, float t) {
  z.Time.CurrentDayFraction = t;
  PropagateSatellite(z);
  ComputeElevation(z);
  return z.Look.Elevation;
}

// The search for the first sample at which `beyond` holds: the rise when it tests
// e >= 0, the set when it tests e <= 0. Returns hours since 0h of CurrentDayNumber.
template <typename Beyond>
float FindCrossing(State& z, Beyond beyond) {
  float e = z.Look.Elevation;
  float t = z.Time.CurrentDayFraction;
  if (beyond(e)) return F(t * 24.0);

  // Coarse stepping; the first step has no lower bound.
  float step = F(static_cast<double>(e) * e * z.Set.FindStep);
  float elapsed = 0;
  float ePrev = e;
  float tPrev = t;
  long samples = 0;
  while (!beyond(e)) {
    ePrev = e;
    tPrev = t;
    t = F(static_cast<double>(t) + step);
    elapsed = F(static_cast<double>(elapsed) + step);
    if (!(elapsed <= kSearchSpanDays) || ++samples > kSampleLimit) {
      // The satellite and look angles stay those of the last sample taken; the current
      // time moves to where the search gave up.
      z.Time.CurrentDayFraction = t;
      return -1;
    }
    e = ElevationAt(z, t);
    step = Step(z, e);
  }

  // One refinement pass when the first sample beyond the horizon overshot it: back to
  // the last sample before the crossing, then forward in a tenth of the overshooting
  // step. The step never grows again: far above the horizon the square law would give
  // steps longer than a whole pass and step over the set once more.
  if (std::fabs(static_cast<double>(e)) >= z.Set.FindAngleError) {
    t = tPrev;
    e = ePrev;
    const float fine = F(step / 10.0);
    step = fine;
    samples = 0;
    while (!beyond(e)) {
      if (++samples > kSampleLimit) return -1;
      t = F(static_cast<double>(t) + step);
      e = ElevationAt(z, t);
      step = std::min(Step(z, e), fine);
    }
  }
  return F(t * 24.0);
}

}  // namespace

// Both leave the whole look angles of the last sample taken.
float FindAos(State& z) {
  const float hours = FindCrossing(z, [](float e) { return e >= 0; });
  ComputeLookAngles(z);
  return hours;
}

float FindLos(State& z) {
  const float hours = FindCrossing(z, [](float e) { return e <= 0; });
  ComputeLookAngles(z);
  return hours;
}

void PrintTimeOfDay(State& z, float hours, FILE* stream, int16_t weekday) {
  TimeParts& p = z.Split;
  p.SplitDays = 0;
  p.SplitHours = F(TruncateTowardZero(hours));
  if (p.SplitHours >= 24) {
    p.SplitDays = F(TruncateTowardZero(F(p.SplitHours / 24.0)));
    p.SplitHours = F(p.SplitHours - static_cast<double>(p.SplitDays) * 24.0);
  }
  const float r = F((hours - (static_cast<double>(p.SplitDays) * 24.0 + p.SplitHours)) * 60.0);
  p.SplitMinutes = F(TruncateTowardZero(r));
  p.SplitSeconds = F(TruncateTowardZero(F((static_cast<double>(r) - p.SplitMinutes) * 60.0)));
  if (weekday == kComputeOnly) return;
  if (weekday >= 0) {
    const int day = static_cast<int>(std::fmod(weekday + static_cast<double>(p.SplitDays), 7.0));
    std::fprintf(stream, "%12s ", WeekdayNames[day]);
  } else {
    char text[3] = {0, 0, ':'};
    if (FormatTwoDigits(text, p.SplitDays))
      std::fwrite(text, 1, sizeof text, stream);
    else
      std::fprintf(stream, "%02.0f:", static_cast<double>(p.SplitDays));
  }
  char text[8] = {0, 0, ':', 0, 0, ':', 0, 0};
  if (FormatTwoDigits(text, p.SplitHours) && FormatTwoDigits(text + 3, p.SplitMinutes) &&
      FormatTwoDigits(text + 6, p.SplitSeconds))
    std::fwrite(text, 1, sizeof text, stream);
  else
    std::fprintf(stream, "%02.0f:%02.0f:%02.0f", static_cast<double>(p.SplitHours),
                 static_cast<double>(p.SplitMinutes), static_cast<double>(p.SplitSeconds));
}

}  // namespace zeq
