#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/loaders.h"
#include "orbit/constants.h"
#include "shell/startup.h"
#include "platform/clock.h"
#include "tests/support/harness.h"
#include "tests/support/many_sets.h"

namespace zeq {
namespace {

using test::Sandbox;

const std::time_t kNow = UtcInstant(2026, 11, 26, 0, 0, 0);

struct Set {
  std::string name, line1, line2;
};

// The first `count` real sets, their name lines as the feed writes them (24 columns).
std::vector<Set> RealSets(int count) {
  const std::vector<std::string> lines = test::Lines(test::ElementSets(count));
  std::vector<Set> sets;
  for (size_t i = 0; i + 2 < lines.size(); i += 3) sets.push_back({lines[i], lines[i + 1], lines[i + 2]});
  return sets;
}

std::string Text(const std::vector<Set>& sets, const std::string& end = "\n", bool names = true) {
  std::string text;
  for (const Set& s : sets) text += (names ? s.name + end : "") + s.line1 + end + s.line2 + end;
  return text;
}

std::string WithChecksum(std::string line) {
  line[68] = test::ElementChecksumDigit(line);
  return line;
}

// The set with its epoch day moved by `days` (columns 21-32) and the checksum made good.
Set Moved(Set s, double days) {
  char day[16];
  std::snprintf(day, sizeof day, "%12.8f", std::stod(s.line1.substr(20, 12)) + days);
  s.line1.replace(20, 12, day);
  s.line1 = WithChecksum(s.line1);
  return s;
}

Set Named(Set s, const std::string& name) {
  s.name = name;
  return s;
}

Set WithCatalog(Set s, const std::string& catalog) {
  s.line1.replace(2, 5, catalog);
  s.line2.replace(2, 5, catalog);
  s.line1 = WithChecksum(s.line1);
  s.line2 = WithChecksum(s.line2);
  return s;
}

// The station's own names for the first six sets, as the shipped sample has them.
std::vector<Set> Station(const std::vector<Set>& real) {
  const char* const names[] = {"AO-07", "AO-10", "UO-11", "LO-19", "AO-27", "IO-26"};
  std::vector<Set> station;
  for (size_t i = 0; i < 6 && i < real.size(); ++i) station.push_back(Named(real[i], names[i]));
  return station;
}

void WriteData(Sandbox& box, const char* file, const std::string& elements) {
  box.Write("zeq.ini", test::kDefaultIni);
  box.Write("myqth.dat", test::kDefaultQth);
  box.Write("mode.dat", "");
  box.Write(file, elements);
}

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

std::string Padded(const std::string& name) { return name + std::string(25 - name.size(), ' '); }

// A feed of every kind of set against a station of six: newer, older, equal, newer with
// a wrong checksum, newer with a bad field, one the station does not hold; one station
// satellite is not in the feed.
TEST(UpdateElements, ReplacesOnlyNewerGoodSetsAndKeepsTheStationsLines) {
  const std::vector<Set> real = RealSets(10);
  const std::vector<Set> station = Station(real);
  Set badChecksum = Moved(real[3], 1);
  badChecksum.line1[68] = badChecksum.line1[68] == '0' ? '1' : '0';
  Set badField = Moved(real[4], 1);
  badField.line2.replace(8, 8, "1x1.9864");
  badField.line2 = WithChecksum(badField.line2);
  const std::vector<Set> feed = {Moved(real[0], 0.5), Moved(real[1], -1), real[2], badChecksum, badField, real[9]};
  Sandbox box;
  const std::string before = Text(station);
  WriteData(box, "nasa.dat", before);
  box.WriteWork("feed.tle", Text(feed));

  const test::RunResult r = box.Run({"u", "feed.tle"}, kNow);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, " Line 11 of feed.tle (LUSAT (LO-19)) has a wrong checksum digit: skipped\n"
                   " Line 15 of feed.tle (EYESAT A (AO-27)) has a bad inclination (columns 9-16): skipped\n"
                   " " + Padded("AO-07") + "2026-11-24 13:21 -> 2026-11-25 01:21 UTC     0.9 days old\n"
                   " 1 updated, 2 not newer, 3 not in the files, 2 skipped (1 bad checksum, 1 bad field),"
                   " 1 not held (zeq u -a adds them)\n"
                   " " + box.DataDir() + "nasa.dat written; the earlier one is " + box.DataDir() + "nasa.bak\n");
  std::vector<Set> expected = station;
  expected[0].line1 = feed[0].line1;
  expected[0].line2 = feed[0].line2;
  EXPECT_EQ(box.Read("nasa.dat"), Text(expected));
  EXPECT_EQ(box.Read("nasa.bak"), before);

