// The console answers of command m (satellite, start date, days, step, file) with the
// standard location list. The report is cut short after kReportSteps grid points.
// Inputs that name a path ("/") are refused.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string console(reinterpret_cast<const char*>(data), size);
  if (zeq::fuzz::NamesAPath(console)) return -1;
  zeq::fuzz::Run run;
  run.Prepare(console);
  run.Program({"m"});
  return 0;
}
