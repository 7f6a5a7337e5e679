/*
 * Drives one TCP connection to a line-based daemon as a state machine that each Service call moves
 * on: waiting, looking up, connecting, ready, busy, and back to waiting after a failure. The
 * caller supplies the time in milliseconds, so every deadline is compared with its clock and is
 * noticed only when Service runs. Send needs the ready state and an empty reply slot; received
 * bytes then become lines, lines build up a reply, and the finished reply stays in its slot until
 * TakeReply empties it. The link's own fields belong to the calling thread, and a worker thread
 * hands over its result through a separate record guarded by a mutex.
 */
#include "platform/line_link.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace zeq {

namespace {

// Atomic, and copied into a link by Open, so a later change leaves links already open with the
// resolver they had.
std::atomic<HostResolver> chosenResolver{nullptr};

// The first socket address of host:port that getaddrinfo gives with `flags`, or false.
bool AddressOf(const std::string& host, int port, int flags, std::vector<unsigned char>* address) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const bool ok = getaddrinfo(host.c_str(), service.c_str(), &hints, &found) == 0 && found;
  if (ok) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(found->ai_addr);
    // The bytes are copied because freeaddrinfo releases the list they lie in.
    address->assign(bytes, bytes + found->ai_addrlen);
  }
  if (found) freeaddrinfo(found);
  return ok;
}

bool ZoneCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_';
}

bool HostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_';
}

// The dot admits an IPv6 address written with an IPv4 tail.
bool Ipv6Character(char c) {
  return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' || c == '.';
}

}  // namespace

std::string Endpoint::Text() const {
  // Only an IPv6 address holds a colon; the brackets keep its colons apart from the one before the
  // port, so ParseEndpoint can read the text back.
  if (host.find(':') != std::string::npos) return "[" + host + "]:" + std::to_string(port);
  return host + ":" + std::to_string(port);
}

// Fills *out only after every check has passed, so a refused text leaves it as it was. `text` must
// not be null.
bool ParseEndpoint(const char* text, Endpoint* out) {
  const std::string s(text);
  std::string host;
  size_t portAt = 0;
  if (!s.empty() && s[0] == '[') {
    const size_t close = s.find(']');
    if (close == std::string::npos || close + 1 >= s.size() || s[close + 1] != ':') return false;
    // For "[::1]:4533" the bracket closes at index 4, so the host is the 3 characters from index
    // 1, "::1", and the port starts at index 6.
    host = s.substr(1, close - 1);
    // An address, and after '%' the zone (the interface) of a link-local one.
    const size_t zone = host.find('%');
    const std::string address = host.substr(0, zone);
    if (address.empty()) return false;
    for (char c : address)
      if (!Ipv6Character(c)) return false;
    if (zone != std::string::npos) {
      if (zone + 1 >= host.size()) return false;
      for (size_t i = zone + 1; i < host.size(); ++i)
        if (!ZoneCharacter(host[i])) return false;
    }
    portAt = close + 2;
  } else {
    // The first colon ends the host, so an IPv6 address without brackets is refused: what follows
    // that colon is not all digits, or the host before it is empty.
    const size_t colon = s.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = s.substr(0, colon);
    for (char c : host)
      if (!HostCharacter(c)) return false;
    portAt = colon + 1;
  }
  if (host.size() > 253) return false;
  const std::string port = s.substr(portAt);
  // Five digits give at most 99999, so the sum below cannot overflow before the range check.
  if (port.empty() || port.size() > 5) return false;
  long value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  out->host = host;
  out->port = static_cast<int>(value);
  return true;
}

bool SystemResolve(const std::string& host, int port, std::vector<unsigned char>* address) {
  return AddressOf(host, port, AI_NUMERICSERV, address);
}

void SetHostResolver(HostResolver resolver) { chosenResolver = resolver; }

// A lookup shared by the link and its worker thread: the link may give it up (a name
// server that never answers) and go on; the thread then finishes into nothing.
struct LineLink::Lookup {
  std::mutex mutex;
  bool done = false;
  bool found = false;
  std::vector<unsigned char> address;
  // Set before the worker starts and read only by the link, so it needs no lock.
  long long deadlineMs = 0;
};

LineLink::~LineLink() { Close(); }

void LineLink::Open(const Endpoint& where, long long nowMs) {
  Close();
  where_ = where;
  resolver_ = chosenResolver.load();
  // An address written as one is taken without asking a name server.
  numeric_ = AddressOf(where.host, where.port, AI_NUMERICSERV | AI_NUMERICHOST, &address_);
  problem_ = "";
  phase_ = Phase::Waiting;
  nextAttemptMs_ = nowMs;
}

void LineLink::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  // Lets go of the link's share only: a worker still running holds its own and writes its result
  // there unseen.
  lookup_.reset();
  if (phase_ != Phase::Off) phase_ = Phase::Off;
  partial_.clear();
  replyReady_ = false;
}

