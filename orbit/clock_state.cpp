#include "orbit/clock_state.h"

#include "orbit/calendar.h"
#include "platform/clock.h"

namespace zeq {

void TakeClockSnapshot(State& z) {
  const std::time_t t = z.SystemClock->Now();
  const std::tm local = LocalTime(t);
  ClockSnapshot& s = z.Snapshot;
  s.LocalYear = static_cast<int16_t>(local.tm_year);
  s.LocalMonth = static_cast<int16_t>(local.tm_mon);
  s.LocalDay = static_cast<int16_t>(local.tm_mday);
  s.LocalWeekday = static_cast<int16_t>(local.tm_wday);
  s.LocalHour = static_cast<int16_t>(local.tm_hour);
  s.LocalMinute = static_cast<int16_t>(local.tm_min);
  s.LocalSecond = static_cast<int16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  const std::tm utc = UtcTime(t);
  s.UtcYear = static_cast<int16_t>(utc.tm_year);
  s.UtcMonth = static_cast<int16_t>(utc.tm_mon);
  s.UtcDay = static_cast<int16_t>(utc.tm_mday);
  s.UtcWeekday = static_cast<int16_t>(utc.tm_wday);
  s.UtcHour = static_cast<int16_t>(utc.tm_hour);
  s.UtcMinute = static_cast<int16_t>(utc.tm_min);
  s.UtcSecond = static_cast<int16_t>(utc.tm_sec > 59 ? 59 : utc.tm_sec);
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
  return static_cast<float>((t.ClockHour + t.ClockMinute / 60.0 + t.ClockSecond / 3600.0) / 24.0);
}

int16_t UpdateIntervalElapsed(const State& z, float seconds) {
  const TimeState& t = z.Time;
  double s = static_cast<double>(t.ClockSecond) - t.PreviousUpdateSecond;
  double m = t.ClockMinute;
  double h = t.ClockHour;
  if (s < 0) {
    s += 60;
    m -= 1;
  }
  double dm = m - t.PreviousUpdateMinute;
  if (dm < 0) {
    dm += 60;
    h -= 1;
  }
  double dh = h - t.PreviousUpdateHour;
  if (dh < 0) dh = 0;
  return dh * 3600 + dm * 60 + s >= seconds ? 1 : 0;
}

}  // namespace zeq
