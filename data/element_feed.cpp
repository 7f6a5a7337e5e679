#include "data/element_feed.h"

#include <cstring>

#include "data/two_line_set.h"

namespace zeq {

std::vector<TextLine> SplitLines(const std::string& text) {
  std::vector<TextLine> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t feed = text.find('\n', at);
    TextLine line;
    line.number = static_cast<int>(lines.size()) + 1;
    if (feed == std::string::npos) {
      line.body = text.substr(at);
      at = text.size();
    } else {
      const bool cr = feed > at && text[feed - 1] == '\r';
      line.body = text.substr(at, feed - at - (cr ? 1 : 0));
      line.end = cr ? "\r\n" : "\n";
      at = feed + 1;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

namespace {

bool Begins(const std::string& line, char number) { return line.size() >= 2 && line[0] == number && line[1] == ' '; }

std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(" \t") + 1);
  return text;
}

// A set of the file: its lines read as nasa.dat reads them, checksums tested after the
// fields (a cut or shifted line would fail both; the field says more).
FeedSet ReadSet(const std::string& name, const TextLine& line1, const TextLine& line2) {
  FeedSet set;
  set.name = WithoutTrailingBlanks(name);
  set.lineNumber = line1.number;
  set.line1 = line1.body.substr(0, kElementLineLength);
  set.line2 = line2.body.substr(0, kElementLineLength);
  // The reader stops at a NUL byte as at the end of the line.
  char why[128];
  int which = 0;
  if (!ReadTwoLineSet(set.elements, line1.body.c_str(), line2.body.c_str(), &which, why, sizeof why)) {
    set.fault = SetFault::BadField;
    set.faultLine = line1.number + which - 1;
    set.why = why;
  } else if (!PropagatableElements(set.elements)) {
    set.fault = SetFault::BadField;
    set.faultLine = line2.number;
    set.why = "has a mean motion below 0.000001 rev/day";
  } else if (const int bad = TwoLineChecksumFault(line1.body.c_str(), line2.body.c_str())) {
    set.fault = SetFault::BadChecksum;
    set.faultLine = line1.number + bad - 1;
    set.why = "has a wrong checksum digit";
  }
  return set;
}

FeedSet BrokenSet(const std::string& name, const TextLine& line, const char* why) {
  FeedSet set;
  set.name = WithoutTrailingBlanks(name);
  set.lineNumber = line.number;
  set.fault = SetFault::BadField;
  set.faultLine = line.number;
  set.why = why;
  return set;
}

}  // namespace

std::vector<FeedSet> ReadElementFeed(const std::string& text) {
  const std::vector<TextLine> lines = SplitLines(text);
  std::vector<FeedSet> sets;
  // The line before a line 1 is its name unless it belongs to the set before.
  size_t firstFree = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& body = lines[i].body;
    const bool one = Begins(body, '1');
    if (!one && !Begins(body, '2')) continue;
    const bool named = i > firstFree && !Begins(lines[i - 1].body, '1') && !Begins(lines[i - 1].body, '2');
    const std::string name = named ? lines[i - 1].body : std::string();
    if (!one) {
      sets.push_back(BrokenSet(name, lines[i], "has no line 1 before it"));
    } else if (i + 1 < lines.size() && Begins(lines[i + 1].body, '2')) {
      sets.push_back(ReadSet(name, lines[i], lines[i + 1]));
      ++i;
    } else {
      sets.push_back(BrokenSet(name, lines[i], "has no line 2 after it"));
    }
    firstFree = i + 1;
  }
  return sets;
}

}  // namespace zeq
