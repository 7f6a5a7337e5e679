/*
 * Sleeps in real time or advances a stored instant, and converts between calendar time and
 * broken-down local or UTC fields.
 */
#include "platform/clock.h"

#include <cerrno>

namespace zeq {

std::time_t SystemClock::Now() { return std::time(nullptr); }

void SystemClock::Pause(int milliseconds) {
  timespec request{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // Receives the unslept time when a signal interrupts, so the retry does not begin the whole
  // pause again.
  timespec left{};
  while (nanosleep(&request, &left) != 0 && errno == EINTR) request = left;
}

long long SystemClock::Milliseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SystemClock::PauseWatching(pollfd* sockets, int count, int milliseconds) {
  if (count <= 0) {
    Pause(milliseconds);
    return;
  }
  // An interrupted wait simply ends the pause early: the caller polls again.
  poll(sockets, static_cast<nfds_t>(count), milliseconds);
}

void Clock::PauseWatching(pollfd* sockets, int count, int milliseconds) {
  if (count > 0) poll(sockets, static_cast<nfds_t>(count), kSocketWaitMilliseconds);
  Pause(milliseconds);
}

void FixedClock::Pause(int milliseconds) {
  // Leftover milliseconds carry over: 700 held plus a pause of 600 moves now_ by 1 and keeps 300.
  milliseconds_ += milliseconds;
  now_ += milliseconds_ / 1000;
  milliseconds_ %= 1000;
}

std::tm LocalTime(std::time_t t) {
  // localtime_r need not read TZ itself, so the zone is set first.
  tzset();
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

std::tm UtcTime(std::time_t t) {
  std::tm out{};
  gmtime_r(&t, &out);
  return out;
}

std::time_t UtcInstant(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // Out-of-range fields are carried over, so January 32 gives February 1.
  return timegm(&t);
}

}  // namespace zeq
