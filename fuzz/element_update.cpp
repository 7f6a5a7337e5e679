// zeq u: a downloaded element file, then after a form feed the station's nasa.dat (the
// standard five sets when empty), and after a second one a kepler.dat that takes the
// place of nasa.dat. The update with -a, then the same update again, which must find
// nothing newer and load what the first one wrote; then the table and a propagation.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zeq::fuzz::Run run;
  const std::vector<std::string> parts = zeq::fuzz::Split(data, size, 3);
  run.Work("feed.tle", parts[0]);
  if (!parts[1].empty()) run.Data("nasa.dat", parts[1]);
  if (!parts[2].empty()) {
    run.RemoveData("nasa.dat");
    run.Data("kepler.dat", parts[2]);
  }
  run.Prepare();
  if (run.Program({"u", "-a", "feed.tle"}) != 0) return 0;
  const char* station = run.DataExists("nasa.dat") ? "nasa.dat" : "kepler.dat";
  const bool written = run.DataExists(station[0] == 'n' ? "nasa.bak" : "kepler.bak");
  if (written) {
    run.RemoveData(station[0] == 'n' ? "nasa.bak" : "kepler.bak");
    run.Prepare();
    zeq::fuzz::Require(run.Program({"u", "-a", "feed.tle"}) == 0, "the updated element file does not load");
    zeq::fuzz::Require(!run.DataExists(station[0] == 'n' ? "nasa.bak" : "kepler.bak"),
                       "a second update of the same files changed the element file");
  }
  run.TableAndPropagation();
  return 0;
}
