// kepler.dat (keyword element sets, no nasa.dat), then revcor.dat after a form feed:
// the keyword reader and the revolution corrections, then the table and a propagation.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  const std::vector<std::string> parts = zeq::fuzz::Split(data, size, 2);
  run.RemoveData("nasa.dat");
  run.Data("kepler.dat", parts[0]);
  if (!parts[1].empty()) run.Data("revcor.dat", parts[1]);
  run.TableAndPropagation();
  return 0;
}
