/*
 * Reads answers from the console, tests them and asks again until one fits, and holds back a
 * display frame until it can be cut to the window. The line-based readers share one reader, while
 * the token reader takes characters straight from the same stream. The checked questions stop the
 * run at end of input unless an empty answer is acceptable, so they can't loop on a closed stream.
 * Input, output, the name buffer and the chosen satellite are all in State, which is how a held
 * frame catches what other code prints.
 */
#include "data/console.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/report_guard.h"
#include "data/satellite_names.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "platform/visible_text.h"

namespace zeq {

// Flushes first because prompts end without a line end and could otherwise stay in the buffer
// while the read waits. The caller's buffer needs room + 1 characters.
bool ReadConsoleLine(State& z, char* buf, int room) {
  std::fflush(z.ConsoleOut);
  int stored = 0;
  // The stored count, not strlen, bounds the scan below, since strlen would stop at the very NUL
  // being looked for.
  const bool read = ReadFileLine(z.ConsoleIn, buf, room, nullptr, &stored);
  // A NUL byte would end the answer early ("1\0x" would read as 1): it shows as '?',
  // which no number and no name accepts.
  for (int i = 0; i < stored; ++i)
    if (buf[i] == '\0') buf[i] = '?';
  return read;
}

namespace {

// Prints the prompt and reads one answer. False at the end of input.
bool ReadAnswer(State& z, const char* prompt, char (&line)[kAnswerRoom + 1]) {
  std::fputs(prompt, z.ConsoleOut);
  return ReadConsoleLine(z, line, kAnswerRoom);
}

bool AcceptNumber(const NumberQuestion& q, const char* line, double* value) {
  // An answer buffer holds 255 characters, so a line over 131 is still seen as too long here, even
  // when its tail was dropped.
  if (std::strlen(line) > static_cast<size_t>(kTextLineRoom)) return false;
  double v = 0;
  if (q.integer) {
    long whole = 0;
    if (!ReadWholeInteger(line, &whole)) return false;
    v = static_cast<double>(whole);
  } else if (!ReadWholeDecimal(line, &v)) {
    return false;
  }
  // Written as a negation so that NaN, for which both comparisons are false, is refused too.
  if (!(v >= q.low && v <= q.high)) return false;
  if (v == 0 && !q.zeroAllowed) return false;
  *value = v;
  return true;
}

}  // namespace

NumberAnswer AskNumber(State& z, const NumberQuestion& q) {
  for (;;) {
    char line[kAnswerRoom + 1];
    const bool read = ReadAnswer(z, q.prompt, line);
    NumberAnswer answer{0, static_cast<int>(std::strlen(line))};
    // The length counts blanks, so a line of spaces isn't an empty answer: it gets the complaint
    // even where an empty one is allowed.
    if (answer.length == 0 || IsBlank(line)) {
      if (q.emptyAllowed && q.zeroAllowed && answer.length == 0) return answer;
      if (!read) Fatal(" No answer: end of input\n");
    } else if (AcceptNumber(q, line, &answer.value)) {
      return answer;
    }
    std::fputs(q.wanted, z.ConsoleOut);
  }
}

// Numbers collect in a local array and reach the caller only when the whole line is good, so a
// refused line leaves values untouched. The local array has kMaxAnswerNumbers places, which
// q.count must not exceed.
int AskNumbers(State& z, const NumbersQuestion& q, double* values) {
  for (;;) {
    char line[kAnswerRoom + 1];
    const bool read = ReadAnswer(z, q.prompt, line);
    if (!read && line[0] == '\0') {
      if (q.least == 0) return 0;
      Fatal(" No answer: end of input\n");
    }
    double found[kMaxAnswerNumbers] = {};
    int count = 0;
    bool good = std::strlen(line) <= static_cast<size_t>(kTextLineRoom);
    const char* p = line;
    while (good && !IsBlank(p) && !(q.restIgnored && count == q.count)) {
      const char* end = nullptr;
      double v = 0;
      // The count test comes first, as it keeps a surplus number from indexing past the ranges.
      // With a count of 3, "5 17 2024 9" fails at the 9 and is asked again, unless restIgnored
      // ended the loop before it.
      good = count < q.count && ReadFloatWord(p, &v, &end) && v >= q.low[count] && v <= q.high[count];
      if (good) found[count++] = v;
      // After a failure end may still be null; the loop is safe from it because it tests good
      // before looking at p.
      p = end;
    }
    if (good && count >= q.least) {
      for (int i = 0; i < count; ++i) values[i] = found[i];
      return count;
    }
    std::fputs(q.wanted, z.ConsoleOut);
  }
}

void AskStartDate(State& z, const char* prompt, float* month, float* day, float* year) {
  static constexpr double kLow[3] = {1, 1, 1901};
  static constexpr double kHigh[3] = {12, 31, 2099};
  const NumbersQuestion q{prompt, " Start date: month (1-12), day (1-31) and year (1901-2099), or <cr> for today\n",
                          0, 3, kLow, kHigh};
  double values[3] = {};
  const int count = AskNumbers(z, q, values);
  float* fields[3] = {month, day, year};
  // Only typed fields are stored: "3 15" sets month and day and leaves the caller's year.
  for (int i = 0; i < count; ++i) *fields[i] = static_cast<float>(values[i]);
}

float ReadRealLine(State& z, int* length) {
  char line[kNumberLineRoom + 1];
  ReadConsoleLine(z, line, kNumberLineRoom);
  *length = static_cast<int>(std::strlen(line));
  // End of input looks like an empty line here; the length is what tells a typed 0 from no answer.
  return *length > 0 ? static_cast<float>(ParseDecimal(line)) : 0.0f;
}

int16_t ReadIntegerLine(State& z, int* length) {
  char line[kNumberLineRoom + 1];
  ReadConsoleLine(z, line, kNumberLineRoom);
  *length = static_cast<int>(std::strlen(line));
  if (*length == 0) return 0;
  long v = std::strtol(line, nullptr, 10);
  // Keeps the low 16 bits instead of limiting the value: 70000 becomes 4464 and 40000 becomes
  // -25536.
  return static_cast<int16_t>(static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xffff);
}

const char* ReadTextLine(State& z, int* length) {
  ReadConsoleLine(z, z.TextLine, kTextLineRoom);
  *length = static_cast<int>(std::strlen(z.TextLine));
  // The length stays 0 although the text is now one blank, so callers can still tell that nothing
  // was typed.
  if (*length == 0) std::strcpy(z.TextLine, " ");
  return z.TextLine;
}

namespace {

// Reads one whitespace-delimited token for "%d": returns false at end of input.
// *isNumber tells whether the token was a decimal integer; the character after a
// number is left unread.
bool ReadIntegerToken(FILE* in, std::string* token, bool* isNumber) {
  int c;
  do {
    c = std::fgetc(in);
  } while (c != EOF && std::isspace(c));
  if (c == EOF) return false;
  token->clear();
  if (c == '+' || c == '-') {
    token->push_back(static_cast<char>(c));
    c = std::fgetc(in);
  }
  while (c != EOF && std::isdigit(c)) {
    token->push_back(static_cast<char>(c));
    c = std::fgetc(in);
  }
  // A sign alone leaves a token without a final digit, so "+" or "-x" is no number.
  const bool digits = !token->empty() && std::isdigit(static_cast<unsigned char>(token->back()));
  if (digits) {
    // "12abc" yields 12 and leaves "abc" for the next read. After a plain "12" the line end stays
    // unread, and a line read that follows would get it as an empty line.
    if (c != EOF) std::ungetc(c, in);
    *isNumber = true;
    return true;
  }
  // Not a number: the rest of the token is consumed so the next attempt reads on.
  while (c != EOF && !std::isspace(c)) {
    token->push_back(static_cast<char>(c));
    c = std::fgetc(in);
  }
  if (c != EOF) std::ungetc(c, in);
  *isNumber = false;
  return true;
}

}  // namespace

int16_t AskIntegerInRange(State& z, int16_t low, int16_t high) {
  for (;;) {
    std::fflush(z.ConsoleOut);
    std::string token;
    bool isNumber = false;
    if (!ReadIntegerToken(z.ConsoleIn, &token, &isNumber)) Fatal(" No answer: end of input\n");
    if (isNumber) {
      // strtoll limits a huge number to the end of its range, so it fails the test below instead
      // of wrapping into an accepted value.
      const long long v = std::strtoll(token.c_str(), nullptr, 10);
      if (v >= low && v <= high) return static_cast<int16_t>(v);
      std::fprintf(z.ConsoleOut, " Improper Response!!!! %lld\n", v);
    } else {
      std::fprintf(z.ConsoleOut, " Improper Response!!!! %s\n", token.c_str());
    }
    std::fprintf(z.ConsoleOut, " Should be between %d and %d\n", low, high);
    std::fputs(" Try Again : ", z.ConsoleOut);
  }
}

int16_t AskIntegerLineInRange(State& z, int16_t low, int16_t high) {
  for (;;) {
    char line[kAnswerRoom + 1];
    const bool read = ReadConsoleLine(z, line, kAnswerRoom);
    if (IsBlank(line)) {
      if (!read) Fatal(" No answer: end of input\n");
      continue;
    }
    long v = 0;
    // The range is tested on the long, before the cast could drop high bits.
    if (ReadWholeInteger(line, &v) && v >= low && v <= high) return static_cast<int16_t>(v);
    const TextSpan answer = TrimBlanks(line);
    std::fprintf(z.ConsoleOut, " Improper Response!!!! %.*s\n", answer.length, answer.start);
    std::fprintf(z.ConsoleOut, " Should be between %d and %d\n", low, high);
    std::fputs(" Try Again : ", z.ConsoleOut);
  }
}

// Erases the display, then moves the cursor to the top left. Inside a held frame the sequence is
// held with the rest.
void ClearScreen(State& z) { std::fputs("\x1b[2J\x1b[H", z.ConsoleOut); }

FittedFrame::FittedFrame(State& z, const char* more) : z_(z), more_(more) {
  if (z.Window != nullptr) size_ = z.Window->Size();
  // Returning early leaves console_ null, the mark by which Release and Show know that nothing is
  // held.
  if (!size_.Known()) return;
  held_ = open_memstream(&buffer_, &length_);
  if (held_ == nullptr) return;  // no memory: the frame prints as it goes
  console_ = z.ConsoleOut;
  // Must be compared before ConsoleOut is replaced, or the report stream would never match.
  reportToo_ = z.ReportStream == z.ConsoleOut;
  z.ConsoleOut = held_;
  if (reportToo_) z.ReportStream = held_;
}

// A frame destroyed without Show loses its text, but the streams are restored first.
FittedFrame::~FittedFrame() {
  Release();
  std::free(buffer_);
}

// Runs once per frame: clearing console_ makes a second call, such as the destructor's after Show,
// do nothing.
void FittedFrame::Release() {
  if (console_ == nullptr) return;
  std::fclose(held_);
  z_.ConsoleOut = console_;
  if (reportToo_) z_.ReportStream = console_;
  console_ = nullptr;
}

void FittedFrame::Show() {
  if (console_ == nullptr) return;
  // Kept in a local because Release clears console_.
  FILE* console = console_;
  Release();  // the buffer is complete once its stream is closed
  WriteFitted(console, buffer_, length_, size_, more_);
  std::fflush(console);
  std::free(buffer_);
  // Null so that the destructor's free does nothing.
  buffer_ = nullptr;
}

namespace {

// The live displays poll the keyboard without end: a console that no longer takes
// their output (a full disk, a closed pipe) stops them.
void StopWhenConsoleFails(State& z) {
  if (std::ferror(z.ConsoleOut)) Fatal("%s", kConsoleWriteFailed);
}

}  // namespace

bool KeyWaiting(State& z) {
  if (z.Keys != nullptr && z.Keys->KeyWaiting()) return true;
  StopWhenConsoleFails(z);
  return false;
}

int TakeKey(State& z) {
  const int key = z.Keys != nullptr ? z.Keys->TakeKey() : 0;
  // Without a key the console is tested, as in KeyWaiting, so a polling loop meets a write failure
  // whichever of the two it calls.
  if (key == 0) StopWhenConsoleFails(z);
  return key;
}

void ChooseSatellite(State& z, int argc, char** argv) {
  if (argc > 2) {
    std::snprintf(z.SatelliteNameInput, sizeof z.SatelliteNameInput, "%s", argv[2]);
  } else {
    // SatelliteLast is the index of the last entry, not a count, so the loop includes it.
    for (int i = 0; i <= z.SatelliteLast; ++i)
      std::fprintf(z.ConsoleOut, " %s\n", Visible(z.SatelliteTable[i].Name).c_str());
    std::fputs(" Which Satellite from the list ?  ", z.ConsoleOut);
    // End of input is no answer: read as an empty name it would match every satellite.
    if (!ReadConsoleLine(z, z.SatelliteNameInput, kNameRoom - 1)) Fatal(" No answer: end of input\n");
  }
  MatchSatelliteName(z);
}

namespace {

constexpr int kMostNameHints = 10;

// After a name that matched nothing: the satellites whose name or designator begins
// with the typed text (blanks around it dropped), at most ten, one per line.
std::string NameHints(const State& z, const char* typed) {
  const TextSpan text = TrimBlanks(typed);
  if (text.length == 0) return "";
  const std::string shown(text.start, static_cast<size_t>(text.length));
  std::string hints;
  int found = 0;
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    const char* name = z.SatelliteTable[i].Name;
    TextSpan designator{};
    // The length test keeps the comparison inside the designator: for "ISS (ZARYA)", "zar"
    // matches, but a text running on past the parenthesis doesn't.
    const bool begins = PrefixEqualNoCase(name, shown.c_str(), text.length) ||
                        (NameDesignator(name, &designator) && designator.length >= text.length &&
                         PrefixEqualNoCase(designator.start, shown.c_str(), text.length));
    if (!begins) continue;
    // Counting goes on past the limit so that the closing line can give the rest: 13 matches list
    // ten "and 3 more".
    if (++found <= kMostNameHints) hints += "  " + Visible(name) + "\n";
  }
  if (found == 0) return "";
  if (found > kMostNameHints) hints += "  ... and " + std::to_string(found - kMostNameHints) + " more\n";
  return " Satellites whose name or designator begins with " + Visible(shown.c_str(), shown.size()) + ":\n" + hints;
}

}  // namespace

