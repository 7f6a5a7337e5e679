// qth.dat for the block load: the mutual visibility table (AO-10, today, one day at a
// 10-minute step, on the screen) loads the marked block and computes every loaded
// station; then a propagation of every satellite from every station.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  run.Data("qth.dat", std::string(reinterpret_cast<const char*>(data), size));
  zeq::State& z = run.Prepare("\n1\n10\n\n");
  if (run.Program({"m", "AO-10"}) == 0) zeq::fuzz::Run::Propagate(z);
  return 0;
}
