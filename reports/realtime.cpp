#include "reports/realtime.h"

#include <cstdio>
#include <cstring>

#include "orbit/clock_state.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "orbit/search.h"
#include "orbit/sgp4.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reports/element_age.h"
#include "sky/sun.h"
#include "platform/visible_text.h"

namespace zeq {

namespace {

// Slots of a RealTimeTrack record. Hours count from 0h UTC of the day stored with them.
constexpr int kAos = 0;     // AOS hour, minute, second
constexpr int kLos = 3;     // LOS hour, minute, second
constexpr int kAosDay = 6;  // day number on which the AOS was computed
constexpr int kLosDay = 7;  // day number on which the LOS was computed

// Stores a search result: hours since 0h UTC of CurrentDayNumber, or a negative value
// when the search found nothing within its limit (then the current time + 48 hours).
void StoreEvent(State& z, int16_t satellite, int first, int daySlot, float hours) {
  float* track = z.RealTimeTrack[satellite];
  const TimeState& t = z.Time;
  if (hours >= 0) {
    PrintTimeOfDay(z, hours, z.ReportStream, kComputeOnly);
    track[first] = static_cast<float>(static_cast<double>(z.Split.SplitHours) + 24.0 * z.Split.SplitDays);
    track[first + 1] = z.Split.SplitMinutes;
    track[first + 2] = z.Split.SplitSeconds;
  } else {
    track[first] = static_cast<float>(static_cast<double>(t.ClockHour) + 48.0);
    track[first + 1] = t.ClockMinute;
    track[first + 2] = t.ClockSecond;
  }
  track[daySlot] = t.CurrentDayNumber;
}

void SearchAos(State& z, int16_t satellite) {
  ++z.RealTimeSearches;
  StoreEvent(z, satellite, kAos, kAosDay, FindAos(z));
}

void SearchLos(State& z, int16_t satellite) {
  ++z.RealTimeSearches;
  StoreEvent(z, satellite, kLos, kLosDay, FindLos(z));
}

// Satellite, observer and look angles of one list entry at the time of day `fraction`.
void LookAt(State& z, int16_t satellite, float fraction) {
  z.CurrentSatellite = satellite;
  z.Time.CurrentDayFraction = fraction;
  PrepareSatelliteEpoch(z);
  ComputeAttitudeVector(z);
  PropagateSatellite(z);
  ComputeLookAngles(z);
}

// One line of select.dat into buf (room characters; the rest of a longer line is
// dropped). Only a real line end is removed: a last line without one keeps all its
// characters. Sets *hasNul when the line holds a NUL byte. False at the end of the file.
bool ReadSelectionLine(FILE* f, char* buf, int room, bool* hasNul) {
  int n = 0;
  int c;
  bool any = false;
  *hasNul = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c == '\0') *hasNul = true;
    if (n < room) buf[n++] = static_cast<char>(c);
  }
  if (n > 0 && buf[n - 1] == '\r') --n;
  buf[n] = '\0';
  return any;
}

// Variant 2: the satellites whose names begin with a line of select.dat, in file order,
// each once however many lines name it. A line with a NUL byte is skipped with a
// notice: cut at the NUL it would be a shorter prefix that selects other satellites.
void ListSelectedSatellites(State& z) {
  // Opened as a data file is: a FIFO in its place would wait for ever. A selection of
  // the whole table is some 40 KB.
  constexpr long long kMostSelectionBytes = 1 << 20;
  const DataFileOpen opened = OpenFileToRead(WorkPath(z.Dirs, "select.dat"), kMostSelectionBytes);
  FILE* f = opened.file;
  if (!f) Fatal(" cant open select.dat: %s\n run ZEQ with the S option to generate. (ZEQ S)\n", opened.why.c_str());
  FileCloser closer(f);
  z.ActiveLast = -1;
  bool listed[kMaxSatellites] = {};
  char line[kNameRoom];
  bool hasNul = false;
  // A file of binary bytes would print a notice for nearly every line.
  NoticeLimit notices(z.ConsoleOut, "select.dat");
  for (int number = 1; ReadSelectionLine(f, line, kNameRoom - 1, &hasNul); ++number) {
    if (hasNul) {
      if (notices.Take()) std::fprintf(z.ConsoleOut, " Line %d of select.dat holds a NUL byte: skipped\n", number);
      continue;
    }
    const int n = static_cast<int>(std::strlen(line));
    if (n == 0) continue;
    for (int i = 0; i <= z.SatelliteLast; ++i) {
      if (listed[i] || !PrefixEqualNoCase(z.SatelliteTable[i].Name, line, n)) continue;
      listed[i] = true;
      z.ActiveList[++z.ActiveLast] = static_cast<int16_t>(i);
    }
  }
  notices.Finish();
  if (z.ActiveLast < 0) Fatal(" No sats matched from select.dat\n");
}