void LineLink::Adopt(int fd) {
  Close();
  fd_ = fd;
  phase_ = Phase::Ready;
  everConnected_ = justConnected_ = true;
  problem_ = "";
  strayHere_ = 0;
}

LineLink::Shown LineLink::Status() const {
  switch (phase_) {
    case Phase::Off:
      return Shown::Off;
    case Phase::Ready:
    case Phase::Busy:
      return Shown::Connected;
    case Phase::Waiting:
    case Phase::LookingUp:
    case Phase::Connecting:
      break;
  }
  return everConnected_ ? Shown::Lost : Shown::NotConnected;
}

// Common way out of every failure: frees the socket and schedules the next attempt, so a drop at
// 12000 is retried by the first Service from 17000 on. Only the pointer `problem` is kept, so it
// must be a string literal or live as long. A finished reply not yet collected survives the drop.
void LineLink::Drop(const char* problem, long long nowMs) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  lookup_.reset();
  problem_ = problem;
  phase_ = Phase::Waiting;
  nextAttemptMs_ = nowMs + kRetryMs;
  partial_.clear();
  strayHere_ = 0;
  if (!replyReady_) building_ = Reply{};
}

void LineLink::Attempt(long long nowMs) {
  if (numeric_) {
    Connect(nowMs);
    return;
  }
  // A name is looked up on a thread of its own, afresh at every attempt (a name that
  // failed may be known by now, an address may have changed).
  auto lookup = std::make_shared<Lookup>();
  lookup->deadlineMs = nowMs + kLookupLimitMs;
  const HostResolver resolve = resolver_ ? resolver_ : SystemResolve;
  try {
    // The thread gets copies of the host and port and never touches the link, which may be closed
    // or destroyed before the resolver returns. The resolver runs outside the mutex, so Service
    // does not wait for it.
    std::thread([lookup, resolve, host = where_.host, port = where_.port] {
      std::vector<unsigned char> address;
      const bool found = resolve(host, port, &address);
      std::lock_guard<std::mutex> hold(lookup->mutex);
      lookup->found = found;
      lookup->address = std::move(address);
      lookup->done = true;
    }).detach();
  } catch (const std::system_error&) {
    Drop("no thread for the name lookup", nowMs);
    return;
  }
  lookup_ = std::move(lookup);
  phase_ = Phase::LookingUp;
  // Shown only until a first failure gives a reason; later attempts leave that reason standing.
  if (!everConnected_ && *problem_ == '\0') problem_ = "looking up the name";
}

void LineLink::Connect(long long nowMs) {
  const auto* address = reinterpret_cast<const sockaddr*>(address_.data());
  fd_ = socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    Drop("no socket", nowMs);
    return;
  }
  const int one = 1;
  // Commands are short and each waits for its answer, so they are sent without being held back to
  // fill a packet.
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (connect(fd_, address, static_cast<socklen_t>(address_.size())) == 0) {
    phase_ = Phase::Ready;
    everConnected_ = justConnected_ = true;
    problem_ = "";
    return;
  }
  if (errno != EINPROGRESS) {
    Drop(errno == ECONNREFUSED ? "refused" : "cannot connect", nowMs);
    return;
  }
  phase_ = Phase::Connecting;
  deadlineMs_ = nowMs + kConnectLimitMs;
}

// False while waiting or looking up, as there is no socket yet, and also when idle: the caller
// must then call Service on a timer of its own.
bool LineLink::Watch(pollfd* p) const {
  if (fd_ < 0) return false;
  if (phase_ == Phase::Connecting) {
    *p = pollfd{fd_, POLLOUT, 0};
    return true;
  }
  if (phase_ == Phase::Busy) {
    *p = pollfd{fd_, POLLIN, 0};
    return true;
  }
  return false;
}

void LineLink::Service(long long nowMs) {
  switch (phase_) {
    case Phase::Off:
      return;
    case Phase::Waiting:
      if (nowMs >= nextAttemptMs_) Attempt(nowMs);
      return;
    case Phase::LookingUp: {
      bool done = false, found = false;
      {
        // The inner block releases the mutex before lookup_ is let go below; the link may be the
        // last owner, and a mutex must not be destroyed while locked.
        std::lock_guard<std::mutex> hold(lookup_->mutex);
        done = lookup_->done;
        found = lookup_->found;
        if (done && found) address_ = lookup_->address;
      }
      if (!done) {
        // Checked only when no result is there, so an answer that came late but before this call
        // is still used.
        if (nowMs >= lookup_->deadlineMs) Drop("no answer from the name server", nowMs);
        return;
      }
      lookup_.reset();
      if (!found) {
        Drop("unknown host", nowMs);
        return;
      }
      Connect(nowMs);
      return;
    }
    case Phase::Connecting: {
      pollfd p{fd_, POLLOUT, 0};
      // A socket becomes ready on failure as well as on success; SO_ERROR tells which.
      if (poll(&p, 1, 0) > 0) {
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
        if (error == 0) {
          phase_ = Phase::Ready;
          everConnected_ = justConnected_ = true;
          problem_ = "";
        } else {
          Drop(error == ECONNREFUSED ? "refused" : "cannot connect", nowMs);
        }
      } else if (nowMs >= deadlineMs_) {
        Drop("no answer to connect", nowMs);
      }
      return;
    }
    case Phase::Ready:
    case Phase::Busy:
      // Reading comes before the deadline check, so a reply already in the socket counts even if
      // this call is late. It runs when idle too, which is how a closed connection is noticed.
      ReadAvailable(nowMs);
      if (phase_ == Phase::Busy && nowMs >= deadlineMs_) {
        // A dump whose closing line never comes is taken as far as it went.
        if (form_ == ReplyForm::UntilDone && !building_.lines.empty()) {
          building_.ok = true;
          done_ = std::move(building_);
          building_ = Reply{};
          replyReady_ = true;
          phase_ = Phase::Ready;
        } else {
          Drop("no reply in 1 s", nowMs);
        }
      }
      return;
  }
}