void MatchSatelliteName(State& z) {
  const char* typed = z.SatelliteNameInput;
  const int found = SatelliteByName(z, typed);
  // Both special results must be dealt with before found serves as a table index.
  if (found == kSeveralSatellites) Fatal(" Multiple Names.  Please be more specific \n");
  if (found == kNoSatellite)
    Fatal(" Could Not Match Satellite %s in List\n%s", Visible(typed).c_str(), NameHints(z, typed).c_str());
  z.CurrentSatellite = static_cast<int16_t>(found);
  std::fprintf(z.ConsoleOut, " Matched your input as %s\n", Visible(z.SatelliteTable[found].Name).c_str());
}

void ConfirmReportSize(State& z, double rows, double bytesPerRow) {
  const double bytes = rows * bytesPerRow;
  // Either limit alone is enough to ask, since few but long rows also make a large file.
  if (rows <= kLargeReportRows && bytes <= kLargeReportBytes) return;
  std::fprintf(z.ConsoleOut, " The report will have about %.0f rows (about %.0f MB).\n", rows, bytes / 1e6);
  std::fputs(" Go on (y/n) ? ", z.ConsoleOut);
  char line[kAnswerRoom + 1];
  const bool read = ReadConsoleLine(z, line, kAnswerRoom);
  const TextSpan answer = TrimBlanks(line);
  // Only the first letter after blanks counts, so "yes" goes on as well.
  if (answer.length >= 1 && (answer.start[0] == 'y' || answer.start[0] == 'Y')) return;
  if (!read) Fatal(" No answer: end of input\n");
  Fatal(" Report not written\n");
}

}  // namespace zeq
