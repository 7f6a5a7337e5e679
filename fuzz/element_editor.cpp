// The console answers of command e: the two-line editor, or the keyword editor (the
// elements in kepler.dat) when the input begins with "v". The file it writes is then
// loaded for the table and a propagation: it must load.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string console(reinterpret_cast<const char*>(data), size);
  const bool keyword = !console.empty() && console[0] == 'v';
  if (keyword) console.erase(0, 1);
  zeq::fuzz::Run run;
  if (keyword) {
    run.RemoveData("nasa.dat");
    run.Data("kepler.dat", zeq::fuzz::kKeplerSets);
  }
  run.Prepare(console);
  if (run.Program({"e"}) != 0) return 0;
  const char* written = keyword ? "kepler.tmp" : "newnasa.dat";
  if (!run.WorkExists(written)) return 0;
  run.Data(keyword ? "kepler.dat" : "nasa.dat", run.ReadWork(written));
  zeq::fuzz::Require(run.TableAndPropagation() == 0, "the edited element file does not load");
  return 0;
}
