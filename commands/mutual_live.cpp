#include "commands/mutual_live.h"

#include <cstdio>

#include "commands/location_search.h"
#include "data/console.h"
#include "data/locations.h"
#include "orbit/clock_state.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "reports/mutual_live.h"
#include "sky/added_location.h"
#include "sky/locator.h"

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
      FittedFrame frame(z, " %d more stations below\n");
      ClearScreen(z);
      DrawMutualFrame(z, fraction);
      frame.Show();
      FrameDrawn(z, pace);
    }
    z.SystemClock->Pause(kLivePollMilliseconds);
  }
}

}  // namespace zeq
