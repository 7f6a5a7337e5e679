// Writers of one satellite's element set in the two element file formats.
#pragma once

#include <cstdint>
#include <cstdio>

namespace zeq {

// One satellite's elements in the units of the element files.
struct ElementValues {
  const char* Name;
  int32_t CatalogNumber;
  int ElementSetNumber;
  int EpochYear;        // with century
  double EpochDay;      // day of the year with fraction, days
  double Inclination;   // deg
  double Raan;          // right ascension of the node, deg
  double Eccentricity;  // -
  double ArgOfPerigee;  // deg
  double MeanAnomaly;   // deg
  double MeanMotion;    // rev/day
  double DecayRate;     // rev/day^2
  double EpochRev;      // revolution number at epoch
  int EpochDayDecimals;    // decimals the epoch day was read with (verbose file), digits
  int MeanMotionDecimals;  // decimals the mean motion was read with (verbose file), digits
};

// The name line and the two element lines of the two-line format, each element line
// 69 characters (its checksum digit last) and a line end. The year is written as its
// last two digits, the catalog and revolution numbers as their last five.
void WriteTwoLineSet(FILE* f, const ElementValues& e);

// The keyword lines of the verbose format and an empty line. The epoch day and the mean
// motion have six decimals, or as many as they were read with when that is more.
void WriteVerboseSet(FILE* f, const ElementValues& e);

}  // namespace zeq
