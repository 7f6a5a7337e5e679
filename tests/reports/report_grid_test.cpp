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

}  // namespace
}  // namespace zeq
