// zeq.ini: the settings reader, then the rise/set table (which the search settings
// drive) and a propagation, then a prediction of AO-10 over today at a 10-minute step,
// which the switches and the link parameters of the signal estimate drive.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  run.Data("zeq.ini", std::string(reinterpret_cast<const char*>(data), size));
  if (run.TableAndPropagation() != 0) return 0;
  run.Prepare("\n1\n10\npass.txt\n");
  run.Program({"p", "AO-10"});
  return 0;
}
