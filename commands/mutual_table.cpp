/*
 * Loads the stations, asks for the satellite, span, step and output, and has WriteMutualTable
 * produce the table of mutual visibility.
 */
#include "commands/mutual_table.h"

#include "commands/report_dialogue.h"
#include "data/console.h"
#include "data/locations.h"
#include "orbit/observer.h"
#include "platform/fatal.h"
#include "reports/mutual_table.h"

namespace zeq {

void MutualVisibilityTable(State& z, int argc, char** argv) {
  LoadLocationList(z);
  // Tested ahead of the questions, so the user does not answer them all for nothing.
  if (z.QthLast == 0) Fatal(" NO Qth specified in qth.dat\n");
  PrepareObservers(z);
  ChooseSatellite(z, argc, argv);
  const float today = TakeToday(z);
  StepReportState& r = z.Report;
  r.StartDayNumber = AskStartDayNumber(z, " Enter Start Day (month day year) (<cr> for current date) : ");
  const float days = AskNumberOfDays(z);
  AskStepMinutes(z);
  ReportOutput output(z);

  // The start day is itself the first day: 200 with 1 day ends on 200.
  const float lastDay = static_cast<float>(r.StartDayNumber + days - 1.0);
  WriteMutualTable(z, today, lastDay, ConfirmReportSize);
  output.Finish();
}

}  // namespace zeq
