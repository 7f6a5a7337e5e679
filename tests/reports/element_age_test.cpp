// The notice about element sets more than 14 days past their epoch.
#include "reports/element_age.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zeq {
namespace {

// Three satellites whose epochs (after setup: day number and fraction) are day
// 1000.25, 1001.5 and 1010.75.
std::unique_ptr<State> ThreeSets() {
  auto z = std::make_unique<State>();
  const char* names[] = {"AO-07", "ISS", "AO-73"};
  // The fractions are exact in binary, so an age of exactly 14 days can be tested without
  // rounding.
  const double epochs[][2] = {{1000, 0.25}, {1001, 0.5}, {1010, 0.75}};
  for (int i = 0; i < 3; ++i) {
    Satellite& s = z->SatelliteTable[i];
    std::snprintf(s.Name, sizeof s.Name, "%s", names[i]);
    s.EpochDayNumber = static_cast<float>(epochs[i][0]);
    s.EpochDay = epochs[i][1];
  }
  // Index of the last set, not the count: three sets give 2.
  z->SatelliteLast = 2;
  return z;
}

TEST(OldElementsNotice, CountsTheSetsPastFourteenDaysAndNamesTheOldest) {
  struct Case {
    const char* name;
    // Indexes into the satellite table, in the order given to the notice; the oldest is found by
    // age, not by position.
    std::vector<int16_t> list;
    double day, fraction;
    std::string notice;
  };
  const std::string update = " (zeq u FILE... updates them)";
  const Case cases[] = {
      {"fourteen days exactly is not old", {0}, 1014, 0.25, ""},
      {"a minute more is", {0}, 1014, 0.25 + 1.0 / 1440, " Elements over 14 days old: AO-07, 14.0 days" + update + "\n"},
      {"before the epoch is not old", {2}, 990, 0, ""},
      {"two of three", {0, 1, 2}, 1016, 0.25,
       " Elements over 14 days old: 2 of 3 sets" + update + "; the oldest AO-07, 16.0 days\n"},
      {"the oldest wherever it stands", {2, 1, 0}, 1030, 0,
       " Elements over 14 days old: 3 of 3 sets" + update + "; the oldest AO-07, 29.8 days\n"},
      {"none of them", {0, 1, 2}, 1005, 0, ""},
      {"an empty list", {}, 2000, 0, ""},
  };
  auto z = ThreeSets();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OldElementsNotice(*z, c.list.data(), static_cast<int>(c.list.size()), c.day, c.fraction), c.notice);
  }
}

}  // namespace
}  // namespace zeq
