// The rotator's and the radio's replies: the first byte picks the command that was
// sent (a state dump, a frequency read-back, a setting), the rest is what the daemon
// answers, cut at form feeds into the pieces that arrive one read apart. The link
// reads them from one end of a socketpair; then the reply is taken as station control
// takes it (the rotator's limits, a number) and a pass is planned within the limits.
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_run.h"
#include "platform/line_link.h"
#include "reports/station_plan.h"

namespace {

using zeq::fuzz::Require;

void CheckLimits(const zeq::RotatorLimits& l) {
  Require(l.minAzimuth >= -360 && l.minAzimuth <= 0 && l.maxAzimuth >= l.minAzimuth + 360 && l.maxAzimuth <= 720,
          "rotator azimuth limits out of range");
  Require(l.minElevation >= -90 && l.minElevation <= 0 && l.maxElevation >= 90 && l.maxElevation <= 180,
          "rotator elevation limits out of range");
  // A pass over the north, and one that turns over the zenith.
  std::vector<zeq::Pointing> north, over;
  for (int i = 0; i <= 40; ++i) north.push_back({std::fmod(340.0 + i, 360.0), 10.0 + i});
  for (int i = 0; i <= 40; ++i) over.push_back({i < 20 ? 90.0 : 270.0, 80.0 + (i < 20 ? i : 40 - i) / 4.0});
  for (const auto* path : {&north, &over}) {
    const zeq::PassPlan plan = zeq::PlanPath(*path, l);
    Require(plan.valid && plan.azimuth.size() == path->size(), "no plan for a pass");
    for (double az : plan.azimuth)
      Require(az >= l.minAzimuth - 1e-6 && az <= l.maxAzimuth + 1e-6, "planned azimuth outside the limits");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int which = data[0] % 3;
  const std::vector<std::string> pieces = zeq::fuzz::Split(data + 1, size - 1, 4);
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
  zeq::LineLink link;
  link.Adopt(ends[0]);
  long long ms = 1000;
  static const char* const kCommands[] = {"\\dump_state", "f", "P 180.00 45.00"};
  static const zeq::ReplyForm kForms[] = {zeq::ReplyForm::UntilDone, zeq::ReplyForm::Values, zeq::ReplyForm::Report};
  Require(link.Send(kCommands[which], kForms[which], which == 1 ? 1 : 0, ms), "an adopted link takes no command");
  char sent[64];
  (void)!read(ends[1], sent, sizeof sent);
  zeq::Reply reply;
  bool taken = false;
  for (const std::string& piece : pieces) {
    if (piece.empty()) continue;
    // After the link has dropped the connection, a write must fail, not raise SIGPIPE.
    if (send(ends[1], piece.data(), piece.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(piece.size())) break;
    ms += 10;
    link.Service(ms);
    if (!taken) taken = link.TakeReply(&reply);
  }
  // A reply that never ends is given up after the limit (a dump taken as far as it went).
  ms += zeq::LineLink::kReplyLimitMs + 1;
  link.Service(ms);
  if (!taken) taken = link.TakeReply(&reply);
  Require(taken || !link.Busy(), "the link waits past its reply limit");
  if (taken) {
    Require(reply.lines.size() <= static_cast<size_t>(zeq::LineLink::kMaxReplyLines), "too many reply lines kept");
    for (const std::string& line : reply.lines) {
      Require(line.size() <= static_cast<size_t>(zeq::LineLink::kMaxLineBytes), "reply line longer than its limit");
      double v = 0;
      if (zeq::ReadReplyNumber(line, &v)) {
        Require(std::isfinite(v), "a reply number that is not finite");
        Require(std::isfinite(zeq::DialChange(v, 145.8e6, 10)), "dial change");
      }
    }
    zeq::RotatorLimits limits;
    if (reply.ok && zeq::LimitsFromDump(reply.lines, &limits)) CheckLimits(limits);
  }
  close(ends[1]);
  return 0;
}
