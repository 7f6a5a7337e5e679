/*
 * Runs the program in a sandbox directory with chosen data files, arguments and typed input at one
 * fixed instant, then compares its exit status and output. Which files a test writes decides which
 * start-up path it takes: help pages, first-run dialogue, an option or an early stop. The runs
 * without an option are checked against one builder of the expected help text, which takes the
 * settings as flags. Several checks compare the whole output, so they also prove that no other
 * message was printed and in which order the data files are looked for.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

const std::time_t kNow = UtcInstant(2026, 11, 25, 12, 0, 0);
// ANSI sequences: erase the whole screen, then move the cursor to the top left.
const char* const kClear = "\x1b[2J\x1b[H";

// Builds the expected output of a run without an option. The search figures near the end are fixed
// text, so a zeq.ini used with it must give 10, 0.5 and 0.5. groundTrace has an effect only when
// plot is true.
std::string HelpPages(bool signedAzimuth, bool plot, bool groundTrace) {
  // The leading std::string is needed: kClear is a plain pointer, and two pointers cannot be
  // joined with +.
  std::string s = std::string("\a\a\a\a\n") + kClear +
                  " Zequorant (ZEQ) Version: 1.8 beta\n"
                  "\n"
                  " Propagation model, squint calculation, Sun illumination logic\n"
                  " Sun/Moon position model based on software developed by QY9YY.\n"
                  "\n"
                  " This implimentation by QZ0ZZZ.\n"
                  "\n"
                  " ZEQ is run using command line options:\n"
                  "\n"
                  "     ZEQ <option> <parameter>\n"
                  "     Options are CASE sensitive... r and R are different.\n"
                  "\n"
                  " A list of options available are shown next.\n"
                  "\n"
                  " Press ENTER to continue\n" +
                  kClear +
                  "  NONE Gets this list\n"
                  "\n"
                  "  a....AOS/LOS times (relative time) \n"
                  "  A....AOS/LOS times (absolute time) \n"
                  "  c....Sun/Moon real time display\n"
                  "  C....Perform Check Sum calculations on 2-line nasa file\n"
                  "           (can put filename on command line... ZEQ C nasa.dat)\n"
                  "  d....Dump information about satellites (beacon freq, alat,alon, # of modes)\n"
                  "  e....View/Edit orbital parameters\n"
                  "  E....Eclipse times for a single satellite\n"
                  "  h....Simple suggestions\n"
                  "  j....Current attitude, sun angle and illumination of a satellite\n"
                  "  J....Attitude forecast over days (also written to atthis.dat)\n"
                  "  m....Mutual visibility calculation\n"
                  "  M....Real Time Mutual visibility.  Use the following to add observers\n"
                  "         g-add based on grid locator\n"
                  "         l-add based on lat,lon,alt\n"
                  "         o-add based on names in qth.dat\n"
                  "  p....Prediction for a single satellite\n"
                  "  P....Same as option p but asks for the start hour of the first day\n"
                  "  r....Real-time table of currently visible satellites, additional parameter\n"
                  "           after r is update rate in seconds (default is 1 second)\n"
                  "  R....Real-time table of all satellites, additional parameter  after R is\n"
                  "           update rate in seconds (default is 1 second)\n"
                  "  s....Same as option R but uses a selected set of satellites\n"
                  "  S....Selects satellites for option s\n"
                  "  t....Track satellites with the rotator and radio daemons, additional parameters\n"
                  "           satellite names and update rate in seconds (default is 1 second)\n"
                  "  u....Update the elements from downloaded files (zeq u [-a] file...)\n"
                  "\n"
                  " Press ENTER to continue\n" +
                  kClear +
                  " EXAMPLE:\n\n"
                  " Real-Time Table (currently visible)...zeq r 5 (update every 5 seconds)\n"
                  "\n"
                  " Real-Time Table (all satellites)......zeq R 10 (update every 10 seconds)\n"
                  "\n"
                  " AOS/LOS Table (relative time).........zeq a\n"
                  "\n"
                  " This version can handle up to 1000 Satellites and up to 90 QTH locations\n"
                  "\n";
  s += signedAzimuth ? " Azimuth is NEGATIVE West of North and POSITIVE East of North\n"
                       " e.g. -90 is due west, +90 is due east\n"
                     : " Azimuth of 0 is north, 90 east, 180 south and 270 west\n";
  s += "\n FindStep        =    10.00 Minutes\n"
       "\n FindAngleError  =     0.50 Degree(s)\n"
       "\n FindStepMinimum =     0.50 Minutes\n"
       "\n PlotFlag is";
  s += plot ? " on\n" : " off\n";
  // With plotting off the ground trace is not mentioned at all, so (false, true) gives the same
  // text as (false, false).
  if (plot) s += groundTrace ? " GroundTrace is on\n" : " GroundTrace is off\n";
  return s;
}

TEST(Startup, NoOptionShowsTheHelpPagesWithoutElementFiles) {
  Sandbox box;
  box.Write("zeq.ini", test::kDefaultIni);
  box.Write("myqth.dat", test::kDefaultQth);
  // One newline for each of the two "Press ENTER" pauses.
  const test::RunResult r = box.Run({}, kNow, "\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, HelpPages(false, false, false));
}

TEST(Startup, HelpPagesFollowTheSwitches) {
  Sandbox box;
  box.Write("myqth.dat", test::kDefaultQth);
  box.Write("zeq.ini", "10\n0.5\n0.5\n1\n1\n1\n1 1\n1 1\n0 0\n290 290\n1\n");
  // The input is empty here: the pages must still come out whole when the pauses meet end of
  // input.
  EXPECT_EQ(box.Run({}, kNow, "").out, HelpPages(true, true, true));
}

TEST(Startup, HelpPagesSayWhichOrbitModelLine12Chose) {
  Sandbox box;
  box.Write("myqth.dat", test::kDefaultQth);
  const struct {
    const char* line12;
    const char* shown;
  } cases[] = {{"sgp4\n", "\n Orbit model is SGP4/SDP4 (zeq.ini line 12)\n"},
               {"Kepler\n", "\n Orbit model is Keplerian (zeq.ini line 12)\n"},
               {"\n", ""}};
  for (const auto& c : cases) {
    box.Write("zeq.ini", std::string(test::kDefaultIni) + c.line12);
    EXPECT_EQ(box.Run({}, kNow, "\n\n").out, HelpPages(false, false, false) + c.shown) << c.line12;
  }
}

TEST(Startup, FirstRunDialogueComesBeforeTheHelpPages) {
  Sandbox box;
  box.Write("zeq.ini", test::kDefaultIni);
  // Six answers for the dialogue, since myqth.dat is absent, then two empty lines for the pauses
  // of the help pages.
  const test::RunResult r = box.Run({}, kNow, "40\n-90\n200\nCALL\n1\n0 0\n\n\n");
  EXPECT_EQ(r.status, 0);
  // The dialogue must start at offset 0. The help text begins with bell characters, so finding it
  // anywhere in the same output proves that it comes later.
  ASSERT_EQ(r.out.find(" ZEQ initialization....Qth information"), 0u);
  EXPECT_NE(r.out.find(HelpPages(false, false, false)), std::string::npos);
  EXPECT_TRUE(box.Exists("myqth.dat"));
}

// An unknown option is quoted whole, including a leading dash, and only after the note about
// mode.dat, so that file is looked for before the option is matched.
TEST(Startup, OptionsAndTheirErrors) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(3));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {{"x"}, 255, " " + box.DataDir() + "mode.dat not found......use default data\n Cant Match Option x\n"},
      {{"-r"}, 255, " " + box.DataDir() + "mode.dat not found......use default data\n Cant Match Option -r\n"},
  };
  for (const Case& c : cases) {
    const test::RunResult r = box.Run(c.args, kNow);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
  }
  // An empty mode.dat is enough to silence the "not found" note, which would otherwise come first
  // and break the check for offset 0 below.
  box.Write("mode.dat", "");
  const test::RunResult h = box.Run({"help"}, kNow);
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out.find(std::string(kClear) + " You MUST specify an argument on command line for ZEQ to do anything\n"),
            0u);
  EXPECT_NE(h.out.find(" If all else fails try the following :\n\n"), std::string::npos);
}

// Same files as in the first test, but option h fails where a run without an option succeeds. The
// exact output has no note about mode.dat, although that file is absent too, so the element files
// are tried before it.
TEST(Startup, SuggestionsNeedTheElementFiles) {
  Sandbox box;
  box.Write("zeq.ini", test::kDefaultIni);
  box.Write("myqth.dat", test::kDefaultQth);
  const test::RunResult r = box.Run({"h"}, kNow);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, " Cant open " + box.DataDir() + "nasa.dat or " + box.DataDir() + "kepler.dat: No such file or directory !!!\n");
}

// A first run without a data set: the message, and one line on how to get one.
TEST(Startup, MissingSettingsStopBeforeAnythingElse) {
  // Nothing is written, so myqth.dat is absent as well. The output names zeq.ini alone and no
  // dialogue starts, which shows that the settings are read first.
  Sandbox box;
  const test::RunResult r = box.Run({"a"}, kNow);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, " Cant open " + box.DataDir() + "zeq.ini: No such file or directory\n To start: set ZEQ_DATA to "
                   "a data directory, or copy the sample (cp -r " + InstalledSamplePath() + " DIR) and run zeq in DIR/work\n");
  // The expected text above is built with InstalledSamplePath() itself, so it says nothing about
  // the path's content; this check does.
  EXPECT_NE(InstalledSamplePath().find("/share/zeq/sample"), std::string::npos);
}

}  // namespace
}  // namespace zeq
