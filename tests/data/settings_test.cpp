/*
 * Checks how ReadSettings turns the lines of zeq.ini into the fields of State::Set, and how it
 * stops on a line it refuses. The tests pass their text to ReadIni, which puts it in a sandbox's
 * data directory and reads it back; the missing-file test takes the same steps by hand. Accepted
 * files are compared in working units, refused ones by the exact text of the fatal message. Values
 * are placed by line number, so a test's text must keep the order of the lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "data/loaders.h"
#include "orbit/constants.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

// The State belongs to the sandbox, so the reference must not outlive `box`. A FatalError from
// ReadSettings passes through to the caller, which is how the tests of refused lines get their
// message.
State& ReadIni(Sandbox& box, const std::string& ini) {
  box.Write("zeq.ini", ini);
  State& z = box.Prepare(0);
  InitConstants(z);
  ReadSettings(z);
  return z;
}

TEST(Settings, ConvertsToWorkingUnits) {
  Sandbox box;
  State& z = ReadIni(box,
                     "10 minutes\n0.5\n0.25\n1\n1\n0\n145.9 2401.0\n2 3\n4.5 -1\n290 300\n100\n");
  EXPECT_FLOAT_EQ(z.Set.FindStep, 10.0f / 1440);
  // Degrees become radians: 0.5 * pi / 180 = 0.0087266.
  EXPECT_NEAR(z.Set.FindAngleError, 0.0087266, 1e-7);
  EXPECT_FLOAT_EQ(z.Set.FindStepMinimum, 0.25f / 1440);
  EXPECT_EQ(z.Set.PlotFlag, 1);
  EXPECT_EQ(z.Set.SignedAzimuth, 1);
  EXPECT_EQ(z.Set.GroundTrace, 0);
  EXPECT_FLOAT_EQ(z.Set.FrequencyPair[1], 2401.0f);
  EXPECT_FLOAT_EQ(z.Set.BandwidthPair[0], 2.0f);
  EXPECT_FLOAT_EQ(z.Set.GainPair[1], -1.0f);
  EXPECT_FLOAT_EQ(z.Set.NoiseTemperaturePair[1], 300.0f);
  EXPECT_FLOAT_EQ(z.Set.SignalReductionDb, 20.0f);
}

TEST(Settings, CrLfLineEndsRead) {
  Sandbox box;
  State& z = ReadIni(box, "5\r\n1\r\n1\r\n0\r\n0\r\n1\r\n1 2\r\n1 1\r\n0 0\r\n290 290\r\n1\r\n");
  EXPECT_FLOAT_EQ(z.Set.FindStep, 5.0f / 1440);
  EXPECT_EQ(z.Set.GroundTrace, 1);
  EXPECT_FLOAT_EQ(z.Set.SignalReductionDb, 0.0f);
}

const std::string kGoodLines[] = {"10\n", "0.5\n", "0.5\n", "0\n", "0\n", "0\n",
                                  "1 2\n", "1 1\n", "0 0\n", "290 290\n", "1\n"};

// The sample settings with line `line` replaced.
std::string WithLine(int line, const std::string& text) {
  // `text` must bring its own line end, or the next line would run into it.
  std::string ini;
  for (int i = 0; i < 11; ++i) ini += (i + 1 == line) ? text : kGoodLines[i];
  return ini;
}

TEST(Settings, EveryValueIsAFiniteNumberInItsRange) {
  const std::string digits(100000, '1');
  struct Case {
    int line;
    std::string text;
    const char* message;
  };
  const char* const kStep = " Line 1 of %s must be from 0.01 to 1440 (minutes)\n";
  const char* const kMinimum = " Line 3 of %s must be from 0.001 to the step of line 1 (minutes)\n";
  const char* const kSwitch = " Line %d of %s must be an integer from -32768 to 32767\n";
  const Case cases[] = {
      {1, "0\n", kStep},
      {1, "-3\n", kStep},
      {1, "0.009\n", kStep},
      {1, "1441\n", kStep},
      {1, "1e39\n", " Cant read line 1 of %s\n"},  // infinite as a float
      {1, digits + "\n", " Cant read line 1 of %s\n"},
      {2, "half\n", " Cant read line 2 of %s\n"},
      {2, "nan\n", " Cant read line 2 of %s\n"},
      {2, "-0.1\n", " Line 2 of %s must be from 0 to 90 (degrees)\n"},
      {2, "90.5\n", " Line 2 of %s must be from 0 to 90 (degrees)\n"},
      {3, "0\n", kMinimum},
      {3, "1e-30\n", kMinimum},
      {3, "0.0009\n", kMinimum},
      {3, "10.01\n", kMinimum},  // above the step of line 1
      {4, "1e3\n", " Cant read line 4 of %s\n"},
      {4, "1e10\n", " Cant read line 4 of %s\n"},
      {4, "1.5\n", " Cant read line 4 of %s\n"},
      {5, "70000\n", kSwitch},
      {6, "-32769\n", kSwitch},
      {7, "145.9\n", " Cant read line 7 of %s\n"},
      {7, "0 2401\n", " Line 7 of %s must be above 0\n"},
      {8, "1 inf\n", " Cant read line 8 of %s\n"},
      {9, "0 -1001\n", " Line 9 of %s must be from -1000 to 1000 (dB)\n"},
      {10, "290 -1\n", " Line 10 of %s must be above 0\n"},
      {11, "0\n", " Line 11 of %s must be above 0\n"},
      {11, "-2\n", " Line 11 of %s must be above 0\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    const std::string path = box.DataDir() + "zeq.ini";
    char expected[256];
    // Compares pointers, not text: cases that use kSwitch hold that very pointer. Its format takes
    // the line number before the path; the others have their number written in and take the path
    // alone.
    if (c.message == kSwitch) {
      std::snprintf(expected, sizeof expected, c.message, c.line, path.c_str());
    } else {
      std::snprintf(expected, sizeof expected, c.message, path.c_str());
    }
    // The value is cut to 20 characters so that a failure does not print the 100000 digits.
    EXPECT_EQ(test::FatalMessage([&] { ReadIni(box, WithLine(c.line, c.text)); }), expected)
        << "line " << c.line << " = " << c.text.substr(0, 20);
  }
}

// The limits themselves are allowed, at both ends of each closed range.
TEST(Settings, RangeEndsAreAccepted) {
  Sandbox box;
  State& z = ReadIni(box, "1440\n90\n1440\n-32768\n32767\n-1 comment\n1e-3 1\n1 1\n-1000 1000\n1 1\n1e-6\n");
  EXPECT_FLOAT_EQ(z.Set.FindStep, 1.0f);
  EXPECT_FLOAT_EQ(z.Set.FindStepMinimum, 1.0f);  // the smallest step may equal the step
  EXPECT_NEAR(z.Set.FindAngleError, M_PI / 2, 1e-6);
  EXPECT_EQ(z.Set.PlotFlag, -32768);
  EXPECT_EQ(z.Set.SignedAzimuth, 32767);
  EXPECT_EQ(z.Set.GroundTrace, -1);
  EXPECT_FLOAT_EQ(z.Set.GainPair[0], -1000.0f);
  EXPECT_FLOAT_EQ(z.Set.SignalReductionDb, -60.0f);
  State& y = ReadIni(box, "0.01\n0\n0.001\n0\n0\n0\n1 1\n1 1\n0 0\n1 1\n1\n");
  EXPECT_FLOAT_EQ(y.Set.FindStep, 0.01f / 1440);
  EXPECT_FLOAT_EQ(y.Set.FindStepMinimum, 0.001f / 1440);
  EXPECT_EQ(y.Set.FindAngleError, 0.0f);
}

TEST(Settings, TwelfthLineChoosesTheOrbitModel) {
  std::string eleven;
  for (const std::string& line : kGoodLines) eleven += line;
  struct Case {
    const char* twelfth;  // nullptr: the file ends after line 11
    OrbitModel model;
    bool named;
  };
  const Case cases[] = {
      {nullptr, OrbitModel::Kepler, false},
      {"\n", OrbitModel::Kepler, false},
      {"   \t\r\n", OrbitModel::Kepler, false},
      {"SGP4\n", OrbitModel::Sgp4, true},
      {"  sgp4   orbit model\n", OrbitModel::Sgp4, true},
      {"Sgp4\r\n", OrbitModel::Sgp4, true},
      {"kepler\n", OrbitModel::Kepler, true},
      {"KEPLER", OrbitModel::Kepler, true},  // no line end
  };
  for (const Case& c : cases) {
    Sandbox box;
    const State& z = ReadIni(box, eleven + (c.twelfth ? c.twelfth : ""));
    EXPECT_EQ(z.Set.Model, c.model) << (c.twelfth ? c.twelfth : "missing");
    EXPECT_EQ(z.Set.ModelNamed, c.named) << (c.twelfth ? c.twelfth : "missing");
  }
  // A wrong word as read and as the message shows it (its control bytes as "?").
  const std::pair<std::string, std::string> words[] = {
      {"sgp", "sgp"}, {"sgp4x", "sgp4x"}, {"kepler2", "kepler2"}, {"sdp4", "sdp4"}, {"0", "0"},
      {"\x1b[2J\x1b]0;PWNED\a", "?[2J?]0;PWNED?"},
  };
  // The whole first word must match, so sgp4x is refused although it begins with sgp4. The message
  // shows that word without the comment after it.
  for (const auto& w : words) {
    const std::string& word = w.first;
    const std::string& shown = w.second;
    Sandbox box;
    EXPECT_EQ(test::FatalMessage([&] { ReadIni(box, eleven + word + " comment\n"); }),
              " Line 12 of " + box.DataDir() + "zeq.ini names the orbit model " + shown +
                  ": it must be sgp4 or kepler\n");
  }
}

TEST(Settings, ShortFileAndMissingFile) {
  Sandbox box;
  EXPECT_THROW(ReadIni(box, "10\n0.5\n0.5\n"), FatalError);
  box.Remove("zeq.ini");
  // ReadIni would write the file again, so its remaining steps are repeated here without the
  // write.
  State& z = box.Prepare(0);
  InitConstants(z);
  EXPECT_EQ(test::FatalMessage([&] { ReadSettings(z); }),
            " Cant open " + box.DataDir() + "zeq.ini: No such file or directory\n" + FirstSetUpHint());
}

}  // namespace
}  // namespace zeq
