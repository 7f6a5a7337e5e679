#include "commands/element_editor.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "data/console.h"
#include "data/element_check.h"
#include "data/element_writers.h"
#include "data/epoch_year.h"
#include "orbit/calendar.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "platform/visible_text.h"

namespace zeq {

namespace {

// A satellite's elements converted back from the setup units to those of the files.
ElementValues InFileUnits(const State& z, int index) {
  const Satellite& s = z.SatelliteTable[index];
  const double degrees = z.C.DegreesPerRadian;
  const double turn = z.C.TwoPi;
  ElementValues e{};
  e.Name = s.Name;
  e.CatalogNumber = s.CatalogNumber;
  e.ElementSetNumber = s.ElementSetNumber;
  e.EpochYear = static_cast<int>(s.EpochYear);
  e.EpochDay = (static_cast<double>(s.EpochDayNumber) - DayNumber(s.EpochYear, 1, 0)) + s.EpochDay;
  e.Inclination = s.Inclination * degrees;
  e.Raan = s.Raan * degrees;
  e.Eccentricity = s.Eccentricity;
  e.ArgOfPerigee = s.ArgOfPerigee * degrees;
  e.MeanAnomaly = s.MeanAnomaly * degrees;
  e.MeanMotion = s.MeanMotion / turn;
  e.DecayRate = s.DecayRate / turn;
  e.EpochRev = s.EpochRev;
  e.EpochDayDecimals = s.EpochDayDecimals;
  e.MeanMotionDecimals = s.MeanMotionDecimals;
  return e;
}

// Lists the satellites and asks for the one to edit.
int16_t ChooseSatelliteToEdit(State& z) {
  if (z.SatelliteLast < 0) Fatal(" No satellites to edit\n");
  for (int i = 0; i <= z.SatelliteLast; ++i)
    std::fprintf(z.ConsoleOut, " %4d %s\n", i, Visible(z.SatelliteTable[i].Name).c_str());
  std::fprintf(z.ConsoleOut, " Which sat (0-%d) ", z.SatelliteLast);
  return AskIntegerInRange(z, 0, z.SatelliteLast);
}

void ShowElements(State& z, const ElementValues& e) {
  FILE* out = z.ConsoleOut;
  std::fprintf(out, " Satellite      : %s \n", Visible(e.Name).c_str());
  std::fprintf(out, " Catalog Number : %15d \n", static_cast<int>(e.CatalogNumber));
  std::fprintf(out, " Element Set    : %15d \n", e.ElementSetNumber);
  std::fprintf(out, " Epoch (year)   : %15.10f \n", static_cast<double>(TwoDigitYear(static_cast<float>(e.EpochYear))));
  std::fprintf(out, " Epoch (day)    : %15.10f \n", e.EpochDay);
  std::fprintf(out, " Inclination    : %15.10f \n", e.Inclination);
  std::fprintf(out, " R.A.A.N        : %15.10f \n", e.Raan);
  std::fprintf(out, " Eccentricity   : %15.10f \n", e.Eccentricity);
  std::fprintf(out, " Arg of Perigee : %15.10f \n", e.ArgOfPerigee);
  std::fprintf(out, " Mean Anomaly   : %15.10f \n", e.MeanAnomaly);
  std::fprintf(out, " Mean Motion    : %15.10f \n", e.MeanMotion);
  std::fprintf(out, " Decay          : %15.10f \n", e.DecayRate);
  std::fprintf(out, " Orbit #        : %15.10f \n", e.EpochRev);
  std::fputs("\n", out);
}

// One field's question: the prompt (with the current value filled in), what it accepts.
struct Field {
  const char* prompt;
  const char* wanted;
  double low;
  double high;
};

constexpr Field kElementSet{" Element Set    : %15d ", " Element set: a number from 0 to 9999\n", 0, 9999};
constexpr Field kYear{" Epoch (year)   : %15.10f ",
                      " Epoch year: two digits from 0 to 99 (57-99 are 1957-1999, 0-56 are 2000-2056)\n", 0, 99};
constexpr Field kDay{" Epoch (day)    : %15.10f ", " Epoch day: a day of the year from 1 to 366.99999999\n", 1,
                     366.99999999};
constexpr Field kInclination{" Inclination    : %15.10f ", " Inclination: degrees from 0 to 180\n", 0, 180};
constexpr Field kRaan{" R.A.A.N        : %15.10f ", " R.A.A.N: degrees from 0 to 360\n", 0, 360};
constexpr Field kEccentricity{" Eccentricity   : %15.10f ", " Eccentricity: a number from 0 to 0.9999999\n", 0,
                              0.9999999};
constexpr Field kPerigee{" Arg of Perigee : %15.10f ", " Arg of perigee: degrees from 0 to 360\n", 0, 360};
constexpr Field kAnomaly{" Mean Anomaly   : %15.10f ", " Mean anomaly: degrees from 0 to 360\n", 0, 360};
constexpr Field kMeanMotion{" Mean Motion    : %15.10f ",
                            " Mean motion: revolutions per day from 0.000001 to 99.99999999\n", 0.000001, 99.99999999};
constexpr Field kDecay{" Decay          : %15.10f ",
                       " Decay: revolutions per day squared from -0.99999999 to 0.99999999\n", -0.99999999,
                       0.99999999};
constexpr Field kOrbit{" Orbit #        : %15.10f ", " Orbit #: a revolution number from 0 to 9999999\n", 0, 9999999};

// Asks one field with its current value shown; an empty answer keeps it. Returns
// whether a new value was typed, and the value.
bool AskField(State& z, const Field& field, const char* prompt, double* typed) {
  NumberQuestion q{prompt, field.wanted, field.low, field.high};
  const NumberAnswer answer = AskNumber(z, q);
  if (answer.length == 0) return false;
  std::fprintf(z.ConsoleOut, " new value %15.10f\n", answer.value);
  *typed = answer.value;
  return true;
}

bool AskReal(State& z, const Field& field, double current, double* typed) {
  char prompt[64];
  std::snprintf(prompt, sizeof prompt, field.prompt, current);
  return AskField(z, field, prompt, typed);
}

// The dialogue: every editable field in display order. A typed value goes into the
// satellite's table entry in the setup units and into `e` as typed.
void EditElements(State& z, int16_t index, ElementValues& e) {
  Satellite& s = z.SatelliteTable[index];
  const double degrees = z.C.DegreesPerRadian;
  const double turn = z.C.TwoPi;
  ShowElements(z, e);
  std::fputs(" press return to leave value alone..", z.ConsoleOut);
  std::fputs("  enter new value to change\n\n", z.ConsoleOut);
  ReadConsoleLine(z, z.InputLine, kLineRoom - 1);  // the rest of the index line

  double v = 0;
  char prompt[64];
  std::snprintf(prompt, sizeof prompt, kElementSet.prompt, e.ElementSetNumber);
  if (AskField(z, kElementSet, prompt, &v)) {
    e.ElementSetNumber = static_cast<int>(v);
    s.ElementSetNumber = static_cast<int16_t>(e.ElementSetNumber);
  }
  if (AskReal(z, kYear, TwoDigitYear(static_cast<float>(e.EpochYear)), &v)) {
    s.EpochYear = FullEpochYear(static_cast<int>(v));
    e.EpochYear = static_cast<int>(s.EpochYear);
  }
  // The day of the year stays as shown when only the year changes; the whole days are
  // counted again from the start of the (new) epoch year.
  // A typed value is written with the file's own number of decimals, one left alone
  // with the decimals it was read with.
  if (AskReal(z, kDay, e.EpochDay, &v)) {
    e.EpochDay = v;
    e.EpochDayDecimals = s.EpochDayDecimals = 0;
  }
  const double wholeDays = std::trunc(e.EpochDay);
  s.EpochDayNumber = static_cast<float>(DayNumber(s.EpochYear, 1, 0) + wholeDays);
  s.EpochDay = e.EpochDay - wholeDays;

  // The other fields are stored in the setup units: value / divisor x multiplier; the
  // mean motion, held in double, through its own member.
  struct Scaled {
    const Field& field;
    double ElementValues::*shown;
    float Satellite::*stored;
    double divisor, multiplier;
    double Satellite::*storedDouble = nullptr;
  };
  const Scaled scaled[] = {
      {kInclination, &ElementValues::Inclination, &Satellite::Inclination, degrees, 1},
      {kRaan, &ElementValues::Raan, &Satellite::Raan, degrees, 1},
      {kEccentricity, &ElementValues::Eccentricity, &Satellite::Eccentricity, 1, 1},
      {kPerigee, &ElementValues::ArgOfPerigee, &Satellite::ArgOfPerigee, degrees, 1},
      {kAnomaly, &ElementValues::MeanAnomaly, &Satellite::MeanAnomaly, degrees, 1},
      {kMeanMotion, &ElementValues::MeanMotion, nullptr, 1, turn, &Satellite::MeanMotion},
      {kDecay, &ElementValues::DecayRate, &Satellite::DecayRate, 1, turn},
      {kOrbit, &ElementValues::EpochRev, &Satellite::EpochRev, 1, 1},
  };
  for (const Scaled& f : scaled) {
    if (!AskReal(z, f.field, e.*f.shown, &v)) continue;
    e.*f.shown = v;
    if (f.storedDouble) {
      s.*f.storedDouble = v / f.divisor * f.multiplier;
      e.MeanMotionDecimals = s.MeanMotionDecimals = 0;
    }
    else
      s.*f.stored = static_cast<float>(v / f.divisor * f.multiplier);
  }
}

// Every satellite in table order: the edited one as typed, the others converted back.
template <typename Writer>
void WriteTable(const State& z, FILE* f, int16_t edited, const ElementValues& e, Writer write) {
  for (int i = 0; i <= z.SatelliteLast; ++i) write(f, i == edited ? e : InFileUnits(z, i));
}

}  // namespace

namespace {

// The output file, staged before the first question: the answers would be lost if it
// could not be written after them.
std::unique_ptr<StagedFile> StageOutput(State& z, const char* name) {
  const std::string path = WorkPath(z.Dirs, name);
  if (!CanReplaceFile(path)) Fatal(" cant open %s: %s\n", name, ReplaceFailureReason(path).c_str());
  auto file = std::make_unique<StagedFile>(path);
  if (!file->Stream()) Fatal(" cant open %s: %s\n", name, SystemReason().c_str());
  return file;
}

void CommitOutput(StagedFile& file, const char* name) {
  errno = 0;
  if (!file.Commit()) Fatal(" Cant write %s: %s\n", name, SystemReason().c_str());
}

}  // namespace

void EditVerboseElements(State& z) {
  const std::unique_ptr<StagedFile> out = StageOutput(z, "kepler.tmp");
  const int16_t index = ChooseSatelliteToEdit(z);
  ElementValues e = InFileUnits(z, index);
  EditElements(z, index, e);
  WriteTable(z, out->Stream(), index, e, WriteVerboseSet);
  CommitOutput(*out, "kepler.tmp");
}

void EditTwoLineElements(State& z) {
  FILE* out = z.ConsoleOut;
  std::fputs("\a\a\a\a\n", out);
  std::fputs(" WARNING..... ZEQ does not keep all the data stored in\n", out);
  std::fputs("              a 2-line element file.  It only keeps what\n", out);
  std::fputs("              is necessary for this formulation......\n", out);
  std::fputs("\n", out);
  const std::unique_ptr<StagedFile> file = StageOutput(z, "nasa.tmp");
  const std::unique_ptr<StagedFile> copy = StageOutput(z, "newnasa.dat");
  const int16_t index = ChooseSatelliteToEdit(z);
  ElementValues e = InFileUnits(z, index);
  EditElements(z, index, e);
  WriteTable(z, file->Stream(), index, e, WriteTwoLineSet);
  errno = 0;
  if (!file->Close()) Fatal(" Cant write nasa.tmp: %s\n", SystemReason().c_str());
  // newnasa.dat is made from nasa.tmp before either takes its name, and both are renamed
  // one right after the other with the ending signals held: a stop leaves both old or
  // both new (only kill -9 between the two renames leaves nasa.tmp new alone).
  FILE* in = std::fopen(file->TemporaryPath().c_str(), "r");
  if (!in) Fatal(" Can't open file nasa.tmp: %s\n", SystemReason().c_str());
  {
    FileCloser closer(in);
    CopyWithCorrectChecksums(z, in, copy->Stream());
    if (std::ferror(in)) Fatal(" Cant read nasa.tmp: %s\n", SystemReason().c_str());
  }
  errno = 0;
  if (!copy->Close()) Fatal(" Cant write newnasa.dat: %s\n", SystemReason().c_str());
  EndingSignalsHeld held;
  errno = 0;
  if (!file->Place()) Fatal(" Cant write nasa.tmp: %s\n", SystemReason().c_str());
  if (!copy->Place()) Fatal(" Cant write newnasa.dat: %s\n", SystemReason().c_str());
}

}  // namespace zeq