// The next AOS and LOS of every listed satellite, from the current time.
void FindFirstEvents(State& z) {
  const float fraction = TakeCurrentInstant(z);
  for (int k = 0; k <= z.ActiveLast; ++k) {
    const int16_t satellite = z.ActiveList[k];
    LookAt(z, satellite, fraction);
    if (z.Look.Elevation >= 0) {
      float* track = z.RealTimeTrack[satellite];
      track[kAos] = z.Time.ClockHour;
      track[kAos + 1] = z.Time.ClockMinute;
      track[kAos + 2] = z.Time.ClockSecond;
      track[kAosDay] = z.Time.CurrentDayNumber;
    } else {
      SearchAos(z, satellite);
    }
    SearchLos(z, satellite);  // continues from the AOS just found, or from now
  }
}

void PrintTimeLine(FILE* out, const char* label, int weekday, int month, int day, int year, int hour,
                   int minute, int second) {
  std::fprintf(out, " %s %10s %10s %02d %4d %02d:%02d:%02d\n", label, WeekdayNames[weekday], MonthNames[month],
               day, year, hour, minute, second);
}

// Time left until the stored event, in hours, minutes and seconds (the hours may be
// negative once it has passed). A day of difference between the day the event was
// computed on and today counts 24 hours, so the countdown holds across midnight.
struct Countdown {
  double hours, minutes, seconds;
  bool Passed() const { return hours * 3600 + minutes * 60 + seconds < 0; }
};

Countdown TimeLeft(const State& z, const float* track, int first, int daySlot) {
  const TimeState& t = z.Time;
  Countdown c{static_cast<double>(track[first]) - t.ClockHour +
                  24.0 * (static_cast<double>(track[daySlot]) - t.CurrentDayNumber),
              static_cast<double>(track[first + 1]) - t.ClockMinute,
              static_cast<double>(track[first + 2]) - t.ClockSecond};
  if (c.seconds < 0) {
    c.seconds += 60;
    c.minutes -= 1;
  }
  if (c.minutes < 0) {
    c.minutes += 60;
    c.hours -= 1;
  }
  return c;
}

void PrintCountdown(State& z, const float* track, int first, int daySlot) {
  const Countdown c = TimeLeft(z, track, first, daySlot);
  std::fprintf(z.ReportStream, " %02.0f:%02.0f:%02.0f", c.hours, c.minutes, c.seconds);
}

// Status and countdown. A satellite that has crossed the horizon since it was last
// seen gets its next event searched once; so does one whose stored event has passed
// without the crossing (a search that found nothing stores now + 48 hours, and a
// geostationary satellite stays on its side for good).
void PrintStatus(State& z, int16_t satellite) {
  int16_t& visible = z.ActiveVisible[satellite];
  const float* track = z.RealTimeTrack[satellite];
  if (z.Look.Elevation > 0) {
    std::fputs(" -LOS-", z.ReportStream);
    if (visible == -1 || TimeLeft(z, track, kLos, kLosDay).Passed()) SearchLos(z, satellite);
    visible = 1;
    PrintCountdown(z, track, kLos, kLosDay);
  } else {
    std::fputs("  aos ", z.ReportStream);
    if (visible == 1) {
      visible = -1;
      SearchAos(z, satellite);
    } else if (TimeLeft(z, track, kAos, kAosDay).Passed()) {
      SearchAos(z, satellite);
    }
    PrintCountdown(z, track, kAos, kAosDay);
  }
}

