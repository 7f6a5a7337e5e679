// ZEQ_DATA: the data files from a directory of one's own instead of ../zeq/.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "shell/startup.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

const std::time_t kNow = UtcInstant(2026, 11, 27, 12, 0, 0);

// A second data directory beside the sandbox's own (which stays empty): one satellite.
std::string MakeStation(const Sandbox& box, const std::string& name) {
  const std::string dir = box.Root() + "/" + name;
  std::filesystem::create_directory(dir);
  // Each stream is a temporary that closes at the end of its statement, so the file is complete on
  // disk before a run reads it.
  std::ofstream(dir + "/zeq.ini") << test::kDefaultIni;
  std::ofstream(dir + "/myqth.dat") << test::kDefaultQth;
  std::ofstream(dir + "/nasa.dat") << test::ElementSets(1);
  // The frequency serves as a marker: finding 145.9775 in a run's output shows that mode.dat was
  // read from this directory.
  std::ofstream(dir + "/mode.dat") << "satellite: AO-7\n145.9775 0 0\n";
  return dir;
}

// `zeq d` in-process with ZEQ_DATA as `variable` (null: unset).
test::RunResult Dump(Sandbox& box, const char* variable) {
  State& z = box.Prepare(kNow);
  z.DataVariable = variable;
  // The arguments are arrays because argv needs writable char pointers, which string literals are
  // not. The count of 2 leaves out the closing null.
  char arg0[] = "zeq", arg1[] = "d";
  char* argv[] = {arg0, arg1, nullptr};
  test::RunResult r;
  r.status = RunProgram(z, 2, argv);
  r.out = box.Output();
  return r;
}

TEST(DataDirectory, ZeqDataNamesTheDirectoryRead) {
  Sandbox box;
  const std::string station = MakeStation(box, "station");
  // The same directory is given without and with a closing slash, and both forms must lead to the
  // same files.
  for (const std::string& value : {station, station + "/"}) {
    SCOPED_TRACE(value);
    const test::RunResult r = Dump(box, value.c_str());
    ASSERT_EQ(r.status, 0) << r.out;
    // The frequency stands in the station's mode.dat and the satellite in its nasa.dat, so the two
    // checks together show that both files came from there. The sandbox's own directory is empty
    // and could supply neither.
    EXPECT_NE(r.out.find("  0  145.9775 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" OSCAR 7 (AO-7) \n"), std::string::npos) << r.out;
  }
  // Messages name the path used.
  std::filesystem::remove(station + "/mode.dat");
  const test::RunResult r = Dump(box, station.c_str());
  // A find backwards from position 0 can match only at the start, so this asks that the notice be
  // the first thing printed.
  EXPECT_EQ(r.out.rfind(" " + station + "/mode.dat not found......use default data\n", 0), 0u) << r.out;
  std::filesystem::remove(station + "/nasa.dat");
  // The whole output is compared. mode.dat is still gone here, yet its notice is absent: the run
  // stops at the element file before it gets to report mode.dat.
  EXPECT_EQ(Dump(box, station.c_str()).out,
            " Cant open " + station + "/nasa.dat or " + station + "/kepler.dat: No such file or directory !!!\n");
}

TEST(DataDirectory, UnsetOrEmptyKeepsTheDirectoryGiven) {
  Sandbox box;
  // Two sets here against one in the station: AO-10 is in the second set only, so its name in the
  // output tells which directory was read.
  box.WriteStandardFiles(test::ElementSets(2));
  box.Write("mode.dat", "");
  MakeStation(box, "station");
  // The cast gives both list entries one type; a bare nullptr beside "" would leave the loop's
  // list without a type to deduce.
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    const test::RunResult r = Dump(box, value);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(" PHASE 3B (AO-10) \n"), std::string::npos) << r.out;
  }
}

TEST(DataDirectory, NoSuchDirectoryStopsWithOneLine) {
  Sandbox box;
  // The usual directory is complete, so a run that fell back to it would succeed. Status 255 shows
  // that a wrong ZEQ_DATA is not passed over.
  box.WriteStandardFiles(test::ElementSets(2));
  std::ofstream(box.Root() + "/a-file") << "not a directory\n";
  for (const std::string name : {"missing", "a-file", "missing/deeper/"}) {
    SCOPED_TRACE(name);
    const std::string value = box.Root() + "/" + name;
    // The message shows the path with exactly one closing slash: "missing" becomes "missing/",
    // while "missing/deeper/" stays as it is.
    const std::string shown = value.back() == '/' ? value : value + "/";
    const test::RunResult r = Dump(box, value.c_str());
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, " Data directory " + shown +
                         " (ZEQ_DATA) not found: it must hold zeq.ini, myqth.dat, nasa.dat (or kepler.dat) and "
                         "mode.dat, as ../zeq/ does\n");
  }
}

// The program takes the variable from its environment: `zeq d` run from a directory
// without ../zeq/.
TEST(DataDirectory, TheProgramReadsItsEnvironment) {
  Sandbox box;
  const std::string station = MakeStation(box, "station");
  const std::string work = box.WorkDir();
  // The strings given are the child's entire environment, so a ZEQ_DATA set for the test run
  // itself cannot reach it. They are taken by value because envp needs writable pointers into
  // them.
  auto run = [&](std::vector<std::string> env) {
    const std::string outPath = box.Root() + "/out.txt";
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ZEQ_BINARY, option = "d";
    char* argv[] = {program.data(), option.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order added, before the program starts; the
    // test's own working directory does not change.
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // The start value -1 does not count as a normal exit, so a spawn that fails is returned as
    // status -1, as is a child ended by a signal.
    int status = -1;
    if (posix_spawn(&pid, ZEQ_BINARY, &actions, nullptr, argv, envp.data()) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(outPath);
    std::stringstream s;
    s << in.rdbuf();
    return test::RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str()};
  };
  const test::RunResult named = run({"TZ=UTC0", "ZEQ_DATA=" + station});
  EXPECT_EQ(named.status, 0) << named.out;
  EXPECT_NE(named.out.find(" OSCAR 7 (AO-7) \n"), std::string::npos) << named.out;
  // The sandbox's work directory has a ../zeq/ without files.
  const test::RunResult unset = run({"TZ=UTC0"});
  EXPECT_EQ(unset.status, 255);
  // The relative path in the message shows that the default directory is looked up from the
  // working directory.
  EXPECT_NE(unset.out.find("../zeq/zeq.ini"), std::string::npos) << unset.out;
}

}  // namespace
}  // namespace zeq
