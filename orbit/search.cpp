#include "orbit/search.h"

#include <algorithm>
#include <cmath>

#include "orbit/constants.h"
#include "orbit/horizon_bound.h"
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

// The samples of one search. A sample computes the position and the part of the look
// angles the search reads. Its elevation e serves the horizon test (by its sign) and
// the next step (e^2 x FindStep, at least FindStepMinimum); close to the horizon the
// step is the floor whatever e is, and there the sample skips the arcsine: the up
// component has the sign of e and stands for it. Elevation() gives the true e of the
// last sample when it is needed.
class Sampler {
 public:
  explicit Sampler(const State& z) {
    const double step = z.Set.FindStep, floor = z.Set.FindStepMinimum;
    // |e| < sqrt(floor / step) gives the floor; the margin covers the roundings.
    floorBelow_ = step > 0 && floor > 0 ? floor / step * (1 - 1e-4) : 0;
  }
  // Moves the current time to t and samples there: returns e, or the up component
  // in its place, and sets the next step.
  float At(State& z, float t, float& step) const {
    z.Time.CurrentDayFraction = t;
    if (z.Set.Model == OrbitModel::Sgp4)
      PropagateSatellite(z);  // SGP4 has no position-only sample
    else
      PropagatePosition(z);
    ComputeUpComponent(z);
    const float up = z.Look.UpComponent;
    const double uu = static_cast<double>(up) * up;
    // asin(u)^2 <= u^2 / (1 - u^2): the elevation is certainly within the floor zone.
    if (uu < floorBelow_ * (1.0 - uu)) {
      step = z.Set.FindStepMinimum;
      return up;
    }
    const float e = ElevationOfUp(up);
    step = Step(z, e);
    return e;
  }
  // The true elevation of the last sample.
  static float Elevation(const State& z) { return ElevationOfUp(z.Look.UpComponent); }

 private:
  double floorBelow_;  // e^2 below this gives the floor step
};

// The whole propagation and look angles at t, for the sample the search ends on.
void CompleteSample(State& z, float t) {
  z.Time.CurrentDayFraction = t;
  PropagateSatellite(z);
  ComputeLookAngles(z);
}

// The search for the first sample at which `beyond` holds: the rise when it tests
// e >= 0, the set when it tests e <= 0. Returns hours since 0h of CurrentDayNumber.
// With the bound, a satellite that provably stays on its side of the horizon for the
// whole span (`staysBefore`) gives up at once, at the end of the span, where stepping
// would have given up too.
template <typename Beyond, typename StaysBefore>
float FindCrossing(State& z, Beyond beyond, StaysBefore staysBefore, SearchBound bound) {
  float e = z.Look.Elevation;
  float t = z.Time.CurrentDayFraction;
  if (beyond(e)) return F(t * 24.0);
  // The bound holds for the Keplerian model's orbit only.
  if (bound == SearchBound::Used && z.Set.Model == OrbitModel::Kepler && staysBefore(z, kSearchSpanDays)) {
    CompleteSample(z, F(t + kSearchSpanDays));
    return -1;
  }

  // Coarse stepping; the first step has no lower bound.
  const Sampler sampler(z);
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
      // The state of the last sample taken, the time where the search gave up.
      if (samples > 0) CompleteSample(z, tPrev);
      z.Time.CurrentDayFraction = t;
      return -1;
    }
    e = sampler.At(z, t, step);
  }

  // One refinement pass when the first sample beyond the horizon overshot it: back to
  // the last sample before the crossing, then forward in a tenth of the overshooting
  // step. The step never grows again: far above the horizon the square law would give
  // steps longer than a whole pass and step over the set once more.
  if (std::fabs(static_cast<double>(Sampler::Elevation(z))) >= z.Set.FindAngleError) {
    t = tPrev;
    e = ePrev;
    const float fine = F(step / 10.0);
    step = fine;
    samples = 0;
    while (!beyond(e)) {
      if (++samples > kSampleLimit) {
        CompleteSample(z, t);
        return -1;
      }
      t = F(static_cast<double>(t) + step);
      float next = 0;
      e = sampler.At(z, t, next);
      step = std::min(next, fine);
    }
  }
  CompleteSample(z, t);
  return F(t * 24.0);
}

}  // namespace

float FindAos(State& z, SearchBound bound) {
  return FindCrossing(z, [](float e) { return e >= 0; }, StaysBelowHorizon, bound);
}

float FindLos(State& z, SearchBound bound) {
  return FindCrossing(z, [](float e) { return e <= 0; }, StaysAboveHorizon, bound);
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
