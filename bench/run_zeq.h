// Runs the real binary as a user would: in a working directory, with its standard
// input from a file and its output thrown away.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace zeq::bench {

// `zeq args...` in `workDir`, standard input from `inputPath`; true when it ends with
// status 0.
inline bool RunZeq(const std::string& workDir, const std::string& inputPath, std::vector<std::string> args) {
  std::vector<char*> argv;
  std::string program = ZEQ_BINARY;
  argv.push_back(program.data());
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, ZEQ_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return !failed && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zeq::bench
