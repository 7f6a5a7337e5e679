#include "reports/report_grid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace zeq {
namespace {

// The plot label formatted into a buffer reads as printf's "%02.0f%02.0f" of the
// rounded grid time, for every minute of a day and for fractional grid minutes.
TEST(FormatGridHhmm, SameAsThePrintedLabel) {
  auto z = std::make_unique<State>();
  for (int hour = 0; hour < 24; ++hour) {
    for (float minute : {0.0f, 0.25f, 0.5f, 1.0f, 7.0f, 29.5f, 30.5f, 59.0f, 59.49f, 59.5f, 59.99f}) {
      z->Time.ClockHour = static_cast<float>(hour);
      z->Time.ClockMinute = minute;
      char buffer[32];
      FormatGridHhmm(*z, buffer, sizeof buffer);
      char* text = nullptr;
      size_t size = 0;
      FILE* out = open_memstream(&text, &size);
      PrintGridHhmm(*z, out);
      std::fclose(out);
      const TimeOfDay t = GridTimeInMinutes(*z);
      char expected[32];
      std::snprintf(expected, sizeof expected, "%02.0f%02.0f", t.hour, t.minute);
      EXPECT_STREQ(buffer, expected) << hour << " " << minute;
      EXPECT_EQ(std::string(text, size), expected);
      std::free(text);
    }
  }
}

// The grid of one day at a 10-minute step, whole and cut short by the step limit that
// bounds the work of a fuzzed report.
TEST(ReportGrid, WalksEveryPointUnlessTheStepLimitEndsIt) {
  for (const long limit : {0L, 5L, 144L, 1000L}) {
    SCOPED_TRACE(limit);
    auto state = std::make_unique<State>();
    State& z = *state;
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
