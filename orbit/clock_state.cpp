/*
 * Turns one reading of the system clock into the snapshot, the UTC calendar fields and a day
 * number with its day fraction, and paces a live display. TakeCurrentInstant has to run before the
 * pacing calls: FrameDue compares the clock fields it sets with the previous update fields, and
 * FrameDrawn copies those same clock fields over the previous ones.
 */
#include "orbit/clock_state.h"

#include "orbit/calendar.h"
#include "platform/clock.h"

namespace zeq {

namespace {

// Copies the seven fields of a broken-down time (a leap second counts as 59).
void CopyFields(const std::tm& t, int16_t& year, int16_t& month, int16_t& day, int16_t& weekday, int16_t& hour,
                int16_t& minute, int16_t& second) {
  // std::tm counts years from 1900 and months from 0, and the snapshot keeps both that way;
  // TakeCurrentInstant adds the 1900 and the 1.
  year = static_cast<int16_t>(t.tm_year);
  month = static_cast<int16_t>(t.tm_mon);
  day = static_cast<int16_t>(t.tm_mday);
  weekday = static_cast<int16_t>(t.tm_wday);
  hour = static_cast<int16_t>(t.tm_hour);
  minute = static_cast<int16_t>(t.tm_min);
  second = static_cast<int16_t>(t.tm_sec > 59 ? 59 : t.tm_sec);
}

}  // namespace

void TakeClockSnapshot(State& z) {
  // A single reading serves both conversions, so local time and UTC describe the same second.
  const std::time_t t = z.SystemClock->Now();
  ClockSnapshot& s = z.Snapshot;
  CopyFields(LocalTime(t), s.LocalYear, s.LocalMonth, s.LocalDay, s.LocalWeekday, s.LocalHour, s.LocalMinute,
             s.LocalSecond);
  CopyFields(UtcTime(t), s.UtcYear, s.UtcMonth, s.UtcDay, s.UtcWeekday, s.UtcHour, s.UtcMinute, s.UtcSecond);
}

float TakeCurrentInstant(State& z) {
  TakeClockSnapshot(z);
  TimeState& t = z.Time;
  t.CalendarYear = static_cast<float>(z.Snapshot.UtcYear + 1900);
  t.CalendarMonth = static_cast<float>(z.Snapshot.UtcMonth + 1);
  t.CalendarDay = z.Snapshot.UtcDay;
  t.ClockHour = z.Snapshot.UtcHour;
  t.ClockMinute = z.Snapshot.UtcMinute;
  t.ClockSecond = z.Snapshot.UtcSecond;
  t.CurrentDayNumber = DayNumber(t.CalendarYear, t.CalendarMonth, t.CalendarDay);
  // 18:00:00 gives 0.75. It is returned apart from the day number because a float near 728000
  // resolves only 1/16 of a day.
  return static_cast<float>((t.ClockHour + t.ClockMinute / 60.0 + t.ClockSecond / 3600.0) / 24.0);
}

bool FrameDue(const State& z, const LivePace& pace) {
  return !pace.drawn || UpdateIntervalElapsed(z, pace.interval) != 0;
}

void FrameDrawn(State& z, LivePace& pace) {
  TimeState& t = z.Time;
  pace.drawn = true;
  t.PreviousUpdateHour = t.ClockHour;
  t.PreviousUpdateMinute = t.ClockMinute;
  t.PreviousUpdateSecond = t.ClockSecond;
}

int16_t UpdateIntervalElapsed(const State& z, float seconds) {
  const TimeState& t = z.Time;
  double s = static_cast<double>(t.ClockSecond) - t.PreviousUpdateSecond;
  double m = t.ClockMinute;
  double h = t.ClockHour;
  // Borrows as in written subtraction: from 23:30:50 to 00:30:20, s becomes 30, dm 59 and dh -24,
  // then 0, which makes 3570 seconds.
  if (s < 0) {
    s += 60;
    m -= 1;
  }
  double dm = m - t.PreviousUpdateMinute;
  if (dm < 0) {
    dm += 60;
    h -= 1;
  }
  // The hours of day wrap at midnight: 23:30 to 00:30 is one hour (counting it as none
  // froze a live display with an interval of an hour or more until 23:30 came again).
  double dh = h - t.PreviousUpdateHour;
  if (dh < 0) dh += 24;
  return dh * 3600 + dm * 60 + s >= seconds ? 1 : 0;
}

}  // namespace zeq
