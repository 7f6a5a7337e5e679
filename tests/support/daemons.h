// Daemons for the station control tests: the real rotator and radio dummies (started
// on free loopback ports, killed whatever happens), a recording daemon that speaks
// both protocols and writes down every command with the time of the test clock, and
// that clock.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iomanip>
#include <locale>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"

extern char** environ;

namespace zeq::test {

// A loopback port that nothing listens on at the moment of the call.
inline int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t length = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

// A socket listening on loopback at `port` (0: a free one); the port in *bound.
inline int ListenLoopback(int port, int* bound) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t length = sizeof a;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd, 8) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
    *bound = ntohs(a.sin_port);
  return fd;
}

inline int ConnectLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sends one command and reads `lines` reply lines, each wait bounded (2 s in all).
inline std::vector<std::string> Ask(int port, const std::string& command, int lines) {
  std::vector<std::string> reply;
  const int fd = ConnectLoopback(port);
  if (fd < 0) return reply;
  const std::string line = command + "\n";
  if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
    close(fd);
    return reply;
  }
  std::string partial;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (static_cast<int>(reply.size()) < lines && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == '\r') continue;
      if (buf[i] == '\n') {
        reply.push_back(partial);
        partial.clear();
      } else {
        partial += buf[i];
      }
    }
  }
  close(fd);
  return reply;
}

// True when `program` is found on the PATH.
inline bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  size_t at = 0;
  while (at <= dirs.size()) {
    const size_t end = dirs.find(':', at);
    const std::string dir = dirs.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return false;
}

// One of the dummy daemons: `program -m 1 -T 127.0.0.1 -t PORT`, output thrown away.
class DummyDaemon {
 public:
  // `more`: further words for the daemon ("-o", its VFO mode).
  explicit DummyDaemon(const char* program, std::vector<std::string> more = {})
      : program_(program), more_(std::move(more)), port_(FreePort()) {
    Start();
  }
  ~DummyDaemon() { Kill(); }
  DummyDaemon(const DummyDaemon&) = delete;
  DummyDaemon& operator=(const DummyDaemon&) = delete;

  int Port() const { return port_; }
  bool Running() const { return pid_ > 0; }

  // Starts the daemon and waits (at most 5 s) until it takes connections. Another
  // process may have taken the free port in the meantime (tests run side by side):
  // the daemon then ends at once, and a first start tries again on another port.
  bool Start() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (StartOnPort()) {
        everUp_ = true;
        return true;
      }
      Kill();
      if (everUp_) return false;  // a restart keeps its port
      port_ = FreePort();
    }
    return false;
  }

  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  bool StartOnPort() {
    const std::string port = std::to_string(port_);
    std::vector<std::string> args{program_, "-m", "1", "-T", "127.0.0.1", "-t", port};
    args.insert(args.end(), more_.begin(), more_.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, program_.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) return false;
    pid_ = pid;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      const int fd = ConnectLoopback(port_);
      if (fd >= 0) {
        close(fd);
        // The one that answered is ours only if ours is still running.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(pid_, nullptr, WNOHANG) != pid_) return true;
        pid_ = -1;  // it could not listen: another process has the port
        return false;
      }
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;  // it could not listen
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::string program_;
  std::vector<std::string> more_;
  int port_;
  pid_t pid_ = -1;
  bool everUp_ = false;
};

// A clock of the test: calendar milliseconds that move only with the pauses of the
// loop; a hook sees every new time (to kill a daemon, turn the dial, ...).
class TestClock : public Clock {
 public:
  explicit TestClock(std::time_t start) : ms_(static_cast<long long>(start) * 1000) {}
  std::time_t Now() override { return static_cast<std::time_t>(ms_.load() / 1000); }
  long long Milliseconds() override { return ms_.load(); }
  void Pause(int milliseconds) override {
    ms_ += milliseconds;
    if (hook) hook(ms_.load());
  }
  std::function<void(long long)> hook;

 private:
  std::atomic<long long> ms_;
};

