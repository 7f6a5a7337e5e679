// mode.dat, then after a form feed the names of the five element sets, one a line:
// the mode reader with its name rules, then the table and a propagation with the
// active mode of every satellite.
#include <sstream>

#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  const std::vector<std::string> parts = zeq::fuzz::Split(data, size, 2);
  run.Data("mode.dat", parts[0]);
  if (!parts[1].empty()) {
    std::vector<std::string> names;
    std::istringstream in(parts[1]);
    for (std::string line; names.size() < 5 && std::getline(in, line);) names.push_back(line);
    run.Data("nasa.dat", zeq::fuzz::ElementSets(5, names));
  }
  run.TableAndPropagation();
  return 0;
}
