/*
 * Checks GridLocatorToLatLon from both sides: a parameterized suite compares the position of
 * well-formed texts, and a loop over malformed ones expects a return of 1 with both outputs
 * untouched.
 */
#include "sky/locator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zeq {
namespace {

struct Locator {
  const char* text;
  double latitude, longitude;  // deg, from the field, square and subsquare sizes
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Locator.
void PrintTo(const Locator& c, std::ostream* os) { *os << c.text; }

class GoodLocator : public ::testing::TestWithParam<Locator> {};

TEST_P(GoodLocator, GivesTheCornerOfTheSquareOrTheCentreOfTheSubsquare) {
  const Locator& c = GetParam();
  float latitude = 0, longitude = 0;
  ASSERT_EQ(GridLocatorToLatLon(c.text, &latitude, &longitude), 0);
  EXPECT_NEAR(latitude, c.latitude, 1e-5);
  EXPECT_NEAR(longitude, c.longitude, 1e-5);
}

// FN31pr traced: F and 3 give longitude -180 + 5*20 + 3*2 = -74, N and 1 give latitude -90 + 13*10
// + 1 = 41. Then p adds 15/12 and r adds 17/24, plus half a subsquare each way.
INSTANTIATE_TEST_SUITE_P(
    Texts, GoodLocator,
    ::testing::Values(Locator{"FN31pr", 41 + 17 / 24.0 + 1 / 48.0, -74 + 15 / 12.0 + 1 / 24.0},
                      Locator{"fn31PR", 41.729167, -72.708333},
                      Locator{"FN31", 41, -74},
                      Locator{"AA00", -90, -180},
                      Locator{"RR99aa", 89.020833, 178.041667},
                      Locator{"RR99xx", 90 - 1 / 48.0, 180 - 1 / 24.0},
                      Locator{"FN31pr77", 41.729167, -72.708333},  // only six characters count
                      Locator{"JO22", 52, 4}),
    [](const auto& info) { return std::string(info.param.text); });

TEST(GridLocator, MalformedTextFailsAndLeavesThePositionAlone) {
  const char* const bad[] = {
      "",        "F",       "FN3",      // too short: position 4 is no digit
      "FN31p",   "FN31 ",   // five characters: position 6 is missing
      "SN31",    "FS31",    // past r
      "FN31py",  "FN31yp",  // past x
      "FNx1",    "FN3x",    "1N31",    " FN31", "FN31p-",
  };
  for (const char* text : bad) {
    // Set afresh for each text, so one bad write cannot spill into the next case.
    float latitude = 12.5f, longitude = -3.25f;
    EXPECT_EQ(GridLocatorToLatLon(text, &latitude, &longitude), 1) << '"' << text << '"';
    EXPECT_EQ(latitude, 12.5f) << text;
    EXPECT_EQ(longitude, -3.25f) << text;
  }
}

}  // namespace
}  // namespace zeq
