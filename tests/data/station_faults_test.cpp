// station.ini that cannot be read at all (a line with a NUL is one of the unreadable
// lines of the loader's tests).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/station.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

TEST(StationFaults, DirectoryInItsPlaceStopsTheRun) {
  Sandbox box;
  std::filesystem::create_directory(box.DataDir() + "station.ini");
  State& z = box.Prepare(0);
  StationConfig c;
  EXPECT_EQ(test::FatalMessage([&] { LoadStation(z, c); }), " Cant read " + box.DataDir() + "station.ini: Is a directory\n");
}

}  // namespace
}  // namespace zeq
