// The console answers of command p (satellite, start date, days, step, file), or of
// command P (with the start hour) when the input begins with "P". The report is cut
// short after kReportSteps grid points. Inputs that name a path ("/") are refused: a
// typed file name stays in the working directory.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string console(reinterpret_cast<const char*>(data), size);
  if (zeq::fuzz::NamesAPath(console)) return -1;
  std::string option = "p";
  if (!console.empty() && console[0] == 'P') {
    option = "P";
    console.erase(0, 1);
  }
  zeq::fuzz::Run run;
  run.Prepare(console);
  run.Program({option});
  return 0;
}