  // The same feed again finds nothing newer and writes nothing.
  const test::RunResult again = box.Run({"u", "feed.tle"}, kNow);
  EXPECT_NE(again.out.find(" 0 updated, 3 not newer, 3 not in the files"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find(" " + box.DataDir() + "nasa.dat unchanged\n"), std::string::npos) << again.out;
  EXPECT_EQ(box.Read("nasa.bak"), before);
}

// The replaced lines take the line ends of the station's file, whatever the feed's.
TEST(UpdateElements, LineEndsOfTheStationAreKept) {
  const std::vector<Set> real = RealSets(3);
  const std::vector<Set> station = Station(real);
  const std::vector<Set> feed = {Moved(real[1], 2)};
  for (const std::string stationEnd : {"\n", "\r\n"}) {
    for (const std::string feedEnd : {"\n", "\r\n"}) {
      SCOPED_TRACE(stationEnd.size() * 10 + feedEnd.size());
      Sandbox box;
      WriteData(box, "nasa.dat", Text(station, stationEnd));
      box.WriteWork("feed.tle", Text(feed, feedEnd));
      ASSERT_EQ(box.Run({"u", "feed.tle"}, kNow).status, 0);
      std::vector<Set> expected = station;
      expected[1].line1 = feed[0].line1;
      EXPECT_EQ(box.Read("nasa.dat"), Text(expected, stationEnd));
    }
  }
}

// Of two files with the same satellite the latest set counts, in either order; a file
// without name lines serves as well.
TEST(UpdateElements, TheLatestSetOfAllTheFilesWins) {
  const std::vector<Set> real = RealSets(3);
  const std::vector<Set> station = Station(real);
  Sandbox box;
  WriteData(box, "nasa.dat", Text(station));
  box.WriteWork("a.tle", Text({Moved(real[0], 1), Moved(real[2], 3)}));
  box.WriteWork("b.tle", Text({Moved(real[0], 2), Moved(real[2], 1)}, "\r\n", false));
  std::vector<Set> expected = station;
  expected[0].line1 = Moved(real[0], 2).line1;
  expected[2].line1 = Moved(real[2], 3).line1;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"u", "a.tle", "b.tle"},
                                               std::vector<std::string>{"u", "b.tle", "a.tle"}}) {
    WriteData(box, "nasa.dat", Text(station));
    const test::RunResult r = box.Run(args, kNow);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(" 2 updated, 0 not newer, 1 not in the files, 0 skipped"), std::string::npos) << r.out;
    EXPECT_EQ(box.Read("nasa.dat"), Text(expected));
  }
}

// -a adds the satellites the station does not hold at the end, by the feed's names (or
// catalog numbers, from a file without names), up to the table's capacity.
TEST(UpdateElements, AddsNewSatellitesOnlyWhenAskedAndWithinTheCapacity) {
  const std::vector<Set> real = RealSets(12);
  const std::vector<Set> station = Station(real);
  Sandbox box;
  std::string before = Text(station);
  before.pop_back();  // a last line without its line end gets one
  WriteData(box, "nasa.dat", before);
  box.WriteWork("named.tle", Text({real[0], real[9]}));
  box.WriteWork("bare.tle", Text({real[11]}, "\n", false));
  const test::RunResult r = box.Run({"u", "named.tle", "-a", "bare.tle"}, kNow);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(" " + Padded("ISS (ZARYA)") + "added:  epoch 2026-11-25 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" 0 updated, 1 not newer, 5 not in the files, 0 skipped (0 bad checksum, 0 bad field),"
                       " 2 added\n"),
            std::string::npos)
      << r.out;
  std::vector<Set> expected = station;
  expected.push_back(Named(real[9], "ISS (ZARYA)"));
  expected.push_back(Named(real[11], real[11].line1.substr(2, 5)));
  EXPECT_EQ(box.Read("nasa.dat"), Text(expected));

  // A full table takes what fits.
  Sandbox full;
  const std::string many = test::ManyElementSets(test::AmateurElements(), kMaxSatellites - 1);
  WriteData(full, "nasa.dat", many);
  full.WriteWork("feed.tle", Text({WithCatalog(real[0], "12345"), WithCatalog(real[1], "12346")}));
  const test::RunResult f = full.Run({"u", "-a", "feed.tle"}, kNow);
  EXPECT_NE(f.out.find(", 1 added, 1 not added: the table is full (1000)\n"), std::string::npos) << f.out;
  EXPECT_EQ(full.Read("nasa.dat"), many + Text({Named(WithCatalog(real[0], "12345"), "OSCAR 7 (AO-7)")}));
}

