// select.dat: the reader of the selected table (command s), one frame of it, then a
// propagation of the satellites.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  run.Work("select.dat", std::string(reinterpret_cast<const char*>(data), size));
  zeq::State& z = run.Prepare();
  if (run.Program({"s"}) == 0) zeq::fuzz::Run::Propagate(z);
  return 0;
}
