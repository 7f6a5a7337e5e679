// Whole commands on the shipped sample at fixed instants, compared character for
// character with stored output in tests/golden/. Every build (the default one, the
// sanitizer one, the clang one) must print exactly the same: a difference in the last
// bit of a propagation shows here as a second or a degree.
//
// After a deliberate change of the output, regenerate the files with
//   ZEQ_UPDATE_GOLDEN=1 ctest --preset default -R Golden
// and review the difference in git before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

// The sample data directory; the plot switch set when `plots` is on.
void WriteSample(Sandbox& box, bool plots) {
  for (const char* name : {"nasa.dat", "mode.dat", "myqth.dat", "qth.dat"})
    box.Write(name, test::ReadSourceFile(std::string("sample/zeq/") + name));
  std::string ini = test::ReadSourceFile("sample/zeq/zeq.ini");
  if (plots) {
    const size_t at = ini.find("0         PlotFlag");
    EXPECT_NE(at, std::string::npos) << "the sample settings have changed";
    if (at != std::string::npos) ini[at] = '1';
  }
  box.Write("zeq.ini", ini);
}

// The console output, then every file the command wrote, by name.
std::string Record(Sandbox& box, const test::RunResult& r) {
  std::string text = "=== status " + std::to_string(r.status) + ", console\n" + r.out;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(box.WorkDir()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) text += "=== " + name + "\n" + box.ReadWork(name);
  return text;
}

std::string Input(const std::vector<std::string>& answers) {
  std::string input;
  for (const std::string& a : answers) input += a + "\n";
  return input;
}

void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::string relative = "tests/golden/" + name;
  const char* update = std::getenv("ZEQ_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(std::string(ZEQ_SOURCE_DIR) + "/" + relative, std::ios::binary) << actual;
    return;
  }
  std::string expected;
  try {
    expected = test::ReadSourceFile(relative);
  } catch (const std::exception&) {
    FAIL() << relative << " is missing: run with ZEQ_UPDATE_GOLDEN=1 to write it";
  }
  if (expected == actual) return;
  // The first line that differs, then the whole text for the record.
  const std::vector<std::string> want = test::Lines(expected), got = test::Lines(actual);
  size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  ADD_FAILURE() << relative << " differs first at line " << i + 1 << ":\n  stored: "
                << (i < want.size() ? want[i] : "(end)") << "\n  now:    " << (i < got.size() ? got[i] : "(end)");
}

const std::time_t kNoon = UtcInstant(2026, 11, 25, 12, 0, 0);
const std::time_t kMidnight = UtcInstant(2026, 11, 25, 0, 0, 0);

struct Golden {
  const char* name;  // of the golden file, without .txt
  std::vector<std::string> args;
  std::time_t now;
  std::vector<std::string> answers;
  bool plots;
  int framePolls;  // live displays: polls before the key (0: not a live display)
};
void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

class GoldenOutput : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenOutput, MatchesTheStoredText) {
  const Golden& g = GetParam();
  test::TimeZone utc("UTC0");
  Sandbox box;
  WriteSample(box, g.plots);
  ScriptedKeyboard keys(g.framePolls);
  const test::RunResult r = box.Run(g.args, g.now, Input(g.answers), g.framePolls > 0 ? &keys : nullptr);
  ExpectGolden(std::string(g.name) + ".txt", Record(box, r));
}

INSTANTIATE_TEST_SUITE_P(
    Sample, GoldenOutput,
    ::testing::Values(
        Golden{"aos_relative", {"a"}, kNoon, {}, false, 0},
        Golden{"aos_absolute", {"A"}, kNoon, {}, false, 0},
        Golden{"live_frame", {"R"}, kNoon, {}, false, 1},
        // A day of ISS at one-minute steps, with the plot files of every pass.
        Golden{"prediction_day", {"p", "ISS"}, kMidnight, {"11 25 2026", "1", "1", "iss.txt"}, true, 0},
        // A day of AO-73's eclipses along the whole orbit, at one-minute steps.
        Golden{"eclipse_day", {"E", "AO-73"}, kMidnight, {"", "11 25 2026", "1", "1", "ecl.txt"}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeq
