// The real binary takes its time from the C library's clock, so that a clock
// interposer (faketime) moves it: the C++ runtime is linked in, the C library is not.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

extern char** environ;

namespace zeq {
namespace {

// The first executable `name` on PATH, or "".
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = dir + "/" + name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Runs argv in `workDir` with `env` added, standard input from `input`; returns the
// exit status (-1 when it did not end normally) and the standard output in `out`.
int RunProcess(std::vector<std::string> argv, const std::string& workDir, const std::vector<std::string>& env,
        const std::string& input, std::string* out) {
  const std::string inPath = workDir + "/stdin.txt", outPath = workDir + "/stdout.txt";
  std::ofstream(inPath) << input;
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  std::vector<std::string> envText(env);
  for (char** e = environ; *e; ++e) envText.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  std::ifstream in(outPath);
  std::stringstream text;
  text << in.rdbuf();
  *out = text.str();
  return WEXITSTATUS(status);
}

TEST(Faketime, MovesTheClockOfTheRealBinary) {
  const std::string faketime = FindOnPath("faketime");
  if (faketime.empty()) GTEST_SKIP() << "faketime is not installed";
  test::Sandbox box;
  box.WriteStandardFiles(test::ElementSets(12));
  std::string out;
  // A one-day prediction of ISS from today at a one-minute step: its header shows the
  // instant.
  const int status = RunProcess({faketime, "-f", "2031-06-15 10:20:30", ZEQ_BINARY, "p", "ISS"}, box.WorkDir(),
                         // A sanitizer build's runtime would refuse a preloaded library.
                         {"TZ=UTC", "ASAN_OPTIONS=verify_asan_link_order=0"}, "\n1\n1\n\n", &out);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("    Performed on    : June 15 2031 10:20:30\n"), std::string::npos) << out;
  EXPECT_NE(out.find("    Prediction Date : Sunday June 15 2031"), std::string::npos) << out;
}

TEST(Faketime, BinaryLoadsNoCxxRuntime) {
#if !ZEQ_STATIC_RUNTIME
  GTEST_SKIP() << "this build links the C++ runtime as a shared library";
#else
  // The dynamic loader lists the libraries it would load and runs nothing.
  test::Sandbox box;
  std::string out;
  ASSERT_EQ(RunProcess({ZEQ_BINARY}, box.WorkDir(), {"LD_TRACE_LOADED_OBJECTS=1"}, "", &out), 0);
  EXPECT_NE(out.find("libc.so"), std::string::npos) << out;
  EXPECT_EQ(out.find("libstdc++"), std::string::npos) << out;
  EXPECT_EQ(out.find("libgcc_s"), std::string::npos) << out;
#endif
}

}  // namespace
}  // namespace zeq
