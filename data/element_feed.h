// Element sets of a downloaded file: the two-line format with or without a name line
// before each set (three-line or two-line files), LF or CR LF line ends, any number of
// sets, and whatever else the file holds between them passed over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/model.h"

namespace zeq {

// A line of a text with its number (from 1), without its line end.
struct TextLine {
  std::string body;
  std::string end;  // "\n", "\r\n", or "" for a last line without one
  int number;
};

// The lines of a text, each with its own line end: joined again they give the text.
std::vector<TextLine> SplitLines(const std::string& text);

// The element lines kept of a set: its 68 columns and the checksum digit.
constexpr int kElementLineLength = 69;

enum class SetFault { None, BadChecksum, BadField };

struct FeedSet {
  std::string name;   // the line before line 1, trailing blanks removed; "" when there is none
  std::string line1;  // the first 69 characters of each element line
  std::string line2;
  int lineNumber = 0;           // of line 1 in its file
  Satellite elements{};         // as the nasa.dat reader reads them (valid when fault is None)
  SetFault fault = SetFault::None;
  int faultLine = 0;            // the line of the file that the fault is in
  std::string why;              // what is wrong with it: "has a wrong checksum digit"
};

// Every set of the text in file order: each line 1 ("1 " at the start) with the line 2
// after it; a line 1 without a line 2, or a line 2 without a line 1, is a set with a
// bad field. An empty result means the text is not an element file.
std::vector<FeedSet> ReadElementFeed(const std::string& text);

// True when the epoch of `a` (year and day of the year as read) is later than that of `b`.
inline bool EpochLater(const Satellite& a, const Satellite& b) {
  return a.EpochYear != b.EpochYear ? a.EpochYear > b.EpochYear : a.EpochDay > b.EpochDay;
}

}  // namespace zeq
