// The system clock, behind an interface so tests can fix the instant.
#pragma once

#include <poll.h>

#include <ctime>

namespace zeq {

class Clock {
 public:
  virtual ~Clock() = default;
  // Calendar time in whole seconds.
  virtual std::time_t Now() = 0;
  // Gives the processor away between polls of a live display.
  virtual void Pause(int milliseconds) = 0;
  // Calendar time in milliseconds, for the time limits of network links; a clock
  // without a finer grain counts whole seconds.
  virtual long long Milliseconds() { return static_cast<long long>(Now()) * 1000; }
  // A pause that ends early when one of the sockets is ready (a reply has come, a
  // connection is made or refused). A stand-in clock waits for the sockets in real
  // time (at most kSocketWaitMilliseconds, so a socket that stays silent cannot hold
  // it) and then moves on by the whole pause, so a reply always comes within the
  // same pause whatever the machine's load.
  virtual void PauseWatching(pollfd* sockets, int count, int milliseconds);
  static constexpr int kSocketWaitMilliseconds = 500;
};

// The real clock: time(), and nanosleep for the pause.
class SystemClock : public Clock {
 public:
  std::time_t Now() override;
  void Pause(int milliseconds) override;
  long long Milliseconds() override;
  void PauseWatching(pollfd* sockets, int count, int milliseconds) override;
};

// A clock for tests: stands still at a set instant; a pause moves it forward.
class FixedClock : public Clock {
 public:
  explicit FixedClock(std::time_t t) : now_(t) {}
  std::time_t Now() override { return now_; }
  void Pause(int milliseconds) override;
  long long Milliseconds() override { return static_cast<long long>(now_) * 1000 + milliseconds_; }

 private:
  std::time_t now_;
  long milliseconds_ = 0;
};

// Broken-down local time (honouring TZ) and UTC.
std::tm LocalTime(std::time_t t);
std::tm UtcTime(std::time_t t);

// Calendar time of a UTC date and time (for tests and fixtures).
std::time_t UtcInstant(int year, int month, int day, int hour, int minute, int second);

}  // namespace zeq
