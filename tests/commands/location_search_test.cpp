// The search of qth.dat by name: every match offered, each yes added.
#include "commands/location_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

// The search hands every confirmed match to the adder; this one records them.
struct Added {
  // The name is copied into a string because the adder is handed only a pointer to it, and the
  // checks read it after the search has returned.
  std::string name;
  float latitude, longitude, altitude;
};
std::vector<Added> added;
int room = 100;  // additions the recording adder still accepts

bool Record(State&, float latitude, float longitude, float altitude, const char* name) {
  // The old value is tested before the decrement, so 0 refuses the very first addition and 100
  // lets a hundred through; a refused call records nothing.
  if (room-- <= 0) return false;
  added.push_back({name, latitude, longitude, altitude});
  return true;
}

class FindLocationsTest : public ::testing::Test {
 protected:
  // Both variables live outside the fixture, so without this reset a test would see the additions
  // of the one before it, or the room of 0 that the refusal test leaves.
  void SetUp() override {
    added.clear();
    room = 100;
    box.Write("qth.dat",
              "Other stations, one per line: latitude longitude altitude word name\n"
              "starthere\n"
              "51.5 -0.13 20 City London\n"
              "stophere\n"
              "41.71 -72.73 30 QX1AB Newington Club Station\n"
              "1 2 3 w a\n"     // 9 characters and the line end: never offered
              "1 2 3 w ab\n"    // 10 and the line end
              "48.85 2.35 35 CITY Paris\n");
  }
  // The record of additions is not cleared here: a test that searches twice finds the additions of
  // both searches in it.
  std::string Search(const char* text, const std::string& answers) {
    State& z = box.Prepare(0, answers);
    FindLocations(z, text, Record);
    return box.Output();
  }
  Sandbox box;
};

TEST_F(FindLocationsTest, OffersEveryMatchInLowerCaseAndAddsEachYes) {
  EXPECT_EQ(Search("CiTy", "y\nY\n"), " Matched city london  Matched city paris ");
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0].name, "city london");
  EXPECT_FLOAT_EQ(added[0].latitude, 51.5f);
  EXPECT_FLOAT_EQ(added[0].longitude, -0.13f);
  EXPECT_FLOAT_EQ(added[0].altitude, 20);
  EXPECT_EQ(added[1].name, "city paris");
}

TEST_F(FindLocationsTest, OtherAnswersSkipTheMatch) {
  EXPECT_EQ(Search("city", "no\n\n"), " Matched city london  Matched city paris ");
  EXPECT_TRUE(added.empty());
  Search("city", "");  // end of input: every match is skipped, none waits
  EXPECT_TRUE(added.empty());
  // The first character decides: "yes please" counts as a yes, although the answer is more than
  // the one letter.
  Search("city", "n\nyes please\n");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].name, "city paris");
}

TEST_F(FindLocationsTest, SearchesItemsFourAndFiveOfEveryLocationLine) {
  EXPECT_EQ(Search("qx1ab", "y\n"), " Matched qx1ab newington club station ");
  EXPECT_EQ(Search("club", "y\n"), " Matched qx1ab newington club station ");
  ASSERT_EQ(added.size(), 2u);
  EXPECT_FLOAT_EQ(added[0].latitude, 41.71f);
  EXPECT_EQ(Search("41.71", ""), "") << "the numbers are not searched";
  EXPECT_EQ(Search("line", ""), "") << "a heading is no location";
  // Both "w a" and "w ab" hold the searched text, but the first line has only 9 characters, so one
  // match is printed and one answer is enough.
  EXPECT_EQ(Search("w a", "y\n"), " Matched w ab ") << "short lines are never offered";
  EXPECT_EQ(added.back().name, "w ab");
}

TEST_F(FindLocationsTest, NameIsTheFirst35Characters) {
  box.Write("qth.dat", "1 2 3 word and a name much longer than thirty-five characters\n");
  Search("word", "y\n");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].name, "word and a name much longer than th");
}

TEST_F(FindLocationsTest, ARefusedAdditionEndsTheSearch) {
  room = 0;
  // A second y is at hand, yet Paris is not even offered: the false returned for London stops the
  // search instead of skipping one match.
  EXPECT_EQ(Search("city", "y\ny\n"), " Matched city london ");
  EXPECT_TRUE(added.empty());
}

TEST_F(FindLocationsTest, MissingFileIsFatal) {
  box.Remove("qth.dat");
  State& z = box.Prepare(0);
  EXPECT_EQ(test::FatalMessage([&] { FindLocations(z, "x", Record); }),
            " could not open file " + box.DataDir() + "qth.dat: No such file or directory\n");
}

}  // namespace
}  // namespace zeq