// A station in the keyword format is written in that format: a replaced satellite keeps
// its own "Satellite:" line, the others every line; an added one is named in one word.
TEST(UpdateElements, KeywordStationKeepsItsFormat) {
  const std::vector<Set> real = RealSets(10);
  const std::vector<Set> station = {real[0], real[1], real[2]};
  const std::string before = test::KeywordFile(Text(station));
  Sandbox box;
  WriteData(box, "kepler.dat", before);
  const Set newer = Moved(real[1], 1.25);
  box.WriteWork("feed.tle", Text({newer, real[9]}, "\r\n"));
  const test::RunResult r = box.Run({"u", "-a", "feed.tle"}, kNow);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(" 1 updated, 0 not newer, 2 not in the files, 0 skipped (0 bad checksum, 0 bad field),"
                       " 1 added\n"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(box.Exists("nasa.dat"));
  EXPECT_EQ(box.Read("kepler.bak"), before);
  const std::string after = box.Read("kepler.dat");
  const std::string block0 = test::KeywordFile(Text({real[0]}));
  const std::string block2 = test::KeywordFile(Text({real[2]}));
  EXPECT_EQ(after.find(block0), 0u);
  EXPECT_NE(after.find("\nSatellite: PHASE-3B-(AO-10)\nCatalog number: 14129\nEpoch time:     26329.32876512\n"),
            std::string::npos)
      << after;
  EXPECT_NE(after.find(block2), std::string::npos);
  EXPECT_NE(after.find("\nSatellite: ISS-(ZARYA)\n"), std::string::npos);

  // Read back, every value is the feed's (the eccentricity to the six decimals of the format).
  State& z = box.Prepare(kNow);
  InitConstants(z);
  LoadElementSets(z);
  Sandbox two;
  two.Write("nasa.dat", Text({real[0], newer, real[2], real[9]}));
  State& t = two.Prepare(kNow);
  InitConstants(t);
  LoadElementSets(t);
  ASSERT_EQ(z.SatelliteLast, 3);
  ASSERT_EQ(t.SatelliteLast, 3);
  for (int i = 0; i <= 3; ++i) {
    const Satellite& a = z.SatelliteTable[i];
    const Satellite& b = t.SatelliteTable[i];
    SCOPED_TRACE(a.Name);
    EXPECT_EQ(a.CatalogNumber, b.CatalogNumber);
    EXPECT_EQ(a.EpochYear, b.EpochYear);
    EXPECT_DOUBLE_EQ(a.EpochDay, b.EpochDay);
    EXPECT_DOUBLE_EQ(a.MeanMotion, b.MeanMotion);
    EXPECT_FLOAT_EQ(a.Inclination, b.Inclination);
    EXPECT_FLOAT_EQ(a.MeanAnomaly, b.MeanAnomaly);
    EXPECT_FLOAT_EQ(a.DecayRate, b.DecayRate);
    EXPECT_NEAR(a.Eccentricity, b.Eccentricity, 1e-6);
    EXPECT_EQ(a.EpochRev, b.EpochRev);
  }

  // An epoch with more decimals than the feeds write keeps them all: read back it is the
  // same epoch, and the next update finds nothing newer.
  Set finer = real[2];
  finer.line1.replace(18, 14, "271.1234567891");
  finer.line1 = WithChecksum(finer.line1);
  box.WriteWork("finer.tle", Text({finer}));
  ASSERT_EQ(box.Run({"u", "finer.tle"}, kNow).status, 0);
  EXPECT_NE(box.Read("kepler.dat").find("\nEpoch time:     27 1.1234567891\n"), std::string::npos);
  const test::RunResult again = box.Run({"u", "finer.tle"}, kNow);
  EXPECT_NE(again.out.find(" 0 updated, 1 not newer, 3 not in the files"), std::string::npos) << again.out;
}

// Nothing is written when a named file is not an element file or cannot be read.
TEST(UpdateElements, AFileThatIsNoElementFileChangesNothing) {
  const std::vector<Set> real = RealSets(3);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"u"}, " Name the downloaded element files: zeq u [-a] FILE...\n"},
      {{"u", "-a"}, " Name the downloaded element files: zeq u [-a] FILE...\n"},
      {{"u", "feed.tle", "missing.tle"}, " Can't open file missing.tle: No such file or directory\n"},
      {{"u", "feed.tle", "page.html"}, " page.html is not an element file (no element sets): nothing updated\n"},
      {{"u", "empty.tle"}, " empty.tle is not an element file (no element sets): nothing updated\n"},
      {{"u", "-a", "."}, " Cant read .: Is a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Sandbox box;
    const std::string before = Text(Station(real));
    WriteData(box, "nasa.dat", before);
    box.WriteWork("feed.tle", Text({Moved(real[0], 1)}));
    box.WriteWork("page.html", "<html>\n<body>1 feed</body>\n</html>\n");
    box.WriteWork("empty.tle", "");
    const test::RunResult r = box.Run(c.args, kNow);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, c.message);
    EXPECT_EQ(box.Read("nasa.dat"), before);
    EXPECT_FALSE(box.Exists("nasa.bak"));
  }
}

