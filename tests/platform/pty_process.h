// Runs a program on the slave side of a pseudo-terminal, as a user at a terminal
// would: the test reads its screen output from the master side, types keys into it,
// and inspects the terminal's modes through the slave side it keeps open.
// Every wait is bounded.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zeq::test {

class PtyProcess {
 public:
  PtyProcess() = default;
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;
  ~PtyProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  // Opens the terminal pair only (for tests that drive the slave side themselves).
  bool Open() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
    const char* name = ptsname(master_);
    if (!name) return false;
    slaveName_ = name;
    slave_ = open(name, O_RDWR | O_NOCTTY);
    return slave_ >= 0;
  }

  // Starts argv[0] with the arguments in `workDir`, the slave as its controlling
  // terminal and standard input, output and error.
  bool Start(const std::vector<std::string>& args, const std::string& workDir) {
    if (master_ < 0 && !Open()) return false;
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      setsid();
      const int tty = open(slaveName_.c_str(), O_RDWR);
      if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0) _exit(126);
      dup2(tty, 0);
      dup2(tty, 1);
      dup2(tty, 2);
      if (tty > 2) close(tty);
      close(master_);
      close(slave_);
      if (chdir(workDir.c_str()) != 0) _exit(126);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return true;
  }

  int Master() const { return master_; }
  int Slave() const { return slave_; }
  pid_t Pid() const { return pid_; }
  const std::string& Output() const { return output_; }

  bool Modes(termios* t) const { return tcgetattr(slave_, t) == 0; }

  // Sets the window size, as a terminal window that is resized does (SIGWINCH).
  bool Resize(unsigned short rows, unsigned short columns) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    return ioctl(master_, TIOCSWINSZ, &size) == 0;
  }

  // Closes the terminal as a closed window does: the program gets SIGHUP.
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  // Collects output until `done(output)` holds or `seconds` pass.
  bool ReadUntil(const std::function<bool(const std::string&)>& done, double seconds) {
    const auto deadline = Deadline(seconds);
    while (!done(output_)) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      Drain(20);
    }
    return true;
  }

  // Keeps reading output for `seconds`.
  void ReadFor(double seconds) {
    const auto deadline = Deadline(seconds);
    while (std::chrono::steady_clock::now() < deadline) Drain(20);
  }

  bool Type(const std::string& keys) {
    return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }

  // Waits for the child to end, reading its output meanwhile; false on time-out.
  bool WaitExit(double seconds, int* status, rusage* usage = nullptr) {
    const auto deadline = Deadline(seconds);
    for (;;) {
      rusage ignored{};
      const pid_t done = wait4(pid_, status, WNOHANG, usage ? usage : &ignored);
      if (done == pid_) {
        pid_ = -1;
        Drain(0);
        return true;
      }
      if (std::chrono::steady_clock::now() >= deadline) return false;
      Drain(10);
    }
  }

  // User plus system CPU time of the running child so far, in seconds (from /proc).
  double CpuSeconds() const {
    const std::string path = "/proc/" + std::to_string(pid_) + "/stat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return -1;
    char buf[1024] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    const char* p = std::strrchr(buf, ')');  // the command name may hold blanks
    if (!p) return -1;
    long long field[16] = {};
    // After ")": state (3), then fields 4.. ; utime is field 14, stime field 15.
    char state = 0;
    if (std::sscanf(p + 2, "%c %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld", &state, &field[4],
                    &field[5], &field[6], &field[7], &field[8], &field[9], &field[10], &field[11], &field[12],
                    &field[13], &field[14], &field[15]) != 13)
      return -1;
    return static_cast<double>(field[14] + field[15]) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

 private:
  static std::chrono::steady_clock::time_point Deadline(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
  }

  void Drain(int waitMs) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0 || !(p.revents & POLLIN)) {
      if (waitMs > 0 && (p.revents & (POLLHUP | POLLERR)))
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
      return;
    }
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) output_.append(buf, static_cast<size_t>(n));
  }

  int master_ = -1;
  int slave_ = -1;
  std::string slaveName_;
  pid_t pid_ = -1;
  std::string output_;
};

// A working directory beside a copy of a sample data directory as "../zeq/": the
// sample's own (sample/zeq), or another one of sample/ (feed: the 57-set feed).
class SampleCopy {
 public:
  explicit SampleCopy(const char* data = "zeq") {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/zeq-live-XXXXXX";
    if (!mkdtemp(pattern)) return;
    root_ = pattern;
    fs::copy(fs::path(ZEQ_SOURCE_DIR) / "sample" / data, fs::path(root_) / "zeq", fs::copy_options::recursive);
    fs::create_directory(fs::path(root_) / "work");
  }
  ~SampleCopy() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  SampleCopy(const SampleCopy&) = delete;
  SampleCopy& operator=(const SampleCopy&) = delete;
  std::string WorkDir() const { return root_ + "/work"; }

 private:
  std::string root_;
};

inline int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The modes that matter to a user at the terminal.
inline bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

}  // namespace zeq::test
