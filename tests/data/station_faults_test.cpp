// station.ini that is not a text of lines: a NUL that would cut a line short, a file
// that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/station.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

TEST(StationFaults, LineWithANulIsPassedOverWithItsNumber) {
  Sandbox box;
  box.Write("station.ini", std::string("radio none\noffset ISS 10") + '\0' + "00\nstep 20\n");
  State& z = box.Prepare(0);
  StationConfig c;
  LoadStation(z, c);
  EXPECT_EQ(box.Output(), " Line 2 of " + box.DataDir() + "station.ini not understood, passed over\n");
  EXPECT_TRUE(c.offsets.empty()) << "the part before the NUL is not taken";
  EXPECT_FALSE(c.radioOn);
  EXPECT_DOUBLE_EQ(c.step, 20);
}

TEST(StationFaults, DirectoryInItsPlaceStopsTheRun) {
  Sandbox box;
  std::filesystem::create_directory(box.DataDir() + "station.ini");
  State& z = box.Prepare(0);
  StationConfig c;
  EXPECT_EQ(test::FatalMessage([&] { LoadStation(z, c); }), " Cant read " + box.DataDir() + "station.ini: Is a directory\n");
}

}  // namespace
}  // namespace zeq