// The real clock moved by a fixed offset: real pacing at a chosen instant.
class OffsetClock : public SystemClock {
 public:
  explicit OffsetClock(std::time_t start) : offsetMs_(static_cast<long long>(start) * 1000 - SystemClock::Milliseconds()) {}
  std::time_t Now() override { return static_cast<std::time_t>(Milliseconds() / 1000); }
  long long Milliseconds() override { return SystemClock::Milliseconds() + offsetMs_; }

 private:
  long long offsetMs_;
};

// A rotator's state dump with limits wider than any station.ini gives: station.ini's
// own limits hold against it.
constexpr const char* kWideDump =
    "1\n1\nmin_az=-180.000000\nmax_az=540.000000\nmin_el=0.000000\nmax_el=180.000000\nrot_type=AzEl\ndone\n";

// Speaks the rotator and radio protocols on a free loopback port and writes down
// every command line with the time of `clock`, one connection at a time. `dump` is the
// reply to "\dump_state" ("": none, as from a daemon that does not know it).
class RecordingDaemon {
 public:
  struct Command {
    std::string line;
    long long ms;  // the test clock's time when it came
  };

  // refuse: when not 0, every setting is answered "RPRT refuse".
  RecordingDaemon(Clock* clock, bool answers = true, std::string dump = kWideDump, int port = 0, int refuse = 0)
      : clock_(clock), answers_(answers), dump_(std::move(dump)), refuse_(refuse) {
    listen_ = ListenLoopback(port, &port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~RecordingDaemon() {
    stop_ = true;
    thread_.join();
    close(listen_);
  }
  RecordingDaemon(const RecordingDaemon&) = delete;
  RecordingDaemon& operator=(const RecordingDaemon&) = delete;

  int Port() const { return port_; }
  // A client is connected (its connection not yet closed).
  bool ClientConnected() const { return connected_; }
  std::vector<Command> Commands() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
  }
  // The operator turns the dial: the receive frequency becomes `hz`.
  void SetFrequency(long long hz) {
    std::lock_guard<std::mutex> lock(mutex_);
    frequency_ = hz;
  }
  long long Frequency() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frequency_;
  }
  // A rotator that takes every position and never moves from where it is.
  void Stick() { stuck_ = true; }
  // The first `count` state dumps asked for get no reply: the daemon closes the
  // connection instead.
  void IgnoreDumps(int count) { dumpsIgnored_ = count; }
  // A rig that tunes in steps of `hz`: each frequency set is rounded to the nearest one.
  void SetResolution(long long hz) {
    std::lock_guard<std::mutex> lock(mutex_);
    resolution_ = hz;
  }

