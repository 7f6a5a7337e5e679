// The console answers of the first-run dialogue (no myqth.dat), which writes the home
// station; the run goes on with the rise/set table from it and a propagation, and the
// next run must read the file it wrote.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  run.RemoveData("myqth.dat");
  zeq::State& z = run.Prepare(std::string(reinterpret_cast<const char*>(data), size));
  if (run.Program({"a"}) == 0) zeq::fuzz::Run::Propagate(z);
  // A file the dialogue wrote is one the next run reads.
  if (run.DataExists("myqth.dat"))
    zeq::fuzz::Require(run.TableAndPropagation() == 0, "the home station file written does not load");
  return 0;
}
