// Every command against bad answers and bad files, in-process: end of input at each
// prompt, overlong lines, binary bytes, numbers that are no numbers, capacities one
// past their limit, directories that cannot be written, full disks and output paths
// that are directories. Each case ends with its one-line message and its status; when
// it fails, or runs on a full disk or in a directory that cannot be written (where only
// plot files fail, and the report on the screen is whole), every earlier output file
// is as it was and no staged temporary is left.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/startup.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "tests/support/harness.h"
#include "tests/support/many_sets.h"

namespace zeq {
namespace {

using test::Sandbox;

const std::time_t kNow = 1795608000;  // 2026-11-25 12:00:00 UTC

// Earlier files of every name the commands write.
const char* const kEarlier[] = {"out.txt", "select.dat", "nasa.tmp", "newnasa.dat", "kepler.tmp", "atthis.dat",
                                "azel0.dat", "sbst0.dat", "rsst0.dat"};

std::set<std::string> WorkEntries(const Sandbox& box) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(box.WorkDir())) names.insert(e.path().filename().string());
  return names;
}

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

const std::string kStations = "Stations\nstarthere\n41.88 -87.63 180 city Chicago\nstophere\n";
const std::string kLongLine = std::string(100000, '7') + "\n";
const std::string kBinary = std::string("\x01\x7f\xff\0\x02", 5) + "\n";

struct BadCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  int status;
  std::string last;  // how the console output ends, with its line end ("": not checked)
  std::function<void(Sandbox&)> files = nullptr;  // changes to the standard data files
  std::function<void(State&)> tweak = nullptr;    // changes to the state (directories, streams)
  bool noRoom = false;                            // no file can grow: a full disk
  const char* readOnly = nullptr;                 // "zeq" or "work": that directory cannot be written
  const char* notice = nullptr;                   // a line the output must also hold
  int dirMode = 0555;                             // the mode of the readOnly directory
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

const char* const kNoAnswer = " No answer: end of input\n";

void PlotFlagOn(Sandbox& b) {
  b.Write("zeq.ini", "10\n0.5\n0.5\n1\n0\n0\n145.9 2401.0\n1.0 1.0\n0.0 0.0\n290.0 290.0\n1.0\n");
}

// The element sets with ISS named plainly, so that a mode block can name it.
void PlainIss(Sandbox& b) {
  std::string sets = test::ElementSets(10);
  sets.replace(sets.find("ISS (ZARYA)"), 11, "ISS");
  b.Write("nasa.dat", sets);
}

// feed.tle holds the ten sets, the station the same ten with the first a year older:
// zeq u replaces that one.
void OlderStationSet(Sandbox& b) {
  const std::string sets = test::ElementSets(10);
  b.WriteWork("feed.tle", sets);
  std::string older = sets;
  const size_t line1 = older.find("\n1 ") + 1;
  older[line1 + 19] = static_cast<char>(older[line1 + 19] - 1);  // the epoch's year (column 20)
  older[line1 + 68] = test::ElementChecksumDigit(older.substr(line1, 69));
  b.Write("nasa.dat", older);
}

const char* const kNoDataDirectory =
    " (ZEQ_DATA) not found: it must hold zeq.ini, myqth.dat, nasa.dat (or kepler.dat) and mode.dat, as ../zeq/ does\n";
const char* const kUnreadableDataDirectory =
    " (ZEQ_DATA) cannot be read: it must hold zeq.ini, myqth.dat, nasa.dat (or kepler.dat) and mode.dat, as ../zeq/ "
    "does\n";

const char* const kTableHeader = "        Sat       AOS            LOS\n";

// ZEQ_DATA naming `name` in the sandbox's data directory ("": the directory itself).
std::function<void(State&)> DataVariable(const char* name) {
  return [name](State& z) {
    static std::string value;
    value = z.Dirs.DataDir + name;
    z.DataVariable = value.c_str();
  };
}

// A key after the first frame: a live display draws once and ends.
void KeyAfterAFrame(State& z) {
  static std::unique_ptr<ScriptedKeyboard> keys;
  keys = std::make_unique<ScriptedKeyboard>(1, "q");
  z.Keys = keys.get();
}

