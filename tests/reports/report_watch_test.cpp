// The guards of a long stepped report: the size question, the progress line and the
// stop at the first failed write. None of them changes what goes into the report.
#include <gtest/gtest.h>

#include <string>

#include "data/console.h"
#include "reports/report_watch.h"
#include "shell/startup.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

const std::time_t kNow = 1795608000;  // 2026-11-25 12:00:00 UTC

int RunWords(State& z, std::vector<std::string> args) {
  std::vector<std::string> words{"zeq"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return RunProgram(z, static_cast<int>(argv.size()), argv.data());
}

TEST(ConfirmReportSize, AsksAboveEitherLimitOnly) {
  struct Case {
    double rows, bytesPerRow;
    const char* answer;
    bool asked;
    const char* fatal;  // "" when it goes on
  } cases[] = {
      {1e6, 100, "", false, ""},            // exactly at both limits
      {1e6 + 1, 10, "y\n", true, ""},       // rows
      {2e5, 600, "Y\n", true, ""},          // bytes
      {2e6, 64, "n\n", true, " Report not written\n"},
      {2e6, 64, "maybe\n", true, " Report not written\n"},
      {2e6, 64, "", true, " No answer: end of input\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    State& z = box.Prepare(kNow, c.answer);
    EXPECT_EQ(test::FatalMessage([&] { ConfirmReportSize(z, c.rows, c.bytesPerRow); }),
              c.fatal[0] ? c.fatal : "(no error)")
        << c.rows;
    EXPECT_EQ(box.Output().find(" Go on (y/n) ? ") != std::string::npos, c.asked) << c.rows;
  }
}

// The rows are estimated from grid points spread over the whole walk: a report that
// prints at every point before 06:00 has a quarter of the points as rows, and one that
// starts at 20:00 on its first day has 4 hours there.
TEST(ConfirmGridReportSize, EstimateFollowsTheGrid) {
  struct Case {
    float startHour;
    double days, expected;
  } cases[] = {{0, 366, 366 * 6 * 3600.0}, {20, 366, 365 * 6 * 3600.0}, {0, 60, 60 * 6 * 3600.0}};
  for (const Case& c : cases) {
    Sandbox box;
    State& z = box.Prepare(kNow, "y\n");
    z.Report.StepMinutes = 1.0f / 60;  // 1 s
    z.Report.StartDayNumber = 740000;
    long seen = 0;
    ConfirmGridReportSize(z, ConfirmReportSize, c.startHour, static_cast<float>(740000 + c.days - 1), 64, 1, [&] {
      ++seen;
      EXPECT_GE(z.Time.CurrentDayNumber, 740000);
      EXPECT_LE(z.Time.CurrentDayNumber, 740000 + c.days - 1);
      if (z.Time.CurrentDayNumber == 740000) {
        EXPECT_GE(z.Time.ClockHour, c.startHour);
      }
      return z.Time.ClockHour < 6 ? 1 : 0;
    });
    EXPECT_EQ(seen, kSizeSamples);
    const std::string out = box.Output();
    const size_t at = out.find(" The report will have about ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_NEAR(std::stod(out.substr(at + 28)), c.expected, 0.02 * c.expected) << c.startHour << " " << c.days;
  }
}

// A span on which even a row at every point stays small asks nothing and samples nothing.
TEST(ConfirmGridReportSize, SmallSpansAreNotSampled) {
  Sandbox box;
  State& z = box.Prepare(kNow, "");
  z.Report.StepMinutes = 1;
  z.Report.StartDayNumber = 740000;
  ConfirmGridReportSize(z, ConfirmReportSize, 0, 740000 + 365, 64, 1, [] {
    ADD_FAILURE() << "sampled";
    return 1;
  });
  EXPECT_EQ(box.Output(), "");
}

// With progress shown from the first moment, the console tells the days done and the
// report file is the same as without it.
TEST(GridWatch, ProgressOnTheConsoleLeavesTheFileAlone) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(10));
  const std::string answers = "\n3\n-10\nout.txt\n";
  ASSERT_EQ(box.Run({"p", "ISS"}, kNow, answers).status, 0);
  const std::string quiet = box.ReadWork("out.txt");
  EXPECT_EQ(box.Output().find("days done"), std::string::npos);

  State& z = box.Prepare(kNow, answers);
  z.ProgressAfterSeconds = -1;
  ASSERT_EQ(RunWords(z, {"p", "ISS"}), 0);
  const std::string out = box.Output();
  EXPECT_NE(out.find(" 0 of 3 days done\n"), std::string::npos) << out;
  EXPECT_EQ(box.ReadWork("out.txt"), quiet);
}

// On a full disk the first failed write stops the report: a 366-day prediction ends
// within its first days, not after the whole span was computed.
TEST(GridWatch, FirstFailedWriteStopsTheWork) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(10));
  box.WriteWork("out.txt", "earlier\n");
  State& z = box.Prepare(kNow, "\n366\n1\nout.txt\n");
  int status = 0;
  {
    test::FileSizeLimit none(0);
    status = RunWords(z, {"p", "ISS"});
  }
  EXPECT_EQ(status, 255);
  EXPECT_NE(box.Output().find(" Cant write out.txt: File too large\n"), std::string::npos);
  EXPECT_LT(z.Time.CurrentDayNumber - z.Report.StartDayNumber, 3);
  EXPECT_EQ(box.ReadWork("out.txt"), "earlier\n");
}

}  // namespace
}  // namespace zeq
