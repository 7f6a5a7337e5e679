#include "data/model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

namespace zeq {
namespace {

// A State declared without braces (default-initialised) over memory full of other
// bytes starts as clean as a value-initialised one: no table is left to whatever the
// memory held before.
TEST(State, DeclaredWithoutBracesStartsClean) {
  std::unique_ptr<unsigned char[]> storage(new unsigned char[sizeof(State)]);
  // Through a volatile pointer, so that the compiler cannot drop the fill as a store
  // to memory whose object has not begun.
  void* (*volatile fill)(void*, int, size_t) = std::memset;
  fill(storage.get(), 0xA5, sizeof(State));
  State* z = new (storage.get()) State;

  EXPECT_EQ(z->SatelliteLast, -1);
  EXPECT_EQ(z->ActiveLast, -1);
  for (int i : {0, kMaxSatellites - 1}) {
    EXPECT_EQ(z->SatelliteTable[i].Name[0], '\0') << i;
    EXPECT_EQ(z->SatelliteTable[i].MeanMotion, 0.0) << i;
    EXPECT_EQ(z->Modes[i][kMaxModes - 1].PhaseEnd, 0) << i;
    EXPECT_FALSE(z->ModeBlockRead[i]) << i;
    EXPECT_EQ(z->LastActiveMode[i][0], '\0') << i;
    EXPECT_EQ(z->ActiveList[i], 0) << i;
    EXPECT_EQ(z->ActiveVisible[i], 0) << i;
    EXPECT_EQ(z->RealTimeTrack[i][kRealTimeTrackSize - 1], 0.0f) << i;
  }
  EXPECT_EQ(z->Qth[kMaxQth - 1].Name[0], '\0');
  EXPECT_EQ(z->Qth[kMaxQth - 1].Latitude, 0.0f);
  EXPECT_EQ(z->MinLookAngleAzimuth[kMaxMinLookAngles - 1], 0.0f);
  EXPECT_EQ(z->MinLookAngleElevation[kMaxMinLookAngles - 1], 0.0f);
  EXPECT_EQ(z->Footprint.Latitude[kMaxFootprint - 1], 0.0f);
  EXPECT_EQ(z->Report.AzelStream, nullptr);
  z->~State();
}

}  // namespace
}  // namespace zeq
