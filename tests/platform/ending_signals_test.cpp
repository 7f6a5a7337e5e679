// Ending signals held back by EndingSignalsHeld: a signal that comes inside the held
// steps ends the program only as the last holder goes, and then with the usual cleanup
// (listed temporaries removed) and the signal's own status. Each case runs in a child
// process, which the signal ends.
#include "platform/ending_signals.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace zeq {
namespace {

// What the child got through before the signal ended it: 0 none, 1 inside the outer
// holder, 2 inside the inner one, 3 past the inner one; and how it ended.
struct Outcome {
  int reached;
  int status;
};

// In a child: lists `temporary` for the cleanup, raises `sig` inside two nested
// holders, and writes how far it got into a pipe after each step.
Outcome RaiseWhileHeld(const std::string& temporary, int sig) {
  int report[2];
  if (pipe(report) != 0) return {-1, -1};
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    InstallEndingSignalHandlers();
    std::FILE* f = std::fopen(temporary.c_str(), "w");
    if (!f) _exit(2);
    std::fclose(f);
    const RemovedOnSignal listed(temporary);
    {
      EndingSignalsHeld outer;
      {
        EndingSignalsHeld inner;
        raise(sig);
        if (write(report[1], "1", 1) != 1) _exit(3);
      }
      // The inner holder has gone, the outer one still holds the signal.
      if (write(report[1], "2", 1) != 1) _exit(3);
    }
    // Not reached: the outer holder raises the signal as it goes.
    if (write(report[1], "3", 1) != 1) _exit(3);
    _exit(0);
  }
  close(report[1]);
  char steps[8] = {};
  ssize_t n = 0, got;
  while (n < 7 && (got = read(report[0], steps + n, sizeof steps - 1 - static_cast<size_t>(n))) > 0) n += got;
  close(report[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {static_cast<int>(n), status};
}

TEST(EndingSignalsHeld, DefersTheSignalToTheLastHolderThenCleansUp) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    // A signal this process was started with ignored (a background job, nohup) stays
    // ignored by design: nothing to see.
    struct sigaction now{};
    sigaction(sig, nullptr, &now);
    if (now.sa_handler == SIG_IGN) continue;
    const std::string temporary =
        (std::filesystem::temp_directory_path() / ("zeq-held-" + std::to_string(getpid()) + ".tmp")).string();
    const Outcome o = RaiseWhileHeld(temporary, sig);
    EXPECT_EQ(o.reached, 2) << "went on inside both holders, ended as the outer one went";
    ASSERT_TRUE(WIFSIGNALED(o.status)) << "status " << o.status;
    EXPECT_EQ(WTERMSIG(o.status), sig);
    EXPECT_FALSE(std::filesystem::exists(temporary)) << "the listed temporary is removed";
    std::filesystem::remove(temporary);
  }
}

}  // namespace
}  // namespace zeq
