/*
 * Collects the satellite, dates, step and output for a pass prediction and runs WritePrediction
 * between opening and finishing the output.
 */
#include "commands/prediction.h"

#include "commands/report_dialogue.h"
#include "data/console.h"
#include "reports/element_age.h"
#include "reports/prediction.h"

namespace zeq {

void SatellitePrediction(State& z, int argc, char** argv, int16_t variant) {
  z.CurrentQth = 0;
  ChooseSatellite(z, argc, argv);
  const float today = TakeToday(z);
  StepReportState& r = z.Report;
  r.StartDayNumber = AskReportStartDate(z, " Enter Start Date (month day year) (<cr> for current date) : ", today);
  const float days = AskNumberOfDays(z);
  AskStepMinutes(z);
  const float startHour = variant == 1 ? AskStartHour(z) : 0.0f;
  ReportOutput output(z);

  const float lastDay = static_cast<float>(r.StartDayNumber + days - 1.0);
  NoteOldElement(z, lastDay + 1.0, 0);  // the age at the end of the span
  WritePrediction(z, today, startHour, lastDay, ConfirmReportSize);
  // Ends the plot run and commits a named report file; without this call the destructor would
  // abandon the plot run.
  output.Finish();
}

}  // namespace zeq
