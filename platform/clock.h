// The system clock, behind an interface so tests can fix the instant.
#pragma once

#include <ctime>

namespace zeq {

class Clock {
 public:
  virtual ~Clock() = default;
  // Calendar time in whole seconds.
  virtual std::time_t Now() = 0;
  // Gives the processor away between polls of a live display.
  virtual void Pause(int milliseconds) = 0;
};

// The real clock: time(), and nanosleep for the pause.
class SystemClock : public Clock {
 public:
  std::time_t Now() override;
  void Pause(int milliseconds) override;
};

// A clock for tests: stands still at a set instant; a pause moves it forward.
class FixedClock : public Clock {
 public:
  explicit FixedClock(std::time_t t) : now_(t) {}
  std::time_t Now() override { return now_; }
  void Pause(int milliseconds) override;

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
