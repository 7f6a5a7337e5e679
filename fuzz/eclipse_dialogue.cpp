// The console answers of command E (eclipse choice, satellite, start date, days, step,
// file). The report is cut short after kReportSteps grid points. Inputs that name a
// path ("/") are refused.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string console(reinterpret_cast<const char*>(data), size);
  if (zeq::fuzz::NamesAPath(console)) return -1;
  zeq::fuzz::Run run;
  run.Prepare(console);
  run.Program({"E"});
  return 0;
}
