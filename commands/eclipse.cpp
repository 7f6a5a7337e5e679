/*
 * Asks for everything an eclipse report needs, then writes it. Start day and step travel to
 * WriteEclipses in z.Report, the last day and the view choice as arguments.
 */
#include "commands/eclipse.h"

#include "commands/report_dialogue.h"
#include "data/console.h"
#include "reports/element_age.h"
#include "reports/eclipse.h"

namespace zeq {

void EclipsePrediction(State& z, int argc, char** argv) {
  const NumberQuestion choice{" Do you want to determine eclipses for entire orbit (press ENTER)\n"
                              " or determine eclipses that occur while in view locally (enter a 1) :",
                              " Eclipses: <cr> or 0 for the entire orbit, 1 for those in view\n", 0, 1, true};
  const bool inViewOnly = AskNumber(z, choice).value != 0;
  z.CurrentQth = 0;
  ChooseSatellite(z, argc, argv);
  const float today = TakeToday(z);
  StepReportState& r = z.Report;
  r.StartDayNumber = AskReportStartDate(z, " Enter Start Day (month day year) (<cr> for current date) : ", today);
  const float days = AskNumberOfDays(z);
  AskStepMinutes(z);
  // Built after the other questions, since its constructor asks for the file name and points
  // z.ReportStream at the answer.
  ReportOutput output(z);

  // The last day is included: start day 100 and 3 days give 102.
  const float lastDay = static_cast<float>(r.StartDayNumber + days - 1.0);
  NoteOldElement(z, lastDay + 1.0, 0);  // the age at the end of the span
  WriteEclipses(z, today, lastDay, inViewOnly, ConfirmReportSize);
  output.Finish();
}

}  // namespace zeq
