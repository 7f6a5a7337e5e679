// zeq.ini: the settings reader, then the rise/set table (which the search settings
// drive) and a propagation.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  run.Data("zeq.ini", std::string(reinterpret_cast<const char*>(data), size));
  run.TableAndPropagation();
  return 0;
}
