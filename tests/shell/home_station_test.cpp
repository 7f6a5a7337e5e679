/*
 * Checks how the home station is loaded from myqth.dat, and how a first run without that file asks
 * for the values, writes them and reads them back. Most tests put a file or scripted answers into
 * a fresh sandbox, call Load and then look at the State, the file or the console text. The file
 * holds a name, latitude, longitude and altitude on four lines, then pairs of azimuth and minimum
 * angle. Input that cannot be used ends in a FatalError, whose message many tests compare in full.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iterator>

#include "shell/home_station.h"
#include "orbit/constants.h"
#include "platform/fatal.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

// Degrees to radians: the angle table is held in radians, while latitude and longitude stay in
// degrees as written.
constexpr double kDeg = M_PI / 180;

// `input` holds the answers typed at the console. Files stay in the box between calls, so a test
// can load, rewrite myqth.dat and load again, or read back what a dialogue wrote.
State& Load(Sandbox& box, const std::string& input = "") {
  State& z = box.Prepare(0, input);
  InitConstants(z);
  LoadHomeStation(z);
  return z;
}

TEST(HomeStation, ReadsPositionNameAndMask) {
  Sandbox box;
  // The carriage return after the name is dropped but its newline is kept, and the text after
  // -72.7 is ignored. The dialogue is stricter about such trailing text.
  box.Write("myqth.dat", "W1AW station\r\n41.7\n-72.7 deg\n30\n-10 3\n90 -1\n180 10\n");
  State& z = Load(box);
  EXPECT_STREQ(z.HomeQth().Name, "W1AW station\n");
  EXPECT_FLOAT_EQ(z.HomeQth().Latitude, 41.7f);
  EXPECT_FLOAT_EQ(z.HomeQth().Longitude, -72.7f);
  EXPECT_FLOAT_EQ(z.HomeQth().Altitude, 30.0f);
  EXPECT_EQ(z.QthLast, 0);
  // -10 is stored as 350; the negative minimum ends the table; the line after it is ignored.
  ASSERT_EQ(z.MinLookAngleLast, 1);
  EXPECT_NEAR(z.MinLookAngleAzimuth[0], 350 * kDeg, 1e-6);
  EXPECT_NEAR(z.MinLookAngleElevation[0], 3 * kDeg, 1e-6);
  EXPECT_NEAR(z.MinLookAngleAzimuth[1], 90 * kDeg, 1e-6);
  EXPECT_NEAR(z.MinLookAngleElevation[1], -1 * kDeg, 1e-6);
}

TEST(HomeStation, TableSizes) {
  Sandbox box;
  box.Write("myqth.dat", "X\n1\n2\n3\n");
  // MinLookAngleLast is the index of the last entry, not a count: -1 is an empty table and 0 is
  // one entry.
  EXPECT_EQ(Load(box).MinLookAngleLast, -1);
  box.Write("myqth.dat", "X\n1\n2\n3\n0 5\n");
  EXPECT_EQ(Load(box).MinLookAngleLast, 0);

  std::string full = "X\n1\n2\n3\n";
  // Every minimum here is positive, as a negative one would end the table early. Entries 0 to 359
  // just fill it, and one more line is fatal.
  for (int i = 0; i < 360; ++i) full += std::to_string(i) + " 1\n";
  box.Write("myqth.dat", full);
  EXPECT_EQ(Load(box).MinLookAngleLast, 359);
  box.Write("myqth.dat", full + "360 1\n");
  EXPECT_EQ(test::FatalMessage([&] { Load(box); }), std::string(" Too many angles in Qth file !!!!\n"));
}

TEST(HomeStation, UnreadableLinesStop) {
  Sandbox box;
  box.Write("myqth.dat", "X\nnorth\n2\n3\n");
  EXPECT_THROW(Load(box), FatalError);
  box.Write("myqth.dat", "X\n1\n2\n3\n0 5\nten 5\n");
  EXPECT_THROW(Load(box), FatalError);
  // Blank lines among the entries are passed over.
  box.Write("myqth.dat", "X\n1\n2\n3\n0 5\n\n90 6\n");
  // Two entries remain, 0 5 and 90 6, so the last index is 1.
  EXPECT_EQ(Load(box).MinLookAngleLast, 1);
}

TEST(HomeStation, EveryNumberIsFiniteAndInItsRange) {
  struct Case {
    // Counted from 1, as in the messages; this line of the good file is replaced by `text`.
    int line;
    const char* text;
    const char* message;  // %s: the path
  };
  const char* const kEntry =
      " Line 5 of %s must be an azimuth from -360 to 360 and a minimum angle from -90 to 90 (degrees)\n";
  // Two kinds of refusal: "Cant read" for text that gives no finite decimal number, and "must be"
  // for a number outside its range. So 1e39 is unreadable, being beyond the largest float, while
  // 100 is read and then refused as a latitude.
  const Case cases[] = {
      {2, "1e400", " Cant read the latitude on line 2 of %s\n"},
      {2, "nan", " Cant read the latitude on line 2 of %s\n"},
      {3, "1e39", " Cant read the longitude on line 3 of %s\n"},  // infinite as a float
      {2, "100", " Line 2 of %s must be a latitude from -90 to 90 (degrees)\n"},
      {2, "-90.5", " Line 2 of %s must be a latitude from -90 to 90 (degrees)\n"},
      {3, "-181", " Line 3 of %s must be a longitude from -180 to 360 (degrees)\n"},
      {3, "361", " Line 3 of %s must be a longitude from -180 to 360 (degrees)\n"},
      {4, "-1001", " Line 4 of %s must be an altitude from -1000 to 100000 (metres)\n"},
      {4, "100001", " Line 4 of %s must be an altitude from -1000 to 100000 (metres)\n"},
      {5, "0x1A 5", " Cant read azimuth and minimum angle on line 5 of %s\n"},
      {5, "nan 5", " Cant read azimuth and minimum angle on line 5 of %s\n"},
      {5, "0 inf", " Cant read azimuth and minimum angle on line 5 of %s\n"},
      {5, "361 5", kEntry},
      {5, "0 -91", kEntry},
  };
  const char* good[] = {"X", "40", "-90", "200", "0 5"};
  for (const Case& c : cases) {
    Sandbox box;
    std::string file;
    // For the case {3, "361"} the file becomes X, 40, 361, 200 and 0 5, so the line under test is
    // the only one that can be refused.
    for (int line = 1; line <= 5; ++line) file += std::string(line == c.line ? c.text : good[line - 1]) + "\n";
    box.Write("myqth.dat", file);
    char expected[256];
    std::snprintf(expected, sizeof expected, c.message, (box.DataDir() + "myqth.dat").c_str());
    EXPECT_EQ(test::FatalMessage([&] { Load(box); }), expected) << c.text;
  }
  // The ends of the ranges are accepted.
  Sandbox box;
  // The minimum of -90 is negative and so ends the table, but its own entry is kept: the last
  // index is 0.
  box.Write("myqth.dat", "X\n-90\n360\n100000\n-360 -90\n");
  State& z = Load(box);
  EXPECT_EQ(z.HomeQth().Latitude, -90.0f);
  EXPECT_EQ(z.HomeQth().Longitude, 360.0f);
  EXPECT_EQ(z.HomeQth().Altitude, 100000.0f);
  ASSERT_EQ(z.MinLookAngleLast, 0);
  EXPECT_NEAR(z.MinLookAngleElevation[0], -90 * kDeg, 1e-6);
}

TEST(HomeStation, FirstRunDialogueWritesFileAndKeepsWhatItReads) {
  Sandbox box;
  // The dialogue asks for the name fourth, though it becomes the first line of the file.
  const std::string answers =
      "52.5\n"        // latitude
      "\n"            // longitude: empty gives 0
      "12\n"          // altitude
      "MYCALL\n"      // identifier
      "0\nabc\n3\n"   // out of range, not a number, then 3
      "-10 2.345\n"
      "90 -1\n"
      "180 10\n";
  State& z = Load(box, answers);
  // All three entries are written, including the one after the negative minimum that reading then
  // ignores.
  EXPECT_EQ(box.Read("myqth.dat"),
            "MYCALL\n"
            "   52.500000\n"
            "    0.000000\n"
            "   12.000000\n"
            "    -10.00       2.35\n"
            "     90.00      -1.00\n"
            "    180.00      10.00\n");
  EXPECT_STREQ(z.HomeQth().Name, "MYCALL\n");
  EXPECT_FLOAT_EQ(z.HomeQth().Latitude, 52.5f);
  ASSERT_EQ(z.MinLookAngleLast, 1);  // reading stops after the negative minimum
  EXPECT_NEAR(z.MinLookAngleAzimuth[0], 350 * kDeg, 1e-6);
  // The typed 2.345 was written with two decimals as 2.35, and 2.35 is what the table holds: the
  // values in use come from the file, not from the answers.
  EXPECT_NEAR(z.MinLookAngleElevation[0], 2.35 * kDeg, 1e-6);

  const std::string out = box.Output();
  EXPECT_NE(out.find(" ZEQ initialization....Qth information\n\n Your Latitude (Degrees): "), std::string::npos);
  EXPECT_NE(out.find(" Improper Response!!!! 0\n Should be between 1 and 360\n Try Again : "), std::string::npos);
  EXPECT_NE(out.find(" Improper Response!!!! abc\n"), std::string::npos);
  EXPECT_NE(out.find(" input values seperated by a space \n azimuth #   1 , minimum angle "), std::string::npos);
}

// Counts matches that do not overlap, going on behind each one. `part` must not be empty, or the
// search would never move forward.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Every answer the dialogue takes is one it reads back from the file: a refused answer
// names what is wanted, and the question comes again.
TEST(HomeStation, DialogueRefusesWhatTheFileCouldNotHold) {
  Sandbox box;
  // Values in range are refused too when the text is not wholly a number, such as 52,1 or 40.0l5.
  // In entry 1, a lone 10 lacks its angle and 90 -1 junk has text left over.
  const std::string answers =
      "1e400\n100\n105 W\n52,1\n40.0l5\n-33.5\n"       // latitude: five refusals
      "-181\n0x10\n151.25\n"                          // longitude: two
      "inf\n100001\n-1000\n"                          // altitude: two
      "CALL\n"
      "5 6\n3x\n2\n"                                  // count: two
      "0x1A 5\nnan 5\n10\n361 5\n90 -1 junk\n10 5\n"  // entry 1: five
      "200 -90.001\n200 90\n";                        // entry 2: one
  State& z = Load(box, answers);
  EXPECT_EQ(box.Read("myqth.dat"),
            "CALL\n"
            "  -33.500000\n"
            "  151.250000\n"
            "-1000.000000\n"
            "     10.00       5.00\n"
            "    200.00      90.00\n");
  EXPECT_EQ(z.MinLookAngleLast, 1);
  const std::string out = box.Output();
  // The refusal and the repeated question are searched for as one string, so each count also shows
  // that the question follows directly. The first asking has no refusal before it and is not
  // counted.
  EXPECT_EQ(Count(out, " Latitude: a number from -90 to 90, north positive\n Your Latitude (Degrees): "), 5);
  EXPECT_EQ(Count(out, " Longitude: a number from -180 to 360, east positive\n Your Longitude (Degrees): "), 2);
  EXPECT_EQ(Count(out, " Altitude: a number from -1000 to 100000 metres\n Your Altitude (Meters): "), 2);
  EXPECT_NE(out.find(" Improper Response!!!! 5 6\n Should be between 1 and 360\n Try Again : "), std::string::npos);
  EXPECT_NE(out.find(" Improper Response!!!! 3x\n"), std::string::npos);
  const std::string entry = " Entry: an azimuth from -360 to 360 and a minimum angle from -90 to 90, in degrees\n";
  EXPECT_EQ(Count(out, entry + " azimuth #   1 , minimum angle "), 5);
  EXPECT_EQ(Count(out, entry + " azimuth #   2 , minimum angle "), 1);
  // The file written is read back by every later run.
  EXPECT_FLOAT_EQ(Load(box).HomeQth().Longitude, 151.25f);
}

TEST(HomeStation, DialogueCutShortWritesNothing) {
  Sandbox box;
  // A count of 2 is given but only one entry follows. The input ends inside the table, and still
  // no file exists: nothing is put in place until all answers are in.
  EXPECT_THROW(Load(box, "52\n5\n10\nCALL\n2\n0 5\n"), FatalError);
  EXPECT_FALSE(box.Exists("myqth.dat"));
  EXPECT_THROW(Load(box, "52\n5\n"), FatalError);
  EXPECT_FALSE(box.Exists("myqth.dat"));
}

TEST(HomeStation, FailedWriteLeavesNoFile) {
  Sandbox box;
  // The whole program runs here, not just LoadHomeStation, so the settings file must be there as
  // well.
  box.Write("zeq.ini", test::kDefaultIni);
  const test::RunResult r = box.RunWithNoRoom({}, 0, "40\n-90\n200\nCALL\n1\n0 0\n\n\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.out.find(" Cant write " + box.DataDir() + "myqth.dat: File too large\n"), std::string::npos) << r.out;
  // Counting the directory's entries would also reveal a partly written file under some other
  // name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.DataDir()), {}), 1) << "only zeq.ini";
}

// Only a missing file starts the dialogue: the file it writes would replace one that is
// there but cannot be opened (here a link that loops).
TEST(HomeStation, UnopenableFileIsNoFirstRun) {
  Sandbox box;
  const std::string path = box.DataDir() + "myqth.dat";
  // A link to itself exists but cannot be opened, which sets it apart from a missing file.
  ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0);
  // The answers would suffice for a whole dialogue, so if one were started it could run to its end
  // and replace the link. The next check shows the link is still there.
  EXPECT_EQ(test::FatalMessage([&] { Load(box, "1\n2\n3\nX\n1\n0 0\n"); }), " Cant open " + path + ": Too many levels of symbolic links\n");
  EXPECT_TRUE(std::filesystem::is_symlink(path));
}

TEST(HomeStation, UncreatableFileIsAnError) {
  Sandbox box;
  State& z = box.Prepare(0, "1\n2\n3\nX\n1\n0 0\n");
  // Load is not used because the directory has to be changed between Prepare and LoadHomeStation.
  // In a directory that does not exist the file counts as missing, so the dialogue runs and the
  // failure comes only when the file is created.
  z.Dirs.DataDir = box.Root() + "/no-such-dir/";
  InitConstants(z);
  EXPECT_EQ(test::FatalMessage([&] { LoadHomeStation(z); }), std::string(" Cant create " + box.Root() + "/no-such-dir/myqth.dat: No such file or directory\n"));
}

}  // namespace
}  // namespace zeq