// The station's element file is a data file: a FIFO or a device in its place, or a file
// larger than the start-up loads, stops the update at once with the reason (it neither
// waits for a writer nor reads /dev/zero to the size limit) and nothing is written.
TEST(UpdateElements, AStationFileThatIsNoRegularFileStopsAtOnce) {
  const std::vector<Set> real = RealSets(3);
  for (const char* kind : {"/dev/zero", "/dev/urandom", "fifo"}) {
    SCOPED_TRACE(kind);
    Sandbox box;
    WriteData(box, "nasa.dat", "");
    const std::string path = box.Root() + "/zeq/nasa.dat";
    std::filesystem::remove(path);
    if (std::string(kind) == "fifo") ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    else std::filesystem::create_symlink(kind, path);
    box.WriteWork("feed.tle", Text({Moved(real[0], 1)}));
    const test::RunResult r = box.Run({"u", "-a", "feed.tle"}, kNow);
    EXPECT_EQ(r.status, 255);
    const std::string message = "nasa.dat: not a regular file\n";
    ASSERT_GE(r.out.size(), message.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - message.size()), message) << r.out;
    EXPECT_NE(r.out.find(" Cant read "), std::string::npos) << r.out;
    EXPECT_FALSE(box.Exists("nasa.bak"));
  }
  // A station file larger than the start-up loads is not updated either.
  Sandbox box;
  WriteData(box, "nasa.dat", Text(Station(real)) + std::string(kMostElementFileBytes, '\n'));
  box.WriteWork("feed.tle", Text({Moved(real[0], 1)}));
  const test::RunResult r = box.Run({"u", "feed.tle"}, kNow);
  EXPECT_EQ(r.status, 255);
  const std::string message = "nasa.dat: larger than " + std::to_string(kMostElementFileBytes) + " bytes\n";
  ASSERT_GE(r.out.size(), message.size()) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - message.size()), message) << r.out;
  EXPECT_FALSE(box.Exists("nasa.bak"));
}

// An update that cannot finish (a full disk at the backup, or at the new file) leaves
// the station's file as it was and no temporary beside it.
TEST(UpdateElements, AnInterruptedUpdateLeavesTheOldFile) {
  const std::vector<Set> real = RealSets(10);
  const std::string before = Text(Station(real));
  {
    Sandbox box;
    WriteData(box, "nasa.dat", before);
    box.WriteWork("feed.tle", Text({Moved(real[0], 1)}));
    const std::set<std::string> files = Entries(box.DataDir());
    const test::RunResult r = box.RunWithNoRoom({"u", "feed.tle"}, kNow);
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.out.find(" Cant write " + box.DataDir() + "nasa.bak: File too large\n"), std::string::npos) << r.out;
    EXPECT_EQ(box.Read("nasa.dat"), before);
    EXPECT_EQ(Entries(box.DataDir()), files);
  }
  {
    // Room for the backup, not for the longer new file.
    Sandbox box;
    WriteData(box, "nasa.dat", before);
    box.WriteWork("feed.tle", Text({Moved(real[0], 1), real[9]}));
    State& z = box.Prepare(kNow);
    std::vector<std::string> words{"zeq", "u", "-a", "feed.tle"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    int status = 0;
    {
      test::FileSizeLimit limit(before.size());
      status = RunProgram(z, static_cast<int>(argv.size()), argv.data());
    }
    EXPECT_EQ(status, 255);
    EXPECT_NE(box.Output().find(" Cant write " + box.DataDir() + "nasa.dat: File too large\n"), std::string::npos) << box.Output();
    EXPECT_EQ(box.Read("nasa.dat"), before);
    EXPECT_EQ(box.Read("nasa.bak"), before);
    EXPECT_EQ(Entries(box.DataDir()),
              (std::set<std::string>{"mode.dat", "myqth.dat", "nasa.bak", "nasa.dat", "zeq.ini"}));
  }
}

}  // namespace
}  // namespace zeq
