/*
 * Checks day numbering, truncation, the angle convention, derived constants, the update timer and
 * the clock snapshot. DayNumber turns a date into a count of days held in a float, and
 * CalendarFromDayNumber writes such a count back into the Time fields of a State, so the two are
 * tested against fixed numbers and against each other. Tests that need a State build their own, so
 * no setting passes from one to the next. The last test also changes the time zone of the whole
 * process and must undo that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "orbit/calendar.h"
#include "orbit/clock_state.h"
#include "orbit/constants.h"
#include "platform/clock.h"

namespace zeq {
namespace {

TEST(DayNumber, ReferenceValues) {
  // Day 0 of January stands for 31 December. The next value is 366 higher because 1992 is a leap
  // year.
  EXPECT_EQ(DayNumber(1992, 1, 0), 727212.0f);
  EXPECT_EQ(DayNumber(1993, 1, 0), 727578.0f);
  EXPECT_EQ(DayNumber(2000, 1, 1), 730135.0f);
  EXPECT_EQ(DayNumber(2000, 3, 1) - DayNumber(2000, 2, 29), 1.0f);
  // No century rule: 1900 counts as a leap year.
  EXPECT_EQ(DayNumber(1900, 3, 1) - DayNumber(1900, 2, 28), 2.0f);
  // January and February are months 13 and 14 of the year before.
  EXPECT_EQ(DayNumber(2026, 1, 31) + 1, DayNumber(2026, 2, 1));
  EXPECT_EQ(DayNumber(2026, 12, 31) + 1, DayNumber(2027, 1, 1));
  // An epoch day of year d counts from day 0 of January.
  EXPECT_EQ(DayNumber(2026, 1, 0) + 328, DayNumber(2026, 11, 24));
}

TEST(CalendarFromDayNumber, InvertsDayNumber) {
  struct Case {
    // monthIndex counts from 0 and weekday from Sunday as 0, while month and day count from 1.
    int year, month, day, monthIndex, weekday;
  };
  const Case cases[] = {
      {1994, 1, 24, 0, 1},   // Monday
      {1992, 3, 1, 2, 0},    // Sunday
      {2000, 2, 29, 1, 2},   // Tuesday
      {2026, 12, 22, 11, 2}, // Tuesday
      {2027, 1, 1, 0, 5},    // Friday
  };
  const auto state = std::make_unique<State>();  // large: kept off the stack
  State& z = *state;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    CalendarFromDayNumber(z, DayNumber(c.year, c.month, c.day));
    EXPECT_EQ(z.Time.DateMonthIndex, c.monthIndex);
    EXPECT_EQ(z.Time.DateDayOfMonth, c.day);
    EXPECT_EQ(z.Time.DateYear, c.year);
    EXPECT_EQ(z.Time.DateWeekday, c.weekday);
  }
}

// The expected date is stepped by hand, independently of DayNumber. From 1901 to 2099 every fourth
// year is a leap year, 2000 included, so the missing century rule does not show.
TEST(CalendarFromDayNumber, EveryDayOfTwoCenturiesRoundTrips) {
  const auto state = std::make_unique<State>();  // large: kept off the stack
  State& z = *state;
  int year = 1901, month = 1, day = 1;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Day numbers here stay far below 2^24, so a float holds each one exactly and adding 1 loses
  // nothing.
  for (float n = DayNumber(1901, 1, 1); n < DayNumber(2099, 12, 31); n += 1) {
    CalendarFromDayNumber(z, n);
    // ASSERT stops at the first wrong day; otherwise one slip could repeat for thousands of days.
    ASSERT_EQ(z.Time.DateYear, year);
    ASSERT_EQ(z.Time.DateMonthIndex, month - 1);
    ASSERT_EQ(z.Time.DateDayOfMonth, day);
    const int length = kDays[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
    if (++day > length) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
}

TEST(TruncateTowardZero, TruncatesTowardZero) {
  EXPECT_EQ(TruncateTowardZero(-2.7f), -2.0);
  EXPECT_EQ(TruncateTowardZero(2.7f), 2.0);
  // Equality treats -0 and +0 alike, so the sign needs its own check below.
  EXPECT_EQ(TruncateTowardZero(-0.5f), 0.0);
  EXPECT_EQ(TruncateTowardZero(-1.5f), -1.0);
  // A negative fraction gives +0, which prints as "00", never "-0".
  EXPECT_FALSE(std::signbit(TruncateTowardZero(-0.5f)));
}

TEST(Atan2ByConvention, RangeFollowsAzimuthSetting) {
  const auto state = std::make_unique<State>();  // large: kept off the stack
  State& z = *state;
  InitConstants(z);
  z.Set.SignedAzimuth = 0;
  // The arguments are y, then x. Pointing along negative y is 270 degrees here and -90 once
  // SignedAzimuth is 1; half a turn stays +pi in both.
  EXPECT_NEAR(Atan2ByConvention(z, -1, 0), 3 * M_PI / 2, 1e-6);
  EXPECT_NEAR(Atan2ByConvention(z, 0, -1), M_PI, 1e-6);
  EXPECT_NEAR(Atan2ByConvention(z, 1, 0), M_PI / 2, 1e-6);
  z.Set.SignedAzimuth = 1;
  EXPECT_NEAR(Atan2ByConvention(z, -1, 0), -M_PI / 2, 1e-6);
  EXPECT_NEAR(Atan2ByConvention(z, 0, -1), M_PI, 1e-6);
}

TEST(Constants, DerivedValues) {
  const auto state = std::make_unique<State>();  // large: kept off the stack
  State& z = *state;
  InitConstants(z);
  // Settings go back to their defaults before DeriveConstants, so the expected values belong to a
  // known configuration.
  z.Set = {};
  DeriveConstants(z);
  EXPECT_FLOAT_EQ(z.C.Pi, 3.14159274f);
  EXPECT_NEAR(z.C.EarthRotationPerSecond, 7.2921161e-5, 1e-11);
  EXPECT_NEAR(z.C.PolarRadius, 6356.755, 1e-3);
  EXPECT_NEAR(z.C.GhaAriesAtSunEpoch, 98.9205 * M_PI / 180, 1e-6);
  EXPECT_NEAR(z.C.Obliquity, 23.4403 * M_PI / 180, 1e-6);
  // The same number as 1993, January 0, in the first test.
  EXPECT_EQ(z.C.MoonEpochDayNumber, 727578.0f);
  EXPECT_FLOAT_EQ(z.C.AstronomicalUnitKm, 149598496.0f);
}

TEST(UpdateIntervalElapsed, CountsSecondsAcrossMinuteHourAndMidnight) {
  struct Case {
    // Times are hour, minute, second. From 12:00:58 to 12:01:02 is 4 s, short of 5; one second
    // more reaches the interval, and equality counts as elapsed.
    float previous[3], now[3], seconds;
    int16_t expected;
  };
  const Case cases[] = {
      {{12, 0, 58}, {12, 1, 2}, 5, 0},
      {{12, 0, 58}, {12, 1, 3}, 5, 1},
      {{23, 59, 59}, {0, 0, 4}, 5, 1},
      {{23, 59, 59}, {0, 0, 3}, 5, 0},
      {{0, 0, 0}, {0, 0, 0}, 0, 1},
      {{10, 59, 30}, {11, 0, 20}, 60, 0},
      {{10, 59, 30}, {11, 0, 30}, 60, 1},
      // An hour or more across midnight: the hours of day wrap at 24.
      {{23, 30, 0}, {0, 29, 59}, 3600, 0},
      {{23, 30, 0}, {0, 30, 0}, 3600, 1},
      {{22, 0, 0}, {0, 59, 59}, 10800, 0},
      {{22, 0, 0}, {1, 0, 0}, 10800, 1},
      {{12, 0, 0}, {11, 59, 59}, 86399, 1},
  };
  const auto state = std::make_unique<State>();  // large: kept off the stack
  State& z = *state;
  for (const Case& c : cases) {
    z.Time.PreviousUpdateHour = c.previous[0];
    z.Time.PreviousUpdateMinute = c.previous[1];
    z.Time.PreviousUpdateSecond = c.previous[2];
    z.Time.ClockHour = c.now[0];
    z.Time.ClockMinute = c.now[1];
    z.Time.ClockSecond = c.now[2];
    EXPECT_EQ(UpdateIntervalElapsed(z, c.seconds), c.expected)
        << c.previous[0] << ":" << c.previous[1] << ":" << c.previous[2] << " -> " << c.now[0] << ":"
        << c.now[1] << ":" << c.now[2];
  }
}

TEST(ClockSnapshot, LocalAndUtcFromTheClock) {
  setenv("TZ", "EST5EDT", 1);
  tzset();
  FixedClock clock(UtcInstant(2026, 12, 22, 3, 4, 5));  // Tuesday 03:04:05 UTC
  const auto state = std::make_unique<State>();  // large: kept off the stack
  State& z = *state;
  // The State keeps a plain pointer, so the clock is declared first and outlives it.
  z.SystemClock = &clock;
  const float fraction = TakeCurrentInstant(z);
  // Years count from 1900 and months from 0, as in struct tm.
  EXPECT_EQ(z.Snapshot.UtcYear, 126);
  EXPECT_EQ(z.Snapshot.UtcMonth, 11);
  EXPECT_EQ(z.Snapshot.UtcDay, 22);
  EXPECT_EQ(z.Snapshot.UtcWeekday, 2);
  EXPECT_EQ(z.Snapshot.UtcHour, 3);
  EXPECT_EQ(z.Snapshot.LocalDay, 21);  // five hours behind: still Monday evening
  EXPECT_EQ(z.Snapshot.LocalWeekday, 1);
  EXPECT_EQ(z.Snapshot.LocalHour, 22);
  // The day number follows the UTC date, the 22nd, though it is still the 21st locally.
  EXPECT_EQ(z.Time.CurrentDayNumber, DayNumber(2026, 12, 22));
  EXPECT_NEAR(fraction, (3 + 4 / 60.0 + 5 / 3600.0) / 24, 1e-7);
  // The checks above are EXPECT, not ASSERT, so a failure still reaches this cleanup and later
  // tests do not inherit the zone.
  unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace zeq
