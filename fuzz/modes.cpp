// mode.dat, then after a form feed the names of the five element sets, one a line:
// the mode reader with its name rules, then the table and a propagation with the
// active mode of every satellite.

#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  const std::vector<std::string> parts = zeq::fuzz::Split(data, size, 2);
  run.Data("mode.dat", parts[0]);
  if (!parts[1].empty()) run.Data("nasa.dat", zeq::fuzz::NamedElementSets(5, parts[1]));
  run.TableAndPropagation();
  return 0;
}
