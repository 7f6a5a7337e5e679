#include "reports/report_grid.h"

#include <gtest/gtest.h>

namespace zeq {
namespace {

// The grid of one day at a 10-minute step, whole and cut short by the step limit that
// bounds the work of a fuzzed report.
TEST(ReportGrid, WalksEveryPointUnlessTheStepLimitEndsIt) {
  for (const long limit : {0L, 5L, 144L, 1000L}) {
    SCOPED_TRACE(limit);
    State z;
    z.Report.StepMinutes = 10;
    z.Report.StartDayNumber = 100;
    z.ReportStepLimit = limit;
    long visits = 0;
    float lastHour = -1, lastMinute = -1;
    WalkGrid(z, 0.0f, 100.0f, [&] {
      ++visits;
      lastHour = z.Time.ClockHour;
      lastMinute = z.Time.ClockMinute;
    });
    const long expected = limit == 0 || limit > 144 ? 144 : limit;
    EXPECT_EQ(visits, expected);
    EXPECT_EQ(z.Report.StepCount, expected);
    EXPECT_EQ(lastHour * 60 + lastMinute, (expected - 1) * 10.0f);
  }
}

}  // namespace
}  // namespace zeq
