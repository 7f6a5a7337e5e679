// myqth.dat: the home station reader, then the table and a propagation from it.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  run.Data("myqth.dat", std::string(reinterpret_cast<const char*>(data), size));
  run.TableAndPropagation();
  return 0;
}