// station.ini with no daemon to drive, then `lines`.
std::function<void(Sandbox&)> StationFile(const std::string& lines) {
  return [lines](Sandbox& b) { b.Write("station.ini", "rotator none\nradio none\n" + lines); };
}

const BadCase kCases[] = {
    // End of input at each prompt.
    {"EofAtPredictionDate", {"p", "ISS"}, "", 255, kNoAnswer},
    {"EofAtPredictionStartHour", {"P", "ISS"}, "\n1\n10\n", 0, ""},
    {"EofAtEclipseChoice", {"E", "ISS"}, "", 255, kNoAnswer},
    {"EofAtMutualStep", {"m", "ISS"}, "\n1\n", 255, kNoAnswer, [](Sandbox& b) { b.Write("qth.dat", kStations); }},
    {"EofAtSatellitePrompt", {"p"}, "", 255, kNoAnswer},
    {"EofAtAttitude", {"J", "ISS"}, "", 255, kNoAnswer},
    {"EofAtEditorIndex", {"e"}, "", 255, kNoAnswer},
    // End of input leaves the remaining fields alone, as empty answers do.
    {"EofAtEditorField", {"e"}, "0\n", 0, ""},
    {"EofAtSelection", {"S"}, "", 0, " No satellite chosen: select.dat is unchanged\n"},
    {"EofAtChecksumName", {"C"}, "", 255, kNoAnswer},
    {"EofInFirstRunDialogue", {"a"}, "", 255, kNoAnswer, [](Sandbox& b) { b.Remove("myqth.dat"); }},
    // Overlong lines, binary bytes and NUL, numbers that are no numbers.
    {"OverlongDate", {"p", "ISS"}, kLongLine, 255, kNoAnswer},
    {"OverlongDays", {"p", "ISS"}, "\n" + kLongLine, 255, kNoAnswer},
    {"BinaryDays", {"p", "ISS"}, "\n" + kBinary, 255, kNoAnswer},
    {"NanDays", {"E", "ISS"}, "\n\nnan\n", 255, kNoAnswer},
    {"InfStep", {"p", "ISS"}, "\n1\ninf\n", 255, kNoAnswer},
    {"HugeStep", {"m", "ISS"}, "\n1\n1e400\n", 255, kNoAnswer, [](Sandbox& b) { b.Write("qth.dat", kStations); }},
    {"MinusZeroStep", {"p", "ISS"}, "\n1\n-0\n", 255, kNoAnswer},
    {"MinusZeroDays", {"p", "ISS"}, "\n-0\n10\nout.txt\n", 0, ""},
    {"LettersAtEditorIndex", {"e"}, "abc\n", 255, kNoAnswer},
    {"NulAtSelection", {"S"}, std::string("1\0\n", 3), 0, " No satellite chosen: select.dat is unchanged\n"},
    {"BinaryChecksumName", {"C"}, kBinary, 255, std::string(" Can't open file \x01\x7f\xff?\x02: No such file or directory\n")},
    {"NanLatitudeInFirstRun", {"a"}, "nan\n", 255, kNoAnswer, [](Sandbox& b) { b.Remove("myqth.dat"); }},
    // Each capacity one past its limit.
    {"DaysOnePastTheLimit", {"p", "ISS"}, "\n367\n", 255, kNoAnswer},
    {"StepOnePastTheLimit", {"p", "ISS"}, "\n1\n-86401\n", 255, kNoAnswer},
    {"OnePastTheSatelliteTable", {"a"}, "", 0, "",
     [](Sandbox& b) { b.Write("nasa.dat", test::ManyElementSets(test::AmateurElements(), kMaxSatellites + 1)); },
     nullptr, false, nullptr, " Read in Maximum Number of Satellites 1000\n"},
    {"SeventeenModes", {"d"}, "", 255, " Too many modes specified for ISS\n", [](Sandbox& b) {
       PlainIss(b);
       b.Write("mode.dat", "satellite: ISS\n145.8 0 0\n" + Repeat("0 256 V\n", 17));
     }},
    {"ThreeHundredSixtyOneAngles", {"a"}, "", 255, " Too many angles in Qth file !!!!\n",
     [](Sandbox& b) { b.Write("myqth.dat", "TEST\n40\n-90\n200\n" + Repeat("0 0\n", 361)); }},
    {"NinetyOtherStations", {"m", "ISS"}, "\n1\n60\nout.txt\n", 0, "",
     [](Sandbox& b) { b.Write("qth.dat", "starthere\n" + Repeat("41.88 -87.63 180 city Chicago\n", 90) + "stophere\n"); },
     nullptr, false, nullptr, " Location table full: 90 locations\n"},
    // Working and data directories that cannot be written.
    {"PredictionReadOnlyWorkDir", {"p", "ISS"}, "\n1\n10\nout.txt\n", 255, "Can't open file out.txt: Permission denied\n",
     nullptr, nullptr, false, "work"},
    {"EclipsesReadOnlyWorkDir", {"E", "ISS"}, "\n\n1\n10\nout.txt\n", 255, "Can't open file out.txt: Permission denied\n", nullptr,
     nullptr, false, "work"},
    {"SelectionReadOnlyWorkDir", {"S"}, "0\n", 255, " cant open select.dat: Permission denied\n", nullptr, nullptr, false, "work"},
    {"EditorReadOnlyWorkDir", {"e"}, "0\n", 255, " cant open nasa.tmp: Permission denied\n", nullptr, nullptr, false,
     "work"},
    {"ChecksumReadOnlyWorkDir", {"C", "../zeq/nasa.dat"}, "", 255, " Can't open file newnasa.dat: Permission denied\n", nullptr, nullptr,
     false, "work"},
    {"MutualReadOnlyWorkDir", {"m", "ISS"}, "\n1\n10\nout.txt\n", 255, "Can't open file out.txt: Permission denied\n",
     [](Sandbox& b) { b.Write("qth.dat", kStations); }, nullptr, false, "work"},
    {"ForecastReadOnlyWorkDir", {"J", "ISS"}, "240 -5\n1 24 1994\n30\n1\nout.txt\n", 255, "work/out.txt: Permission denied\n",
     nullptr, nullptr, false, "work"},
    // The first-run dialogue refuses before its first question.
    {"FirstRunReadOnlyDataDir", {"a"}, "40\n", 255, "myqth.dat: Permission denied\n", [](Sandbox& b) { b.Remove("myqth.dat"); },
     nullptr, false, "zeq"},
    // zeq u keeps the earlier element file first: refused at its backup.
    {"UpdateReadOnlyDataDir", {"u", "feed.tle"}, "", 255, "nasa.bak: Permission denied\n", OlderStationSet, nullptr,
     false, "zeq"},
    // A full disk for each output file.
    {"PredictionFullDisk", {"p", "ISS"}, "\n2\n1\nout.txt\n", 255, " Cant write out.txt: File too large\n", nullptr, nullptr,
     true},
    {"EclipsesFullDisk", {"E", "ISS"}, "\n\n2\n1\nout.txt\n", 255, " Cant write out.txt: File too large\n", nullptr,
     nullptr, true},
    {"MutualFullDisk", {"m", "ISS"}, "\n2\n1\nout.txt\n", 255, " Cant write out.txt: File too large\n",
     [](Sandbox& b) { b.Write("qth.dat", kStations); }, nullptr, true},
    {"ForecastFullDisk", {"J", "ISS"}, "240 -5\n1 24 1994\n30\n1\nout.txt\n", 255, "work/out.txt: File too large\n", nullptr,
     nullptr, true},
    {"SelectionFullDisk", {"S"}, "0\n\n", 255, " Cant write select.dat: File too large\n", nullptr, nullptr, true},
    {"EditorFullDisk", {"e"}, "0\n" + Repeat("\n", 12), 255, " Cant write nasa.tmp: File too large\n", nullptr, nullptr,
     true},
    {"ChecksumFullDisk", {"C", "../zeq/nasa.dat"}, "", 255, " Cant write newnasa.dat: File too large\n", nullptr, nullptr,
     true},
    // Plot files that cannot be written, with the report on the screen: the notice, and
    // the report is whole.
    {"PlotFilesFullDisk", {"p", "ISS"}, "\n2\n10\n\n", 0, "", PlotFlagOn, nullptr, true, nullptr,
     "work/rsst0.dat: File too large: the report goes on without plot files\n"},
    {"PlotFilesReadOnlyWorkDir", {"p", "ISS"}, "\n2\n10\n\n", 0, "", PlotFlagOn, nullptr, false, "work",
     "work/plotrun.dat: Permission denied: the report goes on without plot files\n"},
    {"ForecastPlotFullDisk", {"J", "ISS"}, "240 -5\n1 24 1994\n30\n1\n\n", 0, "", nullptr, nullptr, true, nullptr,
     "work/atthis.dat: File too large: the forecast is not plotted\n"},
    {"ForecastPlotReadOnlyWorkDir", {"J", "ISS"}, "240 -5\n1 24 1994\n30\n1\n\n", 0, "", nullptr, nullptr, false,
     "work", "work/atthis.dat: Permission denied: the forecast is not plotted\n"},
    {"VerboseEditorFullDisk", {"e"}, "0\n" + Repeat("\n", 12), 255, " Cant write kepler.tmp: File too large\n",
     [](Sandbox& b) {
       b.Remove("nasa.dat");
       b.Write("kepler.dat",
               "Satellite: AO-10\nCatalog number: 14129\nEpoch time: 26328.07876512\nElement set: 999\n"
               "Inclination: 26.0103\nRA of node: 193.6298\nEccentricity: 0.5964937\nArg of perigee: 159.2832\n"
               "Mean anomaly: 241.9464\nMean motion: 2.05871003\nDecay rate: -0.0000003\nEpoch rev: 29878\n");
     },
     nullptr, true},
    {"MutualToDevFull", {"m", "ISS"}, "\n2\n1\n/dev/full\n", 255, " Cant write /dev/full: No space left on device\n",
     [](Sandbox& b) { b.Write("qth.dat", kStations); }},
    {"PredictionToDevFull", {"p", "ISS"}, "\n2\n1\n/dev/full\n", 255, " Cant write /dev/full: No space left on device\n"},
    {"EclipsesToDevFull", {"E", "ISS"}, "\n\n2\n1\n/dev/full\n", 255,
     " Cant write /dev/full: No space left on device\n"},
    {"ForecastToDevFull", {"J", "ISS"}, "240 -5\n1 24 1994\n30\n1\n/dev/full\n", 255,
     " Cant write /dev/full: No space left on device\n"},
    // Data files that cannot be used: a notice, and the run goes on.
    {"EmptyElementFile", {"a"}, "", 0, " No satellites loaded: the table is empty\n",
     [](Sandbox& b) { b.Write("nasa.dat", ""); }, nullptr, false, nullptr, "nasa.dat: no satellites loaded\n"},
    {"ElementFileIsADirectory", {"d"}, "", 0, " No satellites loaded: the table is empty\n",
     [](Sandbox& b) {
       b.Remove("nasa.dat");
       std::filesystem::create_directory(b.DataDir() + "nasa.dat");
     },
     nullptr, false, nullptr, " Cant read "},
    {"OverlongLineAtTopOfElements", {"d"}, "", 0, "",
     [](Sandbox& b) { b.Write("nasa.dat", std::string(100000, 'x') + "\n" + test::ElementSets(10)); }, nullptr, false,
     nullptr, "nasa.dat is neither a name nor an element line: skipped\n"},
    {"BinaryModeFile", {"d"}, "", 0, "", [](Sandbox& b) { b.Write("mode.dat", kBinary + "satellite: ISS\n"); },
     nullptr, false, nullptr, "mode.dat holds binary bytes: not a mode file......use default data\n"},
    {"NulInModeFile", {"d"}, "", 0, "",
     [](Sandbox& b) { b.Write("mode.dat", std::string("satellite: ISS\n145.8 0 0\n0 2\0" "56 V\n", 34)); },
     nullptr, false, nullptr, "mode.dat holds binary bytes: not a mode file......use default data\n"},
    {"CarriageReturnsOnlyModeFile", {"d"}, "", 0, "",
     [](Sandbox& b) { b.Write("mode.dat", "satellite: ISS\r145.8 0 0\r0 256 V\r"); }, nullptr, false, nullptr,
     "mode.dat has carriage returns but no line ends: not a mode file......use default data\n"},
    {"ModeFileIsADirectory", {"d"}, "", 0, "",
     [](Sandbox& b) { std::filesystem::create_directory(b.DataDir() + "mode.dat"); }, nullptr, false, nullptr,
     "mode.dat cannot be read (Is a directory): not a mode file......use default data\n"},
    {"ModeWindowThatNeverMatches", {"d"}, "", 0, "",
     [](Sandbox& b) {
       PlainIss(b);
       b.Write("mode.dat", "satellite: ISS\n145.8 0 0\n0 128 V\n9 9 ...\n");
     },
     nullptr, false, nullptr, "mode.dat: mode ... starts at 9 and ends at 9: it never applies\n"},
    {"OverlongModeLine", {"d"}, "", 0, "",
     [](Sandbox& b) {
       PlainIss(b);
       b.Write("mode.dat", "satellite: ISS\n145.8 0 0\n0 256 V" + std::string(200, ' ') + "\n");
     },
     nullptr, false, nullptr, "mode.dat is longer than 79 characters: the rest is ignored\n"},
    {"MutualWithNoCommonView", {"m", "ISS"}, "\n1\n1\nout.txt\n", 0,
     " No common visibility during the time interval\n",
     [](Sandbox& b) { b.Write("qth.dat", "Stations\nstarthere\n-33.87 151.21 40 city Sydney\nstophere\n"); }},
    // A report too large: the question, and a no leaves the earlier file.
    {"HugeReportRefused", {"E", "ISS"}, "\n\n366\n-1\nout.txt\nn\n", 255, " Report not written\n", nullptr, nullptr,
     false, nullptr, " The report will have about "},
    {"HugeReportNoAnswer", {"p", "ISS"}, "\n366\n-1\nout.txt\n", 255, kNoAnswer},
    {"HugeForecastRefused", {"J", "ISS"}, "240 -5\n1 24 1994\n36500\n0.001\nout.txt\nn\n", 255, " Report not written\n",
     nullptr, nullptr, false, nullptr, " The report will have about 36500001 rows"},
    // Output paths that are directories.
    {"PredictionToDirectory", {"p", "ISS"}, "\n1\n10\nnasa.tmp.d\n", 255, "Can't open file nasa.tmp.d: Is a directory\n",
     [](Sandbox& b) { std::filesystem::create_directory(b.WorkDir() + "nasa.tmp.d"); }},
    {"EclipsesToDirectory", {"E", "ISS"}, "\n\n1\n10\nnasa.tmp.d\n", 255, "Can't open file nasa.tmp.d: Is a directory\n",
     [](Sandbox& b) { std::filesystem::create_directory(b.WorkDir() + "nasa.tmp.d"); }},
    {"ForecastToDirectory", {"J", "ISS"}, "240 -5\n1 24 1994\n30\n1\nnasa.tmp.d\n", 255, "work/nasa.tmp.d: Is a directory\n",
     [](Sandbox& b) { std::filesystem::create_directory(b.WorkDir() + "nasa.tmp.d"); }},
    {"ChecksumOfDirectory", {"C", "../zeq"}, "", 255, " Cant read ../zeq: Is a directory\n"},
    // ZEQ_DATA naming a file, nothing, a missing directory, a directory that cannot be read.
    {"DataVariableNamesAFile", {"a"}, "", 255, kNoDataDirectory, nullptr, DataVariable("zeq.ini")},
    {"DataVariableEmpty", {"a"}, "", 0, "", nullptr, [](State& z) { z.DataVariable = ""; }, false, nullptr,
     kTableHeader},
    {"DataVariableNamesAMissingDirectory", {"a"}, "", 255, kNoDataDirectory, nullptr, DataVariable("nowhere")},
    {"DataVariableNoPermission", {"a"}, "", 255, kUnreadableDataDirectory, nullptr, DataVariable(""), false, "zeq",
     nullptr, 0},
    // Without read permission but searchable: files are opened by name, as always.
    {"DataVariableNotListable", {"a"}, "", 0, "", nullptr, DataVariable(""), false, "zeq", kTableHeader, 0311},
    // station.ini for t: a line it cannot read, a wrong address, a value out of range
    // or a file that cannot be read stops the run before the display.
    {"StationLineNotUnderstood", {"t", "ISS"}, "", 255, "station.ini not understood\n", StationFile("frobnicate 3\n"),
     KeyAfterAFrame},
    {"StationAddressNotHostPort", {"t", "ISS"}, "", 255, "station.ini must be host:port (a port from 1 to 65535), or none\n",
     StationFile("rotator 127.0.0.1:99999\n"), KeyAfterAFrame},
    {"StationLimitOutOfRange", {"t", "ISS"}, "", 255, "station.ini must be a deadband from 0 to 10 (degrees)\n",
     StationFile("deadband 11\n"), KeyAfterAFrame},
    {"StationBinaryLine", {"t", "ISS"}, "", 255, "station.ini not understood\n", StationFile(kBinary), KeyAfterAFrame},
    {"StationNulCutsALine", {"t", "ISS"}, "", 255, "station.ini not understood\n",
     StationFile(std::string("offset ISS 10\0" "00\n", 17)), KeyAfterAFrame},
    {"StationOverlongLine", {"t", "ISS"}, "", 255, "station.ini not understood\n",
     StationFile("park 1" + std::string(100000, '0') + "\n"), KeyAfterAFrame},
    {"StationFileIsADirectory", {"t", "ISS"}, "", 255, "station.ini: Is a directory\n",
     [](Sandbox& b) { std::filesystem::create_directory(b.DataDir() + "station.ini"); }, KeyAfterAFrame, false,
     nullptr, " Cant read "},
};