void PrintRow(State& z, int16_t variant, int16_t satellite) {
  FILE* out = z.ReportStream;
  // SGP4 gave no position at this instant: the row says why instead of the figures.
  if (z.Sgp4Fault != 0) {
    std::fprintf(out, "  no position from SGP4: %-35s %12s\n", Sgp4FaultText(static_cast<Sgp4Fault>(z.Sgp4Fault)),
                 Visible(z.SatelliteTable[satellite].Name).c_str());
    return;
  }
  const double degrees = z.C.DegreesPerRadian;
  UpdateSunIllumination(z);
  std::fprintf(out, " %4.0f %4.0f", z.Look.Azimuth * degrees, z.Look.Elevation * degrees);
  ComputeSquintAndRangeRate(z);
  std::fputs(z.Look.RangeRate >= 0 ? " v" : " ^", out);
  std::fprintf(out, " %6.0f", static_cast<double>(z.Look.Range));
  FindActiveMode(z);
  AdjustSquintForMode(z);
  std::fprintf(out, " %4.0f", static_cast<double>(z.Look.Squint));
  PrintDoppler(z, z.SatelliteTable[satellite].BeaconFrequency);
  std::fprintf(out, "  %5.1f   %s", static_cast<double>(z.Look.MeanAnomaly256), z.ActiveMode);
  std::fputs(z.Sun.EclipseStatus, out);
  if (variant != 0) PrintStatus(z, satellite);
  std::fprintf(out, " %12s\n", Visible(z.SatelliteTable[satellite].Name).c_str());
}

}  // namespace

void PrintTimeLines(State& z) {
  const ClockSnapshot& s = z.Snapshot;
  PrintTimeLine(z.ConsoleOut, "LOC", s.LocalWeekday, s.LocalMonth, s.LocalDay, s.LocalYear + 1900, s.LocalHour,
                s.LocalMinute, s.LocalSecond);
  PrintTimeLine(z.ConsoleOut, "GMT", s.UtcWeekday, s.UtcMonth, s.UtcDay, s.UtcYear + 1900, s.UtcHour, s.UtcMinute,
                s.UtcSecond);
}

void PrintDoppler(State& z, float frequency) { std::fprintf(z.ReportStream, " %+8.0f", DopplerShift(z, frequency)); }

void StartRealTimeTable(State& z, int16_t variant) {
  switch (variant) {
    case 0:
    case 1:
      z.ActiveLast = z.SatelliteLast;
      for (int i = 0; i <= z.SatelliteLast; ++i) z.ActiveList[i] = static_cast<int16_t>(i);
      break;
    case 2:
      ListSelectedSatellites(z);
      break;
    default:
      Fatal(" can't match option %d in RealTimeDisplay\n", variant);
  }
  for (int16_t& v : z.ActiveVisible) v = 0;
  z.CurrentQth = 0;
  PrepareObservers(z);
  if (variant != 0) FindFirstEvents(z);
}

void DrawRealTimeFrame(State& z, int16_t variant, float fraction) {
  PrintTimeLines(z);
  const double today = z.Time.CurrentDayNumber;
  std::fputs(OldElementsNotice(z, z.ActiveList, z.ActiveLast + 1, today, fraction).c_str(), z.ReportStream);
  std::fputs("  Az    El    Range Squnt  Doppler", z.ReportStream);
  std::fputs(variant == 0 ? "  MA    Mode Sun\n" : "  MA    Mode Sun Status AOS--LOS\n", z.ReportStream);
  for (int k = 0; k <= z.ActiveLast; ++k) {
    const int16_t satellite = z.ActiveList[k];
    LookAt(z, satellite, fraction);
    const float lowest = variant == 0 ? 0.0f : -1000.0f;
    if (z.Look.Elevation > lowest) PrintRow(z, variant, satellite);
  }
  std::fflush(z.ReportStream);
}

}  // namespace zeq
