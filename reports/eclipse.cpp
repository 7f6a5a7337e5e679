#include "reports/eclipse.h"

#include <cstdio>
#include <cstring>

#include "data/console.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "reports/prediction_row.h"
#include "reports/report_dialogue.h"
#include "reports/report_grid.h"
#include "reports/report_watch.h"
#include "sky/sun.h"

namespace zeq {

namespace {

// Elevation thresholds (rad): no filter, or above the geometric horizon.
constexpr float kEntireOrbit = -200;
constexpr float kInView = 0;

// Bytes of an eclipse row with its share of the block headers, for the size question.
constexpr double kEclipseRowBytes = 64;

}  // namespace

void EclipsePrediction(State& z, int argc, char** argv) {
  const NumberQuestion choice{" Do you want to determine eclipses for entire orbit (press ENTER)\n"
                              " or determine eclipses that occur while in view locally (enter a 1) :",
                              " Eclipses: <cr> or 0 for the entire orbit, 1 for those in view\n", 0, 1, true};
  const float threshold = AskNumber(z, choice).value != 0 ? kInView : kEntireOrbit;
  z.CurrentQth = 0;
  ChooseSatellite(z, argc, argv);
  const float today = TakeToday(z);
  StepReportState& r = z.Report;
  r.StartDayNumber = AskReportStartDate(z, " Enter Start Day (month day year) (<cr> for current date) : ", today);
  const float days = AskNumberOfDays(z);
  AskStepMinutes(z);
  ReportOutput output(z);

  const float lastDay = static_cast<float>(r.StartDayNumber + days - 1.0);
  PrepareObservers(z);
  PrepareSatelliteEpoch(z);
  ComputeAttitudeVector(z);
  ConfirmGridReportSize(z, 0.0f, lastDay, kEclipseRowBytes, 1, [&] {
    PropagateSatellite(z);
    ComputeLookAngles(z);
    UpdateSunIllumination(z);
    return std::strcmp(z.Sun.EclipseStatus, " ECL ") == 0 && z.Look.Elevation > threshold ? 1 : 0;
  });
  bool found = false;

  WalkGrid(z, 0.0f, lastDay, [&] {
    PropagateSatellite(z);
    ComputeLookAngles(z);
    UpdateSunIllumination(z);
    if (std::strcmp(z.Sun.EclipseStatus, " ECL ") != 0 || !(z.Look.Elevation > threshold)) return;
    ComputeSquintAndRangeRate(z);
    PrintPredictionRow(z, today);
    found = true;
  });
  if (!found) std::fputs(" No eclipses found during the time interval!!\n", z.ConsoleOut);
  output.Finish();
}

}  // namespace zeq
