// qth.dat, then after a form feed the console: the search text and the answers to its
// matches. The live mutual display (AO-10) takes key o, searches the list, adds the
// confirmed stations and draws them.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  const std::vector<std::string> parts = zeq::fuzz::Split(data, size, 2);
  run.Data("qth.dat", parts[0]);
  zeq::State& z = run.Prepare(parts[1], "oq");
  if (run.Program({"M", "AO-10"}) == 0) zeq::fuzz::Run::Propagate(z);
  return 0;
}
