// Every command that computes with element sets says once when they are more than 14
// days past their epoch at the instants it computes, and says nothing while they are
// fresh.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

using test::Sandbox;

// ISS's epoch is 25 November 2026 03:19 UTC, AO-10's 24 November 01:53.
const std::time_t kFresh = UtcInstant(2026, 11, 27, 12, 0, 0);
const std::time_t kOld = UtcInstant(2026, 12, 15, 12, 0, 0);

const std::string kNotice = " Elements over 14 days old: ";
const std::string kUpdate = " (zeq u FILE... updates them)";

struct OldCase {
  const char* name;
  std::vector<std::string> words;
  std::string input;
  std::time_t now;
  std::string notice;  // the one notice line expected, "" for none
};
void PrintTo(const OldCase& c, std::ostream* os) { *os << c.name; }

class OldElements : public ::testing::TestWithParam<OldCase> {};

TEST_P(OldElements, OneNoticeOrNone) {
  const OldCase& c = GetParam();
  test::TimeZone utc("UTC0");
  Sandbox box;
  box.WriteStandardFiles(test::Iss() + test::Ao10());
  box.WriteWork("select.dat", "ISS\nAO-10\n");
  box.Write("station.ini", "rotator none\nradio none\n");
  ScriptedKeyboard keys(1);
  const test::RunResult r = box.Run(c.words, c.now, c.input, &keys);
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> notices;
  for (const std::string& line : test::Lines(r.out)) {
    const size_t at = line.find(kNotice);
    if (at != std::string::npos) notices.push_back(line.substr(at));
  }
  if (c.notice.empty()) {
    EXPECT_TRUE(notices.empty()) << r.out;
  } else {
    EXPECT_EQ(notices, std::vector<std::string>{c.notice}) << r.out;
  }
}

const std::string kBoth = kNotice + "2 of 2 sets" + kUpdate + "; the oldest AO-10, 21.4 days";
const std::string kIssOld = kNotice + "ISS, 20.4 days" + kUpdate;
// Reports of one satellite: start date, days, step, file (the screen); P also the hour.
const std::string kReport = "\n1\n10\n\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, OldElements,
    ::testing::Values(
        OldCase{"AosTableFresh", {"a"}, "", kFresh, ""},
        OldCase{"AosTable", {"a"}, "", kOld, kBoth},
        OldCase{"AosTableAbsolute", {"A"}, "", kOld, kBoth},
        OldCase{"VisibleTableFresh", {"r"}, "", kFresh, ""},
        OldCase{"VisibleTable", {"r"}, "", kOld, kBoth},
        OldCase{"FullTable", {"R"}, "", kOld, kBoth},
        OldCase{"SelectedTable", {"s"}, "", kOld, kBoth},
        OldCase{"PredictionFresh", {"p", "ISS"}, kReport, kFresh, ""},
        OldCase{"Prediction", {"p", "ISS"}, kReport, kOld, kNotice + "ISS, 20.9 days" + kUpdate},
        // The age at the end of the span: fresh at its start, 14.9 days at its end.
        OldCase{"PredictionOldAtTheEnd", {"p", "ISS"}, "\n13\n10\n\n", kFresh, kNotice + "ISS, 14.9 days" + kUpdate},
        OldCase{"PredictionWithHour", {"P", "ISS"}, "\n1\n10\n6\n\n", kOld, kNotice + "ISS, 20.9 days" + kUpdate},
        OldCase{"EclipsesFresh", {"E", "ISS"}, "\n" + kReport, kFresh, ""},
        OldCase{"Eclipses", {"E", "ISS"}, "\n" + kReport, kOld, kNotice + "ISS, 20.9 days" + kUpdate},
        OldCase{"StationTrackFresh", {"t", "ISS"}, "", kFresh, ""},
        OldCase{"StationTrack", {"t", "ISS"}, "", kOld, kIssOld}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeq
