// A client of a line-based text protocol over TCP (the rotator and radio control
// daemons): one command outstanding at a time, every wait bounded. Nothing here
// blocks: a host name is looked up on a worker thread, a connection is made without
// waiting, replies are gathered as they come (a bounded amount per call, so a daemon
// that floods the link cannot hold the caller), and a daemon that stays silent or keeps
// sending what was not asked for is given up and tried again later.
#pragma once

#include <poll.h>

#include <memory>
#include <string>
#include <vector>

namespace zeq {

// Where a daemon listens.
struct Endpoint {
  std::string host;  // a name or a numeric address (an IPv6 address without brackets)
  int port = 0;      // 1..65535
  // "host:port", "[v6 address]:port".
  std::string Text() const;
};

// "host:port": a host of letters, digits, '.', '-' and '_' (or an IPv6 address in
// brackets, "[::1]:4533", with a zone after '%': "[fe80::1%eth0]:4533") and a port of
// digits, 1..65535. False for anything else.
bool ParseEndpoint(const char* text, Endpoint* out);

// Looks a host up: the socket address of host:port, or false. The standard one asks
// the system's resolver (which may take long: it runs on a worker thread); tests put
// in their own (a name server that never answers).
using HostResolver = bool (*)(const std::string& host, int port, std::vector<unsigned char>* address);
bool SystemResolve(const std::string& host, int port, std::vector<unsigned char>* address);
// Sets the resolver of the links opened from now on (nullptr: SystemResolve).
void SetHostResolver(HostResolver resolver);

// What ends the reply to a command.
enum class ReplyForm {
  Report,     // one "RPRT n" line (a setting)
  Values,     // a number of value lines, or one "RPRT n" line instead (a reading)
  UntilDone,  // lines up to one reading "done", or an "RPRT n" line (a state dump)
};

constexpr int kUnreadableReport = -1;  // the code of an "RPRT" line whose number cannot be read

struct Reply {
  bool ok = false;                 // complete, and no negative report
  int report = 0;                  // the n of "RPRT n"; 0 when values came; kUnreadableReport
                                   // when n is no integer (or beyond +-99999)
  std::vector<std::string> lines;  // the value lines, without line ends
};

class LineLink {
 public:
  static constexpr int kReplyLimitMs = 1000;    // a command unanswered this long: the daemon is lost
  static constexpr int kConnectLimitMs = 1000;  // a connection not made this long is given up
  static constexpr int kRetryMs = 5000;         // between two attempts to connect
  static constexpr int kMaxLineBytes = 256;     // longest reply line taken
  static constexpr int kMaxReplyLines = 64;     // most lines of one reply
  static constexpr int kReadBudgetBytes = 4096; // most bytes taken from the socket in one Service
  static constexpr int kStrayLimit = 64;        // unasked lines on one connection before it is dropped
  static constexpr int kLookupLimitMs = 10000;  // a host name not looked up this long is given up

  enum class Shown {
    Off,           // no endpoint
    NotConnected,  // never connected, or attempts refused
    Connected,
    Lost,  // was connected; stopped answering or closed; being retried
  };

  LineLink() = default;
  ~LineLink();
  LineLink(const LineLink&) = delete;
  LineLink& operator=(const LineLink&) = delete;

  // Sets the endpoint and makes the first attempt at the next Service. A numeric
  // address is taken at once; a host name is looked up afresh at every attempt,
  // without waiting for the answer.
  void Open(const Endpoint& where, long long nowMs);
  // Moves the connection on: completes or gives up a connection, reads what has come,
  // ends a reply that has taken too long, starts the next attempt when it is due.
  void Service(long long nowMs);
  // Sends one command line (the line end is added) when connected and idle.
  bool Send(const std::string& command, ReplyForm form, int valueLines, long long nowMs);
  // The reply to the last command, once it is complete.
  bool TakeReply(Reply* reply);
  // True once after each new connection.
  bool TakeConnected();
  // Closes the connection (the endpoint is kept, no further attempts).
  void Close();
  // Takes `fd`, a connected stream socket (one end of a socketpair in a test), as the
  // connection, ready for a command; the link owns it from here on.
  void Adopt(int fd);

  bool Idle() const { return phase_ == Phase::Ready; }
  bool Busy() const { return phase_ == Phase::Busy; }
  Shown Status() const;
  const Endpoint& Where() const { return where_; }
  // Why the last attempt or connection ended ("refused", "no reply in 1 s", ...).
  const char* Problem() const { return problem_; }
  // When the link awaits something (a connection, a reply), the socket to watch.
  bool Watch(pollfd* p) const;
  // Lines that came when nothing was asked, since Open (every connection): errors.
  int StrayLines() const { return strayLines_; }

 private:
  enum class Phase { Off, Waiting, LookingUp, Connecting, Ready, Busy };
  struct Lookup;
  void Attempt(long long nowMs);
  void Connect(long long nowMs);
  void Drop(const char* problem, long long nowMs);
  void ReadAvailable(long long nowMs);
  void TakeLine(const std::string& line, long long nowMs);

  Endpoint where_;
  std::vector<unsigned char> address_;  // the resolved socket address
  bool numeric_ = false;                // the host is an address: no lookup
  std::shared_ptr<Lookup> lookup_;      // the lookup under way (its thread holds it too)
  HostResolver resolver_ = nullptr;
  Phase phase_ = Phase::Off;
  int fd_ = -1;
  bool everConnected_ = false;
  bool justConnected_ = false;
  long long nextAttemptMs_ = 0;
  long long deadlineMs_ = 0;
  const char* problem_ = "";
  ReplyForm form_ = ReplyForm::Report;
  int valueLines_ = 0;
  std::string partial_;
  Reply building_;
  Reply done_;
  bool replyReady_ = false;
  int strayLines_ = 0;
  int strayHere_ = 0;  // on this connection
};

}  // namespace zeq
