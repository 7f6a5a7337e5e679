/*
 * Prints the help shown when the program is started without an option: two pages that each wait
 * for ENTER, then a last one that runs on into the limits and current settings. The fixed text
 * sits in tables that Lines prints, while the values come from z.Set and z.C, so the settings and
 * constants must be in place before ShowHelpScreens is called. All output goes to z.ConsoleOut.
 */
#include <cstdio>

#include "data/console.h"
#include "shell/startup.h"

namespace zeq {

namespace {
constexpr const char* kVersion = "1.8 beta";

// The table must end with nullptr, or the loop runs past it. fputs adds no line end, so an entry
// may be just part of a screen line and the next one continues it.
void Lines(State& z, const char* const* lines) {
  for (; *lines; ++lines) std::fputs(*lines, z.ConsoleOut);
}

// Whatever is typed is read into z.InputLine and ignored. At end of input the line is simply
// empty, so the help goes on to the next page.
void WaitForEnter(State& z) { ReadConsoleLine(z, z.InputLine, kLineRoom - 1); }
}  // namespace

void ShowHelpScreens(State& z) {
  FILE* out = z.ConsoleOut;
  // Four bells, sent before the screen is cleared.
  std::fputs("\a\a\a\a\n", out);
  ClearScreen(z);
  std::fprintf(out, " Zequorant (ZEQ) Version: %s\n", kVersion);
  static const char* const page1[] = {
      "\n",
      " Propagation model, squint calculation, Sun", " illumination logic\n",
      " Sun/Moon position model based on software developed", " by QY9YY.\n",
      "\n",
      " This implimentation by QZ0ZZZ.\n",
      "\n",
      " ZEQ is run using command line options:\n",
      "\n",
      "     ZEQ <option> <parameter>\n",
      "     Options are CASE sensitive... r and R are different.\n",
      "\n",
      " A list of options available are shown next.\n",
      "\n",
      " Press ENTER to continue\n",
      nullptr};
  Lines(z, page1);
  WaitForEnter(z);

  ClearScreen(z);
  // The letters here repeat those of kCommands in shell/startup.cpp by hand, so a new or changed
  // option has to be entered in both places. NONE is no entry there: it stands for a run without
  // arguments.
  static const char* const page2[] = {
      "  NONE Gets this list\n",
      "\n",
      "  a....AOS/LOS times (relative time) \n",
      "  A....AOS/LOS times (absolute time) \n",
      "  c....Sun/Moon real time display\n",
      "  C....Perform Check Sum calculations on 2-line nasa file\n",
      "           (can put filename on command line... ZEQ C nasa.dat)\n",
      "  d....Dump information about satellites (beacon freq,", " alat,alon, # of modes)\n",
      "  e....View/Edit orbital parameters\n",
      "  E....Eclipse times for a single satellite\n",
      "  h....Simple suggestions\n",
      "  j....Current attitude, sun angle and illumination of a satellite\n",
      "  J....Attitude forecast over days (also written to atthis.dat)\n",
      "  m....Mutual visibility calculation\n",
      "  M....Real Time Mutual visibility.  Use the", " following to add observers\n",
      "         g-add based on grid locator\n",
      "         l-add based on lat,lon,alt\n",
      "         o-add based on names in qth.dat\n",
      "  p....Prediction for a single satellite\n",
      "  P....Same as option p but asks for the start hour of the first day\n",
      "  r....Real-time table of currently visible satellites,", " additional parameter\n",
      "           after r is update rate in seconds", " (default is 1 second)\n",
      "  R....Real-time table of all satellites, additional parameter", "  after R is\n",
      "           update rate in seconds (default is 1 second)\n",
      "  s....Same as option R but uses a selected set of satellites\n",
      "  S....Selects satellites for option s\n",
      "  t....Track satellites with the rotator and radio daemons,", " additional parameters\n",
      "           satellite names and update rate in seconds (default is 1 second)\n",
      "  u....Update the elements from downloaded files", " (zeq u [-a] file...)\n",
      "\n",
      " Press ENTER to continue\n",
      nullptr};
  Lines(z, page2);
  WaitForEnter(z);

  ClearScreen(z);
  static const char* const page3[] = {
      " EXAMPLE:\n\n",
      " Real-Time Table (currently visible)...zeq r 5", " (update every 5 seconds)\n",
      "\n",
      " Real-Time Table (all satellites)......zeq R 10", " (update every 10 seconds)\n",
      "\n",
      " AOS/LOS Table (relative time).........zeq a\n",
      "\n",
      nullptr};
  // No ENTER is awaited after this page; the settings follow directly below the examples.
  Lines(z, page3);
  std::fprintf(out, " This version can handle up to %d Satellites", kMaxSatellites);
  std::fprintf(out, " and up to %d QTH locations\n", kMaxQth);
  std::fputs("\n", out);

  // The wording follows the azimuth convention in force: due west is -90 with signed azimuths and
  // 270 without.
  if (z.Set.SignedAzimuth) {
    std::fputs(" Azimuth is NEGATIVE West of North and POSITIVE East of North\n", out);
    std::fputs(" e.g. -90 is due west, +90 is due east\n", out);
  } else {
    std::fputs(" Azimuth of 0 is north, 90 east, 180 south and 270 west\n", out);
  }

  std::fputs("\n", out);
  // The step is held in days, and 1440 minutes make a day: 0.01 prints as 14.40.
  std::fprintf(out, " FindStep        = %8.2f Minutes\n", z.Set.FindStep * 1440.0);
  std::fputs("\n", out);
  // Held in radians and converted for display only.
  std::fprintf(out, " FindAngleError  = %8.2f Degree(s)\n",
               static_cast<double>(z.Set.FindAngleError) * z.C.DegreesPerRadian);
  std::fputs("\n", out);
  std::fprintf(out, " FindStepMinimum = %8.2f Minutes\n", z.Set.FindStepMinimum * 1440.0);

  std::fputs("\n", out);
  std::fputs(" PlotFlag is", out);
  std::fputs(z.Set.PlotFlag ? " on\n" : " off\n", out);
  // The ground trace setting is mentioned only while plotting is on.
  if (z.Set.PlotFlag) {
    std::fputs(" GroundTrace is", out);
    std::fputs(z.Set.GroundTrace ? " on\n" : " off\n", out);
  }
  // Only a settings file that names the orbit model shows it: without line 12 the
  // screen stays as it was.
  if (z.Set.ModelNamed) {
    std::fputs("\n", out);
    std::fputs(z.Set.Model == OrbitModel::Sgp4 ? " Orbit model is SGP4/SDP4 (zeq.ini line 12)\n"
                                                : " Orbit model is Keplerian (zeq.ini line 12)\n",
               out);
  }
}

}  // namespace zeq
