#include "commands/attitude_forecast.h"

#include <cstdio>
#include <string>

#include "commands/report_dialogue.h"
#include "data/console.h"
#include "orbit/clock_state.h"
#include "platform/files.h"
#include "sky/attitude_forecast.h"

namespace zeq {

namespace {

// The attitude quoted for a date, carried as the fixed spin axis.
void AskAttitude(State& z, float (&axis)[3]) {
  static constexpr double kAttitudeLow[2] = {-360, -90};
  static constexpr double kAttitudeHigh[2] = {360, 90};
  const NumbersQuestion attitude{" Initial Attitude <Alon Alat> (AO-10   240 -5): ",
                                 " Attitude: Alon (-360 to 360) and Alat (-90 to 90) in degrees, e.g. 240 -5\n", 2, 2,
                                 kAttitudeLow, kAttitudeHigh};
  double angles[2] = {};
  AskNumbers(z, attitude, angles);

  static constexpr double kDateLow[3] = {1, 1, 1901};
  static constexpr double kDateHigh[3] = {12, 31, 2099};
  // The rest of the date line after its three numbers is dropped.
  NumbersQuestion date{" Date above data valid for (AO-10  1 24 1994): ",
                       " Date: month (1-12), day (1-31) and year (1901-2099), e.g. 1 24 1994\n", 3, 3, kDateLow,
                       kDateHigh};
  date.restIgnored = true;
  double mdy[3] = {};
  AskNumbers(z, date, mdy);
  SpinAxisOnDate(z, angles[0], angles[1], mdy, axis);
}

void AskForecast(State& z, const float (&axis)[3]) {
  const NumberQuestion daysAhead{" How Many Days Ahead to Predict: ", " Days ahead: a number of days up to 36500\n",
                                 -36500, 36500};
  const double span = AskNumber(z, daysAhead).value;
  // The step is at least 0.001 day (1.44 minutes): a forecast of days with a much
  // smaller step would run practically for ever.
  NumberQuestion stepSize{" Step Size (Days): ", " Step size: a number of days from 0.001 to 36500\n", 0.001,
                          36500};
  stepSize.emptyAllowed = false;
  const double step = AskNumber(z, stepSize).value;

  std::fputs(" Filename to write output to <cr> for screen: ", z.ConsoleOut);
  int length = 0;
  const std::string name = ReadTextLine(z, &length);
  const std::string reportPath = length > 0 ? UserPath(z.Dirs, name.c_str()) : std::string();
  const auto lock = LockPlotFiles(z);  // for atthis.dat
  WriteAttitudeForecast(z, axis, span, step, reportPath, ConfirmReportSize);
}

}  // namespace

void AttitudeForecast(State& z, int16_t mode, int argc, char** argv) {
  ChooseSatellite(z, argc, argv);
  float axis[3];
  AskAttitude(z, axis);
  TakeCurrentInstant(z);  // today, 0h UTC
  if (mode == 0) {
    PrintTodayAttitude(z, axis);
  } else {
    AskForecast(z, axis);
  }
}

}  // namespace zeq