 private:
  void Serve() {
    int client = -1;
    std::string partial;
    while (!stop_) {
      pollfd p[2] = {{listen_, POLLIN, 0}, {client, POLLIN, 0}};
      if (poll(p, client >= 0 ? 2 : 1, 20) <= 0) continue;
      if (p[0].revents & POLLIN) {
        const int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
          if (client >= 0) close(client);
          client = fd;
          connected_ = true;
          partial.clear();
        }
        continue;
      }
      if (client < 0 || !(p[1].revents & (POLLIN | POLLHUP))) continue;
      char buf[512];
      const ssize_t n = recv(client, buf, sizeof buf, 0);
      if (n <= 0) {
        close(client);
        client = -1;
        connected_ = false;
        continue;
      }
      for (ssize_t i = 0; i < n; ++i) {
        if (buf[i] != '\n') {
          partial += buf[i];
          continue;
        }
        const std::string reply = Answer(partial);
        if (answers_ && !reply.empty()) send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        partial.clear();
        if (closeNow_) {
          closeNow_ = false;
          close(client);
          client = -1;
          connected_ = false;
          break;
        }
      }
    }
    if (client >= 0) close(client);
  }

  // Numbers with a decimal point whatever the process's locale, as the real daemons
  // read and write them (a test may run the program under a decimal comma).
  static bool Number(const char* text, double* v) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> *v;
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
  }

  std::string Answer(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back({line, clock_->Milliseconds()});
    char buf[128];
    double a = 0, b = 0;
    if (refuse_ != 0 && (line.compare(0, 2, "P ") == 0 || line.compare(0, 2, "F ") == 0 || line.compare(0, 2, "I ") == 0))
      return "RPRT " + std::to_string(refuse_) + "\n";
    if (line.compare(0, 2, "P ") == 0) {
      const size_t blank = line.find(' ', 2);
      if (blank == std::string::npos || !Number(line.substr(2, blank - 2).c_str(), &a) ||
          !Number(line.c_str() + blank + 1, &b))
        return "RPRT -1\n";
      if (!stuck_) {
        az_ = a;
        el_ = b;
      }
      return "RPRT 0\n";
    }
    if (line == "p") {
      std::ostringstream at;
      at.imbue(std::locale::classic());
      at << std::fixed << std::setprecision(2) << az_ << '\n' << el_ << '\n';
      return at.str();
    }
    if (line == "\\dump_state") {
      if (dumpsIgnored_-- <= 0) return dump_;
      closeNow_ = true;
      return "";
    }
    if (line.compare(0, 2, "M ") == 0 || line.compare(0, 2, "X ") == 0 || line.compare(0, 2, "C ") == 0)
      return "RPRT 0\n";
    if (line.compare(0, 2, "F ") == 0 || line.compare(0, 2, "I ") == 0) {
      if (!Number(line.c_str() + 2, &a)) return "RPRT -1\n";
      (line[0] == 'F' ? frequency_ : transmit_) = std::llround(a / static_cast<double>(resolution_)) * resolution_;
      return "RPRT 0\n";
    }
    if (line == "f" || line == "i") {
      std::snprintf(buf, sizeof buf, "%lld\n", line == "f" ? frequency_ : transmit_);
      return buf;
    }
    if (line == "S 1 VFOB" || line == "S 0 VFOB") return "RPRT 0\n";
    return "";  // an unknown command gets no reply, as from the real daemons
  }

  Clock* clock_;
  bool answers_;
  std::string dump_;
  int refuse_ = 0;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> connected_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Command> commands_;
  double az_ = 0, el_ = 0;
  long long frequency_ = 145000000, transmit_ = 435000000;
  long long resolution_ = 1;
  std::atomic<int> dumpsIgnored_{0};
  bool closeNow_ = false;
  std::atomic<bool> stuck_{false};
};

// A daemon gone wrong: every client it accepts gets `line` without pause for as long as
// it stays connected (what it is sent is read and thrown away).
class FloodingDaemon {
 public:
  explicit FloodingDaemon(std::string line = "RPRT 0\n") {
    for (int i = 0; i < 2048; ++i) chunk_ += line;
    listen_ = ListenLoopback(0, &port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FloodingDaemon() {
    stop_ = true;
    thread_.join();
    close(listen_);
  }
  FloodingDaemon(const FloodingDaemon&) = delete;
  FloodingDaemon& operator=(const FloodingDaemon&) = delete;

  int Port() const { return port_; }
  int Accepted() const { return accepted_; }

 private:
  void Serve() {
    std::vector<int> clients;
    while (!stop_) {
      std::vector<pollfd> p{{listen_, POLLIN, 0}};
      for (int c : clients) p.push_back({c, POLLOUT | POLLIN, 0});
      if (poll(p.data(), p.size(), 20) <= 0) continue;
      if (p[0].revents & POLLIN) {
        const int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
          clients.push_back(fd);
          ++accepted_;
        }
      }
      for (size_t i = 1; i < p.size(); ++i) {
        const int fd = p[i].fd;
        bool gone = (p[i].revents & (POLLERR | POLLHUP)) != 0;
        if (p[i].revents & POLLIN) {
          char buf[512];
          if (recv(fd, buf, sizeof buf, MSG_DONTWAIT) == 0) gone = true;
        }
        if (!gone && (p[i].revents & POLLOUT)) {
          const ssize_t n = send(fd, chunk_.data(), chunk_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
          if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) gone = true;
        }
        if (gone) {
          close(fd);
          clients.erase(std::find(clients.begin(), clients.end(), fd));
        }
      }
    }
    for (int c : clients) close(c);
  }

  std::string chunk_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

}  // namespace zeq::test