// Runs the program with `dir` of the sandbox read-only. Root may write anywhere, so
// under root the run is made in a child process as an ordinary user.
int RunInReadOnlyDirectory(Sandbox& box, const char* dir, int mode, State& z, std::vector<char*>& argv,
                           std::string* out) {
  const std::string path = box.Root() + "/" + dir;
  const std::string log = box.Root() + "/run-output";
  chmod(box.Root().c_str(), 0755);
  chmod(box.DataDir().c_str(), 0755);
  chmod(box.WorkDir().c_str(), 0777);
  chmod(path.c_str(), static_cast<mode_t>(mode));
  const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(125);
    const int status = RunProgram(z, static_cast<int>(argv.size()), argv.data());
    const std::string text = box.Output();
    if (write(logFd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(124);
    _exit(status);
  }
  close(logFd);
  int status = 0;
  waitpid(pid, &status, 0);
  chmod(path.c_str(), 0755);
  *out = box.ReadWork("../run-output");
  std::filesystem::remove(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, EndsWithItsMessageAndLeavesNoCutFile) {
  const BadCase& c = GetParam();
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(10));
  for (const char* name : kEarlier) box.WriteWork(name, std::string("earlier ") + name + "\n");
  if (c.files) c.files(box);
  const std::set<std::string> before = WorkEntries(box);

  State& z = box.Prepare(kNow, c.input);
  if (c.tweak) c.tweak(z);
  FILE* errors = std::tmpfile();
  z.ConsoleErr = errors;
  std::vector<std::string> words{"zeq"};
  words.insert(words.end(), c.args.begin(), c.args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  int status = 0;
  std::string out;
  if (c.noRoom) {
    test::FileSizeLimit none(0);
    status = RunProgram(z, static_cast<int>(argv.size()), argv.data());
    out = box.Output();
  } else if (c.readOnly) {
    status = RunInReadOnlyDirectory(box, c.readOnly, c.dirMode, z, argv, &out);
  } else {
    status = RunProgram(z, static_cast<int>(argv.size()), argv.data());
    out = box.Output();
  }
  std::fclose(errors);
  if (c.readOnly && out.find("myqth.dat") != std::string::npos) {
    EXPECT_EQ(out.find("Latitude"), std::string::npos) << "no question before the refusal";
  }

  const std::string tail = out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
  EXPECT_EQ(status, c.status) << tail;
  if (!c.last.empty()) {
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), c.last.size())), c.last) << tail;
  }
  if (c.notice) {
    EXPECT_NE(out.find(c.notice), std::string::npos) << tail;
  }
  if (c.status != 0 || c.noRoom || c.readOnly) {
    EXPECT_EQ(WorkEntries(box), before) << "no staged temporary, no new file";
    for (const char* name : kEarlier) EXPECT_EQ(box.ReadWork(name), std::string("earlier ") + name + "\n") << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeq

namespace zeq {
namespace {

// Standard output on a full disk: the table commands, a live display that would poll for
// ever and a report on the screen all end with one line on the error stream.
TEST(FullConsole, EveryCommandSaysSoOnTheErrorStream) {
  const struct {
    std::vector<std::string> args;
    std::string input;
  } cases[] = {{{"a"}, ""}, {{"d"}, ""}, {{"R", "1"}, ""}, {{"p", "ISS"}, "\n30\n1\n\n"}, {{"J", "ISS"}, "240 -5\n1 24 1994\n3000\n1\n\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    Sandbox box;
    box.WriteStandardFiles(test::ElementSets(10));
    State& z = box.Prepare(kNow, c.input);
    FILE* full = std::fopen("/dev/full", "w");
    FILE* errors = std::tmpfile();
    ScriptedKeyboard never(1 << 30);
    z.ConsoleOut = z.ReportStream = full;
    z.ConsoleErr = errors;
    z.Keys = &never;
    std::vector<std::string> words{"zeq"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    EXPECT_EQ(RunProgram(z, static_cast<int>(argv.size()), argv.data()), 255);
    std::rewind(errors);
    char text[256] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, errors);
    EXPECT_EQ(std::string(text, n), " Cant write standard output\n");
    std::fclose(errors);
    std::fclose(full);
  }
}

}  // namespace
}  // namespace zeq

namespace zeq {
namespace {

// A report, a forecast's atthis.dat or a plot file that is a data file, by its own path
// or through a link: refused with one line before anything is written, and the data
// file is as it was.
TEST(DataFileAsOutput, IsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    const char* link;  // made in the working directory to the data file, or null
    const char* dataFile;
    const char* shown;  // the output as the message names it ("<work>" for the working directory)
    bool plots = false;
  };
  const Case cases[] = {
      {"ReportByItsPath", {"p", "ISS"}, "\n1\n10\n../zeq/nasa.dat\n", nullptr, "nasa.dat", "../zeq/nasa.dat"},
      {"ReportAsAHardLink", {"p", "ISS"}, "\n1\n10\nout.txt\n", "out.txt", "nasa.dat", "out.txt"},
      {"EclipsesAsASymbolicLink", {"E", "ISS"}, "\n\n1\n10\nmodes.txt\n", "modes.txt", "mode.dat", "modes.txt"},
      {"ForecastPlotFile", {"J", "ISS"}, "240 -5\n1 24 1994\n30\n1\n\n", "atthis.dat", "zeq.ini", "<work>atthis.dat"},
      {"PredictionPlotFile", {"p", "ISS"}, "\n1\n10\n\n", "azel3.dat", "myqth.dat", "<work>azel3.dat", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.WriteStandardFiles(test::ElementSets(10));
    box.Write("mode.dat", "satellite: ISS\n145.8 0 0\n0 256 V\n");
    if (c.plots) box.Write("zeq.ini", "10\n0.5\n0.5\n1\n0\n0\n145.9 2401.0\n1.0 1.0\n0.0 0.0\n290.0 290.0\n1.0\n");
    const std::string data = box.DataDir() + c.dataFile;
    if (c.link) {
      const std::string link = box.WorkDir() + c.link;
      if (std::string(c.what).find("Symbolic") != std::string::npos) {
        ASSERT_EQ(symlink(data.c_str(), link.c_str()), 0);
      } else {
        ASSERT_EQ(::link(data.c_str(), link.c_str()), 0);
      }
    }
    const std::string before = box.Read(c.dataFile);
    const std::set<std::string> entries = WorkEntries(box);
    const test::RunResult r = box.Run(c.args, kNow, c.input);
    std::string shown = c.shown;
    if (shown.rfind("<work>", 0) == 0) shown = box.WorkDir() + shown.substr(6);
    const std::string message = " Cant write " + shown + ": it is the data file " + data + "\n";
    EXPECT_EQ(r.status, 255);
    ASSERT_GE(r.out.size(), message.size());
    EXPECT_EQ(r.out.substr(r.out.size() - message.size()), message) << r.out;
    EXPECT_EQ(box.Read(c.dataFile), before);
    EXPECT_EQ(WorkEntries(box), entries) << "nothing written";
  }
}

}  // namespace
}  // namespace zeq

namespace zeq {
namespace {

// A name line with terminal escapes (clear the screen, retitle the terminal, the bell)
// reaches no terminal as read: `a`, `d` and the notices show its control bytes as "?",
// and the name still matches as it was read.
TEST(EscapeBytesInAName, AreShownAsQuestionMarksAndTheNameStillMatches) {
  const std::string raw = "ISS\x1b[2J\x1b]0;PWNED\a";
  const std::string shown = "ISS?[2J?]0;PWNED?";
  std::string sets = test::ElementSets(10);
  sets.replace(sets.find("ISS (ZARYA)"), 11, raw);
  // A damaged set under an escaped name: its notice names it.
  sets += "\x1b[5mBLINK\n1 nothing\n2 nothing\n";
  for (const char* command : {"a", "d", "p"}) {
    SCOPED_TRACE(command);
    Sandbox box;
    box.WriteStandardFiles(sets);
    std::vector<std::string> args{command};
    if (std::string(command) == "p") args.push_back(raw.substr(0, 5));  // typed with the escape byte
    const test::RunResult r = box.Run(args, kNow, "\n0\n10\n\n");
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char c : r.out) {
      if (c == '\x1b' || c == '\a') {
        ADD_FAILURE() << "a control byte reached the console";
        break;
      }
    }
    EXPECT_NE(r.out.find(shown), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(?[5mBLINK) is shorter than 68 columns"), std::string::npos) << r.out;
    if (std::string(command) == "p") {
      EXPECT_NE(r.out.find(" Matched your input as " + shown + "\n"), std::string::npos) << r.out;
    }
  }
}

// The notices that name a satellite outside the tables show its escapes as "?" too:
// SGP4's notice of a set it cannot propagate, and the notice of old elements, for one
// satellite (`p`) and for the table (`a`, the escaped set the oldest).
TEST(EscapeBytesInAName, AreShownAsQuestionMarksInTheModelAndAgeNotices) {
  const std::string raw = "ISS\x1b[2J\x1b]0;PWNED\a";
  const std::string shown = "ISS?[2J?]0;PWNED?";
  const std::string decaying = "DECAYING\x1b]0;X\a";
  const std::string sets = raw +
                           "\n"
                           "1 25544U 98067A   26329.13827942  .00005490  00000+0  10559-3 0  9998\n"
                           "2 25544  51.6318 223.5847 0007441  62.8824 297.2922 15.49581740596707\n" +
                           decaying +
                           "\n"
                           "1 28872U 05037B   05333.02012661  .25992681  00000-0  24476-3 0  1534\n"
                           "2 28872  96.4736 157.9986 0303955 244.0492 110.6523 16.46015938 10708\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::time_t now;
    std::string expected;
  };
  const Case cases[] = {
      {"SGP4's notice", {"a"}, UtcInstant(2005, 12, 1, 12, 0, 0),
       " SGP4 gives no position of DECAYING?]0;X? at 2005-12-01 12:00:00 UTC: mean eccentricity out of range\n"},
      {"old elements of one satellite", {"p", "ISS"}, UtcInstant(2027, 1, 2, 12, 0, 0),
       " Elements over 14 days old: " + shown + ", "},
      {"old elements of the table", {"a"}, UtcInstant(2027, 1, 2, 12, 0, 0), "; the oldest DECAYING?]0;X?, "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.WriteStandardFiles(sets);
    box.Write("zeq.ini", std::string(test::kDefaultIni) + "sgp4\n");
    const test::RunResult r = box.Run(c.args, c.now, "\n1\n60\n\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find_first_of("\x1b\a"), std::string::npos) << "a control byte reached the console";
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
  }
  // zeq u names a downloaded set that it skips, and the station's set it updates.
  Sandbox box;
  box.WriteStandardFiles(sets);
  std::string feed = sets.substr(0, sets.find(decaying));
  feed.replace(feed.find("26329.13827942"), 14, "26330.13827942");
  feed.replace(feed.find("0  9998"), 7, "0  9990");
  feed += decaying + "\n1 28872U 05037B   05334.02012661  .25992681  00000-0  24476-3 0  1530\n" +
          sets.substr(sets.rfind("2 28872"));
  box.WriteWork("feed.tle", feed);
  const test::RunResult r = box.Run({"u", "feed.tle"}, UtcInstant(2026, 12, 1, 12, 0, 0));
  EXPECT_EQ(r.out.find_first_of("\x1b\a"), std::string::npos) << "a control byte reached the console";
  EXPECT_NE(r.out.find(" Line 5 of feed.tle (DECAYING?]0;X?) has a wrong checksum digit"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" " + shown + "        2026-11-25"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace zeq
