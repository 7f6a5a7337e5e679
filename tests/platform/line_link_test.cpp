#include "platform/line_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/daemons.h"

namespace zeq {
namespace {

// Resolvers standing in for a name server: one that fails the first lookup and then
// finds loopback, and one that answers only once the test lets it.
std::atomic<int> lookups{0};
// Atomic, like the count above, because the lookup runs on another thread than the test that sets
// it.
std::atomic<bool> answerNow{false};
bool FailsOnce(const std::string&, int port, std::vector<unsigned char>* address) {
  // The first call sees 0 and fails; the second sees 1 and resolves loopback whatever name was
  // asked for, so an invalid name still reaches the test's daemon.
  if (lookups++ == 0) return false;
  return SystemResolve("127.0.0.1", port, address);
}
bool NeverAnswers(const std::string&, int port, std::vector<unsigned char>* address) {
  // Counted before the wait, so a test can see that a lookup has begun although it has not
  // returned.
  ++lookups;
  while (!answerNow) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return SystemResolve("127.0.0.1", port, address);
}
struct ResolverInPlace {
  explicit ResolverInPlace(HostResolver r) {
    lookups = 0;
    answerNow = false;
    SetHostResolver(r);
  }
  ~ResolverInPlace() {
    SetHostResolver(nullptr);
    // Frees a lookup still looping in NeverAnswers. A link declared after this holder is destroyed
    // before it, so a link that waited for its lookup on destruction would hang here.
    answerNow = true;
  }
};

// Serves the link until `done` holds or 2 s of real time have passed, at time `now`.
template <typename Done>
void ServeUntil(LineLink& link, long long now, Done done) {
  // The deadline only keeps a failing test from hanging; nothing tells the caller which condition
  // ended the loop, so callers check the link afterwards.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done() && std::chrono::steady_clock::now() < until) {
    link.Service(now);
    pollfd p{};
    // The short poll lets `done` be tested again soon; during a lookup there may be no descriptor
    // to watch, hence the sleep.
    if (link.Watch(&p)) poll(&p, 1, 10);
    else std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A name is looked up without holding the caller; one that fails says so and is looked
// up again at the next attempt, which then connects.
TEST(LineLinkLookup, FailedNameIsShownAndLookedUpAgain) {
  ResolverInPlace in(FailsOnce);
  test::TestClock clock(0);
  test::RecordingDaemon daemon(&clock);
  LineLink link;
  link.Open({"shack.invalid", daemon.Port()}, 0);
  // Both an empty problem and the lookup message are passing states, so the wait goes on until a
  // result is shown.
  ServeUntil(link, 0, [&] { return *link.Problem() && std::string(link.Problem()) != "looking up the name"; });
  EXPECT_EQ(link.Status(), LineLink::Shown::NotConnected);
  EXPECT_STREQ(link.Problem(), "unknown host");
  // One millisecond before the retry is due, no second lookup may start.
  link.Service(LineLink::kRetryMs - 1);
  EXPECT_EQ(lookups, 1);
  ServeUntil(link, LineLink::kRetryMs, [&] { return link.Idle(); });
  EXPECT_EQ(lookups, 2);
  EXPECT_TRUE(link.Idle());
  EXPECT_TRUE(link.TakeConnected());
}

TEST(LineLinkLookup, NameServerThatNeverAnswersIsGivenUp) {
  ResolverInPlace in(NeverAnswers);
  LineLink link;
  link.Open({"shack.invalid", 4533}, 0);
  const auto began = std::chrono::steady_clock::now();
  link.Service(0);
  link.Service(LineLink::kLookupLimitMs - 1);
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1)) << "no call waits for the lookup";
  EXPECT_EQ(link.Status(), LineLink::Shown::NotConnected);
  EXPECT_STREQ(link.Problem(), "looking up the name");
  link.Service(LineLink::kLookupLimitMs);
  EXPECT_STREQ(link.Problem(), "no answer from the name server");
  // The retry time counts from the moment of giving up, not from Open, hence the sum.
  link.Service(LineLink::kLookupLimitMs + LineLink::kRetryMs);
  // The second lookup starts while the first is still blocked; its count is raised on its own
  // thread, so it has to be waited for.
  ServeUntil(link, LineLink::kLookupLimitMs + LineLink::kRetryMs, [&] { return lookups == 2; });
  EXPECT_EQ(lookups, 2) << "tried again";
}

// Colons in a host need brackets, a zone after % needs text on both sides, and a port is digits
// only, from 1 to 65535.
TEST(ParseEndpoint, TakesHostAndPortOnly) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  } cases[] = {
      {"127.0.0.1:4533", true, "127.0.0.1", 4533},
      {"shack-pi.local:4532", true, "shack-pi.local", 4532},
      {"[::1]:4533", true, "::1", 4533},
      {"[fe80::1%lo]:4533", true, "fe80::1%lo", 4533},
      {"[fe80::1%]:4533", false, "", 0},
      {"[%lo]:4533", false, "", 0},
      {"[fe80::1%l o]:4533", false, "", 0},
      {"localhost:65535", true, "localhost", 65535},
      {"localhost:0", false, "", 0},
      {"localhost:65536", false, "", 0},
      {"localhost", false, "", 0},
      {":4533", false, "", 0},
      {"host:45x3", false, "", 0},
      {"host:+4533", false, "", 0},
      {"host:4533:1", false, "", 0},
      {"ho st:4533", false, "", 0},
      {"host;rm -rf:4533", false, "", 0},
      {"$(reboot):4533", false, "", 0},
      {"[::1]4533", false, "", 0},
      {"[]:4533", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Endpoint e;
    ASSERT_EQ(ParseEndpoint(c.text, &e), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(e.host, c.host);
    EXPECT_EQ(e.port, c.port);
    // The host is stored without brackets, so Text() must put them back: "::1" becomes
    // "[::1]:4533" again.
    EXPECT_EQ(e.Text(), c.text);
  }
}

// A link to a server that accepts and never answers: the command is given up after
// the reply limit, the link shown as lost and tried again after the retry time.
TEST(LineLink, SilentServerIsLostAfterTheReplyLimitAndRetried) {
  test::TestClock clock(1000);
  test::RecordingDaemon silent(&clock, false);
  LineLink link;
  long long now = 0;
  link.Open({"127.0.0.1", silent.Port()}, now);
  // `now` stays at 0 while the connection is made, so no limit can run out however slow the
  // machine is.
  for (int i = 0; i < 50 && !link.Idle(); ++i) {
    link.Service(now);
    pollfd p{};
    if (link.Watch(&p)) poll(&p, 1, 100);
  }
  ASSERT_TRUE(link.Idle());
  EXPECT_TRUE(link.TakeConnected());
  // A new connection is reported once; the first call uses it up.
  EXPECT_FALSE(link.TakeConnected());
  ASSERT_TRUE(link.Send("p", ReplyForm::Values, 2, now));
  EXPECT_FALSE(link.Send("p", ReplyForm::Values, 2, now)) << "one command outstanding";
  // Sent at 0, the command is still outstanding one millisecond before the limit and lost exactly
  // at it.
  link.Service(now + LineLink::kReplyLimitMs - 1);
  EXPECT_TRUE(link.Busy());
  link.Service(now + LineLink::kReplyLimitMs);
  EXPECT_EQ(link.Status(), LineLink::Shown::Lost);
  EXPECT_STREQ(link.Problem(), "no reply in 1 s");
  link.Service(now + LineLink::kReplyLimitMs + LineLink::kRetryMs - 1);
  EXPECT_EQ(link.Status(), LineLink::Shown::Lost);
  pollfd p{};
  EXPECT_FALSE(link.Watch(&p)) << "nothing to wait for before the retry";
  now += LineLink::kReplyLimitMs + LineLink::kRetryMs;
  for (int i = 0; i < 50 && !link.Idle(); ++i) {
    link.Service(now);
    if (link.Watch(&p)) poll(&p, 1, 100);
  }
  EXPECT_TRUE(link.Idle());
  EXPECT_TRUE(link.TakeConnected());
}

TEST(LineLink, RefusedConnectionIsNotConnectedAndRetriedEveryFiveSeconds) {
  const int port = test::FreePort();
  LineLink link;
  link.Open({"127.0.0.1", port}, 0);
  pollfd p{};
  link.Service(0);
  // Ends early once the refusal has arrived and there is nothing left to watch.
  for (int i = 0; i < 20 && link.Watch(&p); ++i) {
    poll(&p, 1, 100);
    link.Service(0);
  }
  EXPECT_EQ(link.Status(), LineLink::Shown::NotConnected);
  EXPECT_STREQ(link.Problem(), "refused");
  EXPECT_FALSE(link.Send("p", ReplyForm::Values, 2, 0));
  test::TestClock clock(0);
  // Listens on the refused port before the retry is due, so only the retry time still keeps the
  // link from connecting.
  test::RecordingDaemon late(&clock, true, test::kWideDump, port);
  link.Service(LineLink::kRetryMs - 1);
  EXPECT_FALSE(link.Watch(&p));
  EXPECT_FALSE(link.Idle());
  for (int i = 0; i < 50 && !link.Idle(); ++i) {
    link.Service(LineLink::kRetryMs);
    if (link.Watch(&p)) poll(&p, 1, 100);
  }
  EXPECT_TRUE(link.Idle());
}

// Replies as the daemons frame them: values, a report instead of values, a dump up to
// "done"; a negative report is not ok and keeps its number.
TEST(LineLink, RepliesEndWhereTheProtocolEndsThem) {
  test::TestClock clock(0);
  test::RecordingDaemon daemon(&clock, true, "1\n1\nmin_az=-180.000000\ndone\n");
  LineLink link;
  link.Open({"127.0.0.1", daemon.Port()}, 0);
  pollfd p{};
  for (int i = 0; i < 50 && !link.Idle(); ++i) {
    link.Service(0);
    if (link.Watch(&p)) poll(&p, 1, 100);
  }
  ASSERT_TRUE(link.Idle());
  // `lines` is the number of value lines awaited and is 0 for the other forms. If no reply is
  // taken in 50 rounds, a default Reply comes back and the caller's checks have to catch it.
  auto ask = [&](const char* command, ReplyForm form, int lines) {
    Reply r;
    EXPECT_TRUE(link.Send(command, form, lines, 0));
    for (int i = 0; i < 50 && !link.TakeReply(&r); ++i) {
      if (link.Watch(&p)) poll(&p, 1, 100);
      link.Service(0);
    }
    return r;
  };
  Reply r = ask("P 10.00 20.00", ReplyForm::Report, 0);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.report, 0);
  // Expects the position sent by the P command above, so the order of these requests matters.
  r = ask("p", ReplyForm::Values, 2);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"10.00", "20.00"}));
  r = ask("F abc", ReplyForm::Report, 0);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.report, -1);
  r = ask("\\dump_state", ReplyForm::UntilDone, 0);
  EXPECT_TRUE(r.ok);
  // The closing "done" is kept as the last line of the reply.
  EXPECT_EQ(r.lines, (std::vector<std::string>{"1", "1", "min_az=-180.000000", "done"}));
  // Nothing may be left outstanding after the last reply.
  EXPECT_TRUE(link.Idle());
}

}  // namespace
}  // namespace zeq
