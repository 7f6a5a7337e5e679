/*
 * Exercises LoadLocationList on small qth.dat files, checking both the locations it puts into
 * State and the exact text it prints. A test writes the file into a Sandbox, takes a State from
 * Prepare, runs the loader, then reads the table back through Table or Names. Output is compared
 * as a whole string, so an extra or missing notice fails a test even when the table is right. The
 * missing-file test writes no qth.dat and captures the fatal message instead.
 */
#include "data/locations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

struct Loaded {
  std::string name;
  float latitude, longitude, altitude;
};

// Entries are read from slot 1 through QthLast inclusive, so slot 0 is left out and QthLast
// doubles as the number of locations. Index 0 of the result is therefore slot 1 of the table.
std::vector<Loaded> Table(const State& z) {
  std::vector<Loaded> out;
  for (int i = 1; i <= z.QthLast; ++i) {
    const QthLocation& q = z.Qth[i];
    out.push_back({q.Name, q.Latitude, q.Longitude, q.Altitude});
  }
  return out;
}

std::vector<std::string> Names(const State& z) {
  std::vector<std::string> out;
  for (const Loaded& l : Table(z)) out.push_back(l.name);
  return out;
}

TEST(LoadLocationList, LoadsTheMarkedBlockInDegreesAndMetres) {
  Sandbox box;
  box.Write("qth.dat",
            "Stations: latitude longitude altitude word name\n"
            "1 2 3 city Before\n"
            "starthere\n"
            "41.7 -72.7 30 city Alpha\n"
            "  -33.87   151.21  40 city   Bravo Charlie Delta\n"
            "12 22 32 call Charlie\n"
            "stophere\n"
            "13 23 33 city Skipped\n"
            "14 24 34 city After\n");
  State& z = box.Prepare(0);
  LoadLocationList(z);
  EXPECT_EQ(box.Output(), " Read in 3 locations\n");
  // This has to be an ASSERT: with fewer than three entries the indexing of t below would run past
  // the end of the vector.
  ASSERT_EQ(z.QthLast, 3);
  const std::vector<Loaded> t = Table(z);
  EXPECT_EQ(t[0].name, "Alpha");
  EXPECT_FLOAT_EQ(t[0].latitude, 41.7f);
  EXPECT_FLOAT_EQ(t[0].longitude, -72.7f);
  EXPECT_FLOAT_EQ(t[0].altitude, 30);
  // The blank counts towards the eight: "Bravo Charlie Delta" becomes "Bravo Ch".
  EXPECT_EQ(t[1].name, "Bravo Ch") << "names are cut to 8 characters";
  EXPECT_FLOAT_EQ(t[1].latitude, -33.87f);
  EXPECT_FLOAT_EQ(t[1].longitude, 151.21f);
  // This entry's fourth word is "call" where the others have "city"; it loads all the same.
  EXPECT_EQ(t[2].name, "Charlie");
}

