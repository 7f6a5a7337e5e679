// Command M: the keys (g, l, o and any other) up to a form feed, then the console
// lines they and the satellite prompt read. A q is pressed after the keys.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = zeq::fuzz::Split(data, size, 2);
  zeq::fuzz::Run run;
  run.Prepare(parts[1], parts[0] + "q");
  run.Program({"M"});
  return 0;
}
