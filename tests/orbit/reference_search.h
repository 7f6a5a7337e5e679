// The rise/set search law restated with whole samples (propagation and look angles,
// the elevation itself at every sample): the reference that the searches' lighter
// samples are checked against, and the sample counter of the search benchmarks.
#pragma once

#include <algorithm>
#include <cmath>

#include "data/model.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"

namespace zeq::test {

// From the current instant and look angles, steps until `beyond(elevation)` holds (as
// FindAos/FindLos do) and returns the hour of the crossing, -1 past two days. Each
// sample adds one to `*samples` when it is given.
template <typename Beyond>
float ReferenceCrossing(State& z, Beyond beyond, long* samples = nullptr) {
  auto sample = [&](float t) {
    z.Time.CurrentDayFraction = t;
    PropagateSatellite(z);
    ComputeLookAngles(z);
    if (samples) ++*samples;
    return z.Look.Elevation;
  };
  auto floored = [&](float e) {
    const float s = static_cast<float>(static_cast<double>(e) * e * z.Set.FindStep);
    return s < z.Set.FindStepMinimum ? z.Set.FindStepMinimum : s;
  };
  float e = z.Look.Elevation, t = z.Time.CurrentDayFraction;
  if (beyond(e)) return static_cast<float>(t * 24.0);
  float step = static_cast<float>(static_cast<double>(e) * e * z.Set.FindStep), elapsed = 0, ep = e, tp = t;
  while (!beyond(e)) {
    ep = e;
    tp = t;
    t = static_cast<float>(static_cast<double>(t) + step);
    elapsed = static_cast<float>(static_cast<double>(elapsed) + step);
    if (!(elapsed <= 2.0)) return -1;
    e = sample(t);
    step = floored(e);
  }
  if (std::fabs(static_cast<double>(e)) >= z.Set.FindAngleError) {
    t = tp;
    e = ep;
    const float fine = static_cast<float>(step / 10.0);
    step = fine;
    while (!beyond(e)) {
      t = static_cast<float>(static_cast<double>(t) + step);
      e = sample(t);
      step = std::min(floored(e), fine);
    }
  }
  return static_cast<float>(t * 24.0);
}

}  // namespace zeq::test
