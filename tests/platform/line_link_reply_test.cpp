// Replies read from one end of a socketpair that the link has adopted: the report line
// as the daemons write it and as they should not.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/line_link.h"

namespace zeq {
namespace {

// The reply of a setting to `answer`, sent in one piece.
Reply SettingReply(const std::string& answer) {
  int ends[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  LineLink link;
  link.Adopt(ends[0]);
  EXPECT_TRUE(link.TakeConnected());
  EXPECT_TRUE(link.Send("F 145800000", ReplyForm::Report, 0, 0));
  char sent[32] = {};
  EXPECT_EQ(read(ends[1], sent, sizeof sent), 12);
  EXPECT_EQ(std::string(sent), "F 145800000\n");
  EXPECT_EQ(write(ends[1], answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
  link.Service(10);
  Reply r;
  r.report = INT_MIN;
  EXPECT_TRUE(link.TakeReply(&r)) << answer;
  close(ends[1]);
  return r;
}

TEST(LineLinkReport, CodeIsReadOnlyWhenItIsAnInteger) {
  const struct {
    const char* answer;
    bool ok;
    int report;
  } cases[] = {
      {"RPRT 0\n", true, 0},
      {"RPRT -11\r\n", false, -11},
      {"RPRT 2\n", true, 2},
      // Not a code: an error, never a success.
      {"RPRT \n", false, kUnreadableReport},
      {"RPRT x\n", false, kUnreadableReport},
      {"RPRT 0x\n", false, kUnreadableReport},
      {"RPRT 99999999999999999999\n", false, kUnreadableReport},
      {"RPRT -2147483649\n", false, kUnreadableReport},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const Reply r = SettingReply(c.answer);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.report, c.report);
  }
}

// Lines that come unasked are errors; a few leave the link up, a flood is cut off
// within the one call that meets it (which reads at most its budget) and retried later.
TEST(LineLinkStray, UnaskedLinesAreCountedAndAFloodIsDropped) {
  struct Case {
    int lines;
    bool dropped;
  } cases[] = {{3, false}, {LineLink::kStrayLimit, false}, {4000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    LineLink link;
    link.Adopt(ends[0]);
    ASSERT_TRUE(link.Send("P 10.00 20.00", ReplyForm::Report, 0, 0));
    char sent[32];
    ASSERT_GT(read(ends[1], sent, sizeof sent), 0);
    std::string flood;
    for (int i = 0; i <= c.lines; ++i) flood += "RPRT 0\n";
    ASSERT_EQ(write(ends[1], flood.data(), flood.size()), static_cast<ssize_t>(flood.size()));
    link.Service(10);
    Reply r;
    ASSERT_TRUE(link.TakeReply(&r)) << "the reply asked for is taken";
    EXPECT_TRUE(r.ok);
    if (c.dropped) {
      EXPECT_EQ(link.StrayLines(), LineLink::kStrayLimit + 1);
      EXPECT_EQ(link.Status(), LineLink::Shown::Lost);
      EXPECT_STREQ(link.Problem(), "floods the link");
    } else {
      link.Service(20);
      EXPECT_EQ(link.StrayLines(), c.lines);
      EXPECT_TRUE(link.Idle());
    }
    close(ends[1]);
  }
}

}  // namespace
}  // namespace zeq
