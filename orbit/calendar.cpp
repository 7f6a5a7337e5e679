/*
 * Converts between dates and day numbers by counting January and February as months 13 and 14 of
 * the year before, which puts the leap day at the end of the counted year.
 */
#include "orbit/calendar.h"

#include <cmath>

#include "orbit/constants.h"

namespace zeq {

float DayNumber(float year, float month, float day) {
  if (month <= 2) {
    year = static_cast<float>(year - 1.0);
    month = static_cast<float>(month + 12.0);
  }
  const double a = TruncateTowardZero(static_cast<float>(year * 365.25));
  const double b = TruncateTowardZero(static_cast<float>((month + 1.0) * 30.6001));
  const float sum = static_cast<float>(a + b + day);
  return static_cast<float>(sum - 428.0);
}

void CalendarFromDayNumber(State& z, float dayNumber) {
  float d = static_cast<float>(dayNumber + 428.0);
  z.Time.DateWeekday = static_cast<int16_t>(std::fmod(d + 5.0, 7.0));
  // Day number 727578 gives d = 728006, y = 1992, 428 days left over and mo = 13, hence 31
  // December 1992.
  float y = static_cast<float>(TruncateTowardZero(static_cast<float>((d - 122.1) / 365.25)));
  d = static_cast<float>(d - TruncateTowardZero(static_cast<float>(y * 365.25)));
  float mo = static_cast<float>(TruncateTowardZero(static_cast<float>(d / 30.61)));
  z.Time.DateDayOfMonth = static_cast<float>(d - TruncateTowardZero(static_cast<float>(mo * 30.61)));
  mo = static_cast<float>(mo - 1.0);
  if (mo > 12) {
    mo = static_cast<float>(mo - 12.0);
    y = static_cast<float>(y + 1.0);
  }
  // The cast cuts the fraction, so months 1 to 12 become 0 to 11: mo = 12 gives 34 / 3, stored as
  // 11.
  z.Time.DateMonthIndex = static_cast<int16_t>((3.0 * mo - 2.0) / 3.0);
  z.Time.DateYear = y;
}

}  // namespace zeq
