#include "data/element_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/element_checksum.h"
#include "data/epoch_year.h"

namespace zeq {

namespace {

// The last `digits` decimal digits of a whole number, as a field of that many columns holds it.
long LastDigits(double value, long modulus) {
  const long whole = static_cast<long>(std::trunc(value));
  return ((whole % modulus) + modulus) % modulus;
}

// A fraction written as its digits after an implied point; a value that rounds up to
// the next power of ten keeps the largest digits the field holds.
double ImpliedPointDigits(double magnitude, double scale) {
  const double digits = std::nearbyint(magnitude * scale);
  return digits < scale ? digits : scale - 1;
}

// Writes the 68 characters of an element line, then its checksum digit and a line end.
void PutElementLine(FILE* f, const char* body) {
  std::fprintf(f, "%s%d\n", body, ElementLineChecksum(body));
}

}  // namespace

void WriteTwoLineSet(FILE* f, const ElementValues& e) {
  const long catalog = LastDigits(e.CatalogNumber, 100000);
  char line[128];
  std::fprintf(f, "%s\n", e.Name);

  const double decay = ImpliedPointDigits(std::fabs(e.DecayRate), 1e8);
  std::snprintf(line, sizeof line, "1 %5ldU 00000A   %02d%12.8f%s%08.0f  00000-0  10000-3 0% 5d", catalog,
                TwoDigitYear(static_cast<float>(e.EpochYear)), e.EpochDay, e.DecayRate >= 0 ? "  ." : " -.", decay,
                e.ElementSetNumber);
  PutElementLine(f, line);

  std::snprintf(line, sizeof line, "2 %5ld %8.4f %8.4f %07.0f %8.4f %8.4f% 12.8f%5ld", catalog, e.Inclination, e.Raan,
                ImpliedPointDigits(e.Eccentricity, 1e7), e.ArgOfPerigee, e.MeanAnomaly, e.MeanMotion,
                LastDigits(e.EpochRev, 100000));
  PutElementLine(f, line);
}

namespace {

// The eccentricity at the six decimals of the keyword file: one that would round up to
// 1 (from 0.9999995 on), an orbit the reader refuses, keeps the largest value below it.
double KeywordEccentricity(double eccentricity) { return eccentricity < 0.9999995 ? eccentricity : 0.999999; }

}  // namespace

void WriteVerboseSet(FILE* f, const ElementValues& e) {
  std::fprintf(f, "Satellite: %s\n", e.Name);
  std::fprintf(f, "Catalog number: %d\n", static_cast<int>(e.CatalogNumber));
  const int dayDecimals = std::max(6, e.EpochDayDecimals);
  std::fprintf(f, "Epoch time:     %02d%*.*f\n", TwoDigitYear(static_cast<float>(e.EpochYear)), dayDecimals + 3,
               dayDecimals, e.EpochDay);
  std::fprintf(f, "Element set:    %d\n", e.ElementSetNumber);
  std::fprintf(f, "Inclination:    %12.6f\n", e.Inclination);
  std::fprintf(f, "RA of node:     %12.6f\n", e.Raan);
  std::fprintf(f, "Eccentricity:   %12.6f\n", KeywordEccentricity(e.Eccentricity));
  std::fprintf(f, "Arg of perigee: %12.6f\n", e.ArgOfPerigee);
  std::fprintf(f, "Mean anomaly:   %12.6f\n", e.MeanAnomaly);
  const int motionDecimals = std::max(6, e.MeanMotionDecimals);
  std::fprintf(f, "Mean motion:    %*.*f\n", motionDecimals + 6, motionDecimals, e.MeanMotion);
  std::fprintf(f, "Decay rate:     %12.10f\n", e.DecayRate);
  std::fprintf(f, "Epoch rev:      %7.0f\n", e.EpochRev);
  std::fputs("\n", f);
}

}  // namespace zeq
