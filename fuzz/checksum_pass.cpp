// A two-line element file for command C: the checksum pass writes newnasa.dat, which
// is then loaded as nasa.dat for the table and a propagation.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  run.Work("check.dat", std::string(reinterpret_cast<const char*>(data), size));
  run.Prepare();
  if (run.Program({"C", "check.dat"}) != 0 || !run.WorkExists("newnasa.dat")) return 0;
  run.Data("nasa.dat", run.ReadWork("newnasa.dat"));
  run.TableAndPropagation();
  return 0;
}
