// The console answers of command J (satellite, attitude, date, days ahead, step, file),
// or of command j when the input begins with "j". The forecast is cut short after
// kReportSteps rows. Inputs that name a path ("/") are refused.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string console(reinterpret_cast<const char*>(data), size);
  if (zeq::fuzz::NamesAPath(console)) return -1;
  std::string option = "J";
  if (!console.empty() && console[0] == 'j') {
    option = "j";
    console.erase(0, 1);
  }
  zeq::fuzz::Run run;
  run.Prepare(console);
  run.Program({option});
  return 0;
}
