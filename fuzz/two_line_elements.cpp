// nasa.dat (two-line element sets), then revcor.dat after a form feed: the element
// reader and the revolution corrections, then the rise/set table and a propagation.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  const std::vector<std::string> parts = zeq::fuzz::Split(data, size, 2);
  run.Data("nasa.dat", parts[0]);
  if (!parts[1].empty()) run.Data("revcor.dat", parts[1]);
  run.TableAndPropagation();
  return 0;
}