struct Block {
  const char* name;
  const char* file;
  // Names in table order; the size also gives the count expected in the closing message.
  std::vector<std::string> loaded;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Block.
// Failures then show the case name.
void PrintTo(const Block& c, std::ostream* os) { *os << c.name; }

class MarkedBlock : public ::testing::TestWithParam<Block> {};

TEST_P(MarkedBlock, LoadsWhatTheMarkersEnclose) {
  const Block& c = GetParam();
  Sandbox box;
  box.Write("qth.dat", c.file);
  State& z = box.Prepare(0);
  LoadLocationList(z);
  EXPECT_EQ(Names(z), c.loaded);
  EXPECT_EQ(box.Output(), " Read in " + std::to_string(c.loaded.size()) + " locations\n");
}

// The case name becomes the test name suffix, so it must be unique and free of blanks and
// punctuation. SecondBlock also shows that a block without a stophere runs to the end of the file.
INSTANTIATE_TEST_SUITE_P(
    Files, MarkedBlock,
    ::testing::Values(
        Block{"LineAfterStartIsLoaded", "starthere\n1 2 3 w First\n2 3 4 w Second\nstophere\n", {"First", "Second"}},
        Block{"MarkersInAnyCaseAndWithText", "StartHere: my friends\n1 2 3 w A\nSTOPHERE now\n", {"A"}},
        Block{"StopRightAfterStart", "starthere\nstophere\n1 2 3 w A\n", {}},
        Block{"SecondBlock", "starthere\n1 2 3 w A\nstophere\n\nstarthere\n4 5 6 w B\n", {"A", "B"}},
        Block{"StartOnTheLastLine", "1 2 3 w A\nstarthere", {}},
        Block{"StopOnTheLastLine", "starthere\n1 2 3 w A\nstophere", {"A"}},
        Block{"NoBlock", "1 2 3 w A\n4 5 6 w B\n", {}},
        Block{"EmptyFile", "", {}},
        Block{"CrLfLineEnds", "starthere\r\n1 2 3 w A\r\nstophere\r\n", {"A"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A second block that opens on the line right after "stophere" is passed over, with a
// one-line notice naming that line; one with a line between loads without a notice.
TEST(LoadLocationList, SecondBlockRightAfterStopIsNoticed) {
  Sandbox box;
  box.Write("qth.dat", "starthere\n1 2 3 w A\nstophere\nStartHere\n4 5 6 w B\nstophere\n\nstarthere\n7 8 9 w C\n");
  State& z = box.Prepare(0);
  LoadLocationList(z);
  EXPECT_EQ(Names(z), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(box.Output(), " Line 4 of " + box.DataDir() +
                              "qth.dat: a starthere right after stophere is passed over, its block is not loaded\n"
                              " Read in 2 locations\n");
}

TEST(LoadLocationList, LinesThatAreNoLocationsArePassedOverByNumber) {
  Sandbox box;
  box.Write("qth.dat",
            "starthere\n"
            "1 2 3 w Good\n"
            "1 2 3 fourItems\n"
            "\n"
            "5 6\n"
            "north 2 3 w WordForLatitude\n"
            "95 0 0 w PastThePole\n"
            "1\t2 3 w Tabbed\n"
            "4 5 6 w AlsoGood\n"
            "stophere\n");
  State& z = box.Prepare(0);
  LoadLocationList(z);
  EXPECT_EQ(Names(z), (std::vector<std::string>{"Good", "AlsoGood"}));
  std::string expected;
  for (int line : {3, 5, 6, 7, 8})
    expected += " Line " + std::to_string(line) + " of " + box.DataDir() +
                "qth.dat is not a location (latitude longitude altitude word name): passed over\n";
  EXPECT_EQ(box.Output(), expected + " Read in 2 locations\n");
}

// Slot i holds S(i-1), so the last slot, 89, holds S88, and the remaining eleven lines share one
// notice. The literals 90, 89 and S88 depend on kMaxQth and must change with it.
TEST(LoadLocationList, StopsAtTheTableCapacityWithOneNotice) {
  std::string file = "starthere\n";
  for (int i = 0; i < 100; ++i) file += "1 " + std::to_string(i) + " 0 w S" + std::to_string(i) + "\n";
  Sandbox box;
  box.Write("qth.dat", file + "stophere\n");
  State& z = box.Prepare(0);
  LoadLocationList(z);
  EXPECT_EQ(z.QthLast, kMaxQth - 1);
  EXPECT_STREQ(z.Qth[kMaxQth - 1].Name, "S88");
  EXPECT_EQ(box.Output(), " Location table full: 90 locations\n Read in 89 locations\n");
}

// Ties the test to the shipped sample: changing the locations in its block means changing the
// names and count here.
TEST(LoadLocationList, SampleListLoadsItsBlockWithoutNotices) {
  Sandbox box;
  box.Write("qth.dat", test::ReadSourceFile("sample/zeq/qth.dat"));
  State& z = box.Prepare(0);
  LoadLocationList(z);
  EXPECT_EQ(Names(z), (std::vector<std::string>{"London", "Paris", "New York", "Sydney"}));
  EXPECT_EQ(box.Output(), " Read in 4 locations\n");
}

TEST(LoadLocationList, MissingFileIsFatal) {
  Sandbox box;
  State& z = box.Prepare(0);
  EXPECT_EQ(test::FatalMessage([&] { LoadLocationList(z); }), " could not open file " + box.DataDir() + "qth.dat: No such file or directory\n");
}

}  // namespace
}  // namespace zeq
