// The console answers of command S; the select.dat it writes is then read by one
// frame of command s, which must accept it.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  run.Prepare(std::string(reinterpret_cast<const char*>(data), size));
  if (run.Program({"S"}) != 0 || !run.WorkExists("select.dat")) return 0;
  run.Prepare();
  zeq::fuzz::Require(run.Program({"s"}) == 0, "the select.dat written is refused by command s");
  return 0;
}
