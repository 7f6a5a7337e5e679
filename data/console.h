// Console prompts and line input, and the satellite choice dialogue.
#pragma once

#include <cstdint>

#include "data/model.h"
#include "platform/console_window.h"
#include "platform/text.h"

namespace zeq {

constexpr int kNumberLineRoom = 39;
constexpr int kTextLineRoom = 131;
// Room of a checked answer: a longer line is refused, never cut into a number.
constexpr int kAnswerRoom = 255;

// Reads one console line into buf (room characters), line end removed. At end of
// input the line is empty; characters beyond the room are dropped; a NUL byte reads
// as '?'. Returns false at the end of input when nothing was read.
bool ReadConsoleLine(State& z, char* buf, int room);
// A line as a decimal real (0 for an empty line or no number); length = characters typed.
float ReadRealLine(State& z, int* length);
// A line as a decimal integer (low 16 bits); 0 for an empty line.
int16_t ReadIntegerLine(State& z, int* length);
// A line as text, or " " when empty; valid until the next console read.
const char* ReadTextLine(State& z, int* length);
// Reads number tokens until one lies in low..high; the rest of its line stays unread.
int16_t AskIntegerInRange(State& z, int16_t low, int16_t high);
// The same question answered by one integer alone on its line: an answer with more on
// its line ("5 6", "3x") gets the same complaint, with the answer as typed. Empty lines
// are passed over; the whole line is consumed.
int16_t AskIntegerLineInRange(State& z, int16_t low, int16_t high);

// A question answered by one number alone on its line. An answer that is not a
// decimal number, has anything after it, is not finite or lies outside low..high
// prints `wanted` and the prompt again.
struct NumberQuestion {
  const char* prompt;         // printed before every attempt
  const char* wanted;         // one line with its line end, naming what is wanted
  double low;                 // accepted range, inclusive
  double high;
  bool integer = false;       // only whole numbers written as digits
  bool emptyAllowed = true;   // an empty answer returns length 0; the caller gives it its meaning
  bool zeroAllowed = true;    // false: 0 is refused (and so is an empty answer)
};
struct NumberAnswer {
  double value;  // the number typed; 0 for an empty answer
  int length;    // characters typed; 0 for an empty answer
};
// End of input returns an empty answer where one is allowed, else stops with
// " No answer: end of input".
NumberAnswer AskNumber(State& z, const NumberQuestion& q);

// A question answered by up to `count` numbers on one line, separated by blanks.
constexpr int kMaxAnswerNumbers = 4;
struct NumbersQuestion {
  const char* prompt;   // printed before every attempt
  const char* wanted;   // one line with its line end, naming what is wanted
  int least;            // fewest numbers accepted; 0 lets an empty answer through
  int count;            // most numbers accepted, at most kMaxAnswerNumbers
  const double* low;    // accepted range of each number, inclusive
  const double* high;
  bool restIgnored = false;  // true: after `count` numbers the rest of the line is dropped
};
// Returns how many numbers were typed and stores them in values[0..]. A line with
// anything but such numbers, or with fewer than `least`, is refused as AskNumber does.
int AskNumbers(State& z, const NumbersQuestion& q, double* values);

// The start date of a stepped report: month, day and year on one line; the fields not
// typed (all of them for an empty answer) keep the values given.
void AskStartDate(State& z, const char* prompt, float* month, float* day, float* year);

// Asks whether to go on when `rows` rows of `bytesPerRow` bytes make a large report
// (above kLargeReportRows or kLargeReportBytes); "y" goes on, anything else stops with
// nothing written (" Report not written").
void ConfirmReportSize(State& z, double rows, double bytesPerRow);

void ClearScreen(State& z);

// One frame of a live display, fitted to the terminal's window. While it lives, what
// the frame prints to the console (and to the report stream, when that is the console)
// is held; Show() writes it with each line cut at the window's width and no more lines
// than the window has rows, the lines left out counted with `more` (WriteFitted).
// Without a terminal nothing is held: the frame prints as it goes, all of it.
class FittedFrame {
 public:
  FittedFrame(State& z, const char* more);
  ~FittedFrame();
  FittedFrame(const FittedFrame&) = delete;
  FittedFrame& operator=(const FittedFrame&) = delete;
  void Show();

 private:
  void Release();
  State& z_;
  const char* more_;
  WindowSize size_;
  FILE* console_ = nullptr;  // the console while the frame is held, else null
  bool reportToo_ = false;   // the report stream was the console
  FILE* held_ = nullptr;
  char* buffer_ = nullptr;
  size_t length_ = 0;
};
bool KeyWaiting(State& z);
int TakeKey(State& z);

// The satellite choice dialogue: the name from the command line or a prompt.
void ChooseSatellite(State& z, int argc, char** argv);
// Chooses the satellite SatelliteNameInput names and sets CurrentSatellite: the one
// whose whole name it is, else the one whose designator in parentheses it is, else the
// one whose name it begins (letters compared without regard to case). Several
// satellites, or none, stop the run.
void MatchSatelliteName(State& z);

}  // namespace zeq