void LineLink::ReadAvailable(long long nowMs) {
  // At most a bounded amount per call: a daemon that never stops sending must not hold
  // the display; the rest is read at the next call.
  for (int taken = 0; taken < kReadBudgetBytes;) {
    char buf[512];
    const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0) {
      Drop("closed by the daemon", nowMs);
      return;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) Drop("connection broken", nowMs);
      return;
    }
    taken += static_cast<int>(n);
    // TakeLine or a too long line may drop the connection midway; fd_ is then -1 and the rest of
    // the buffer is discarded.
    for (ssize_t i = 0; i < n && fd_ >= 0; ++i) {
      const char c = buf[i];
      if (c == '\n') {
        std::string line;
        line.swap(partial_);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        TakeLine(line, nowMs);
      } else if (static_cast<int>(partial_.size()) < kMaxLineBytes) {
        partial_ += c;
      } else {
        Drop("reply line too long", nowMs);
      }
    }
    if (fd_ < 0) return;
  }
}

void LineLink::TakeLine(const std::string& line, long long nowMs) {
  if (phase_ != Phase::Busy) {
    // Nothing was asked: an error, and a daemon that keeps at it is let go.
    ++strayLines_;
    // With a limit of 64 the 65th unasked line drops the connection. Lines after the end of a
    // reply count here too, even from the same read.
    if (++strayHere_ > kStrayLimit) Drop("floods the link", nowMs);
    return;
  }
  if (line.compare(0, 5, "RPRT ") == 0) {
    // The code is an integer; a reply whose code cannot be read is an error, not a success.
    const char* text = line.c_str() + 5;
    char* end = nullptr;
    // strtol reports overflow only through errno, which it does not clear on success.
    errno = 0;
    const long code = std::strtol(text, &end, 10);
    const bool read = end != text && *end == '\0' && errno == 0 && code >= -99999 && code <= 99999;
    building_.report = read ? static_cast<int>(code) : kUnreadableReport;
    // "RPRT 0" gives ok with report 0, "RPRT -5" gives report -5 and not ok.
    building_.ok = read && code >= 0;
  } else {
    if (static_cast<int>(building_.lines.size()) >= kMaxReplyLines) {
      Drop("reply too long", nowMs);
      return;
    }
    building_.lines.push_back(line);
    // In the Report form no value line completes the reply; only "RPRT" does. The closing "done"
    // is itself kept as the last line.
    const bool complete = (form_ == ReplyForm::Values && static_cast<int>(building_.lines.size()) >= valueLines_) ||
                          (form_ == ReplyForm::UntilDone && line == "done");
    if (!complete) return;
    building_.ok = true;
  }
  done_ = std::move(building_);
  // Moving empties the lines but leaves ok and report behind, so the whole reply is reset.
  building_ = Reply{};
  replyReady_ = true;
  phase_ = Phase::Ready;
}

bool LineLink::Send(const std::string& command, ReplyForm form, int valueLines, long long nowMs) {
  // An uncollected reply blocks the next command, so done_ is never overwritten.
  if (phase_ != Phase::Ready || replyReady_) return false;
  const std::string line = command + "\n";
  size_t sent = 0;
  while (sent < line.size()) {
    const ssize_t n = send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    // A full socket buffer also ends the connection, so no half-sent command is left in front of
    // the next one. MSG_NOSIGNAL turns a closed peer into an error here instead of a SIGPIPE.
    if (n <= 0) {
      Drop("connection broken", nowMs);
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  form_ = form;
  valueLines_ = valueLines;
  building_ = Reply{};
  phase_ = Phase::Busy;
  deadlineMs_ = nowMs + kReplyLimitMs;
  return true;
}

bool LineLink::TakeReply(Reply* reply) {
  if (!replyReady_) return false;
  *reply = std::move(done_);
  done_ = Reply{};
  replyReady_ = false;
  return true;
}

bool LineLink::TakeConnected() {
  const bool was = justConnected_;
  justConnected_ = false;
  return was;
}

}  // namespace zeq
