/*
 * Checks how the home station and its table of minimum look angles get from myqth.dat, or from a
 * first-run dialogue when that file does not exist, into the State. Load passes scripted answers
 * to the dialogue; the answers are written to the file, and the tests compare both that file and
 * the loaded values. Position stays in degrees while the angle table is held in radians. A
 * negative minimum angle ends the table, and MinLookAngleLast is an index, so -1 means no entries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

#include "data/loaders.h"
#include "orbit/constants.h"
#include "platform/fatal.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

constexpr double kDeg = M_PI / 180;

State& Load(Sandbox& box, const std::string& input = "") {
  State& z = box.Prepare(0, input);
  InitConstants(z);
  LoadHomeStation(z);
  return z;
}

TEST(HomeStation, ReadsPositionNameAndMask) {
  Sandbox box;
  box.Write("myqth.dat", "W1AW station\r\n41.7\n-72.7 deg\n30\n-10 3\n90 -1\n180 10\n");
  State& z = Load(box);
  // The name keeps its line end, and the CR LF of the file has become a single newline.
  EXPECT_STREQ(z.HomeQth().Name, "W1AW station\n");
  EXPECT_FLOAT_EQ(z.HomeQth().Latitude, 41.7f);
  // The word after the number is ignored.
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
  EXPECT_EQ(Load(box).MinLookAngleLast, -1);
  box.Write("myqth.dat", "X\n1\n2\n3\n0 5\n");
  EXPECT_EQ(Load(box).MinLookAngleLast, 0);

  std::string full = "X\n1\n2\n3\n";
  // Azimuths 0 to 359 fill the table exactly, so the last index is 359. The extra entry below is
  // the 361st and stops the run.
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
  // A first entry that reads well does not make the bad one after it the end of the table.
  box.Write("myqth.dat", "X\n1\n2\n3\n0 5\nten 5\n");
  EXPECT_THROW(Load(box), FatalError);
  // Blank lines among the entries are passed over.
  box.Write("myqth.dat", "X\n1\n2\n3\n0 5\n\n90 6\n");
  EXPECT_EQ(Load(box).MinLookAngleLast, 1);
}

TEST(HomeStation, FirstRunDialogueWritesFileAndKeepsWhatItReads) {
  Sandbox box;
  const std::string answers =
      "52.5\n"        // latitude
      "\n"            // longitude: empty gives 0
      "12\n"          // altitude
      "MYCALL\n"      // identifier
      "0\nabc 3\n"    // out of range, not a number, then 3
      "-10 2.345\n"   // the rest of each entry line is ignored
      "90 -1 junk\n"
      "180 10\n";
  State& z = Load(box, answers);
  // All three entries are written, although the table loaded below stops after the second. Angles
  // are rounded to two decimals, so 2.345 becomes 2.35.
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
  // Expects the rounded 2.35, not the typed 2.345. The two differ by about 9e-5 radians, far more
  // than the tolerance, so the station has to hold what the file says.
  EXPECT_NEAR(z.MinLookAngleElevation[0], 2.35 * kDeg, 1e-6);

  const std::string out = box.Output();
  EXPECT_NE(out.find(" ZEQ initialization....Qth information\n\n Your Latitude (Degrees): "), std::string::npos);
  EXPECT_NE(out.find(" Improper Response!!!! 0\n Should be between 1 and 360\n Try Again : "), std::string::npos);
  EXPECT_NE(out.find(" Improper Response!!!! abc\n"), std::string::npos);
  EXPECT_NE(out.find(" input values seperated by a space \n azimuth #   1 , minimum angle "), std::string::npos);
}

TEST(HomeStation, DialogueCutShortWritesNothing) {
  Sandbox box;
  // Two angles are announced but one is given. A partial file must not stay behind, because the
  // next run would read it instead of asking again; the second load here relies on that.
  EXPECT_THROW(Load(box, "52\n5\n10\nCALL\n2\n0 5\n"), FatalError);
  EXPECT_FALSE(box.Exists("myqth.dat"));
  EXPECT_THROW(Load(box, "52\n5\n"), FatalError);
  EXPECT_FALSE(box.Exists("myqth.dat"));
}

TEST(HomeStation, UncreatableFileIsAnError) {
  Sandbox box;
  State& z = box.Prepare(0, "1\n2\n3\nX\n1\n0 0\n");
  // Has to come after Prepare and before the load, which is why this test does not use Load. The
  // answers are complete, so creating the file is the one step left to fail.
  z.Dirs.DataDir = box.Root() + "/no-such-dir/";
  InitConstants(z);
  EXPECT_EQ(test::FatalMessage([&] { LoadHomeStation(z); }), std::string(" Cant create " + box.Root() + "/no-such-dir/myqth.dat\n"));
}

}  // namespace
}  // namespace zeq
