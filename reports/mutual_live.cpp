#include "reports/mutual_live.h"

#include <cstdio>

#include "data/console.h"
#include "data/locations.h"
#include "orbit/clock_state.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "reports/realtime.h"
#include "sky/added_location.h"
#include "sky/locator.h"
#include "sky/sun.h"

namespace zeq {

namespace {

constexpr const char* kPositionWanted =
    " Three numbers wanted: latitude -90 to 90 (north positive), longitude -360 to 360 (east positive),"
    " altitude -1000 to 100000 m\n";

// The satellite (third word, or asked for) and the refresh interval in seconds. With
// one word after the option, a number other than 0 is the interval; words after the
// second are ignored.
float ReadCommandLine(State& z, int argc, char** argv) {
  float interval = 1;
  bool named = false;
  if (argc == 3) {
    double seconds = 0;
    if (ReadWholeDecimal(argv[2], &seconds) && seconds != 0) {
      interval = static_cast<float>(seconds);
    } else {
      named = true;
    }
  } else if (argc > 3) {
    named = true;
    interval = static_cast<float>(ParseDecimal(argv[3]));
  }
  char* words[] = {argv[0], argv[1], named ? argv[2] : nullptr, nullptr};
  ChooseSatellite(z, named ? 3 : 2, words);
  return interval;
}

// Latitude, longitude and altitude, separated by blanks or a comma, and nothing else.
bool ReadPosition(const char* text, double* values) {
  const char* p = text;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      while (*p == ' ' || *p == '\t') ++p;
      if (*p == ',') ++p;
    }
    const char* end = nullptr;
    if (!ReadDecimal(p, &values[i], &end)) return false;
    if (*end != '\0' && *end != ' ' && *end != '\t' && *end != ',') return false;
    p = end;
  }
  return IsBlank(p) && LocationInRange(values[0], values[1], values[2]);
}

// Key g: a station at the locator's position, altitude 0, named as typed.
void AddByGridLocator(State& z) {
  ClearScreen(z);
  std::fputs(" Grid Locator: ", z.ConsoleOut);
  int length = 0;
  const char* text = ReadTextLine(z, &length);
  if (length == 0) return;
  float latitude = 0, longitude = 0;
  if (GridLocatorToLatLon(text, &latitude, &longitude) != 0) {
    std::fputs(" \a\aGrid Locator input error\n", z.ConsoleOut);
    return;
  }
  AddLocation(z, latitude, longitude, 0, text);
}

// Key l: a station at the typed position, named as typed.
void AddByPosition(State& z) {
  ClearScreen(z);
  std::fputs(" Latitude,Longitude,Altitude: ", z.ConsoleOut);
  int length = 0;
  const char* text = ReadTextLine(z, &length);
  double v[3] = {};
  if (!ReadPosition(text, v)) {
    std::fputs(kPositionWanted, z.ConsoleOut);
    return;
  }
  AddLocation(z, static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), text);
}

// Key o: the confirmed matches of a search of qth.dat.
void AddByName(State& z) {
  ClearScreen(z);
  std::fputs(" City,Callsign or Grid: ", z.ConsoleOut);
  int length = 0;
  const char* text = ReadTextLine(z, &length);
  if (length == 0) return;
  FindLocations(z, text, AddLocation);
}

// Look angles, squint, Doppler and the Up/Down status of the current station.
void PrintStation(State& z, const char* name) {
  FILE* out = z.ReportStream;
  const double degrees = z.C.DegreesPerRadian;
  const LookAngles& l = z.Look;
  std::fprintf(out, " %4.0f %4.0f %6.0f", l.Azimuth * degrees, l.Elevation * degrees, static_cast<double>(l.Range));
  ComputeSquintAndRangeRate(z);
  AdjustSquintForMode(z);
  std::fprintf(out, " %4.0f", static_cast<double>(l.Squint));
  PrintDoppler(z, z.Current().BeaconFrequency);
  std::fputs("   ", out);
  std::fputs(l.Elevation > 0 ? "  Up  " : " Down ", out);
  std::fprintf(out, " %s\n", name);
}

void Redraw(State& z, float fraction) {
  FILE* out = z.ReportStream;
  ClearScreen(z);
  PrintTimeLines(z);
  std::fputs("\n", out);
  z.Time.CurrentDayFraction = fraction;
  PropagateSatellite(z);
  z.CurrentQth = 0;
  ComputeLookAngles(z);
  UpdateSunIllumination(z);
  FindActiveMode(z);
  // The mean anomaly, mode and sunlight are those of the home station's computation.
  std::fprintf(out, " Real Time Mutual for: %s", z.Current().Name);
  std::fprintf(out, " MA: %5.1f Mode: %s", static_cast<double>(z.Look.MeanAnomaly256), z.ActiveMode);
  std::fprintf(out, " Satel/SUN (%s)\n\n", z.Sun.EclipseStatus);
  std::fputs("  Az    El  Range Squnt  Doppler  Status\n", out);
  PrintStation(z, "Home QTH");
  for (int i = 1; i <= z.QthLast; ++i) {
    z.CurrentQth = static_cast<int16_t>(i);
    ComputeLookAngles(z);
    PrintStation(z, z.Qth[i].Name);
  }
  std::fflush(out);
}

}  // namespace

void RealTimeMutual(State& z, int argc, char** argv) {
  z.ReportStream = z.ConsoleOut;
  PrepareObservers(z);
  const float interval = ReadCommandLine(z, argc, argv);
  PrepareSatelliteEpoch(z);
  ComputeAttitudeVector(z);

  LivePace pace{interval};
  while (z.RealTimeRunning != 0) {
    // Keys first, so a frame after a prompt shows the time it is drawn at.
    switch (TakeKey(z) & 0xff) {
      case 'g':
        AddByGridLocator(z);
        break;
      case 'l':
        AddByPosition(z);
        break;
      case 'o':
        AddByName(z);
        break;
      case 'q':
        return;
      default:
        break;
    }
    const float fraction = TakeCurrentInstant(z);
    if (FrameDue(z, pace)) {
      Redraw(z, fraction);
      FrameDrawn(z, pace);
    }
    z.SystemClock->Pause(kLivePollMilliseconds);
  }
}

}  // namespace zeq
