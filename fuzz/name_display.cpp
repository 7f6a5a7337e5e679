// The display of names read from files: up to five name lines for the element sets,
// then after a form feed a mode.dat (its block names and mode names are printed too).
// `a`, `d` and `p` on the first satellite run on them, and nothing they print may hold
// a control character or a byte that is no part of valid UTF-8: each line of the output
// is the same as the form in which it may be shown.
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "fuzz/support/fuzz_run.h"
#include "platform/visible_text.h"

namespace {

// Runs `words` with the console output kept, and checks it.
void RunAndCheck(zeq::fuzz::Run& run, const std::vector<std::string>& words, const std::string& console) {
  zeq::State& z = run.Prepare(console);
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  if (!out) return;
  z.ConsoleOut = z.ReportStream = out;
  run.Program(words);
  std::fclose(out);
  const std::string shown(text, size);
  std::free(text);
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);)
    zeq::fuzz::Require(zeq::Visible(line.data(), line.size()) == line, "a control or broken byte was printed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  zeq::fuzz::Run run;
  const std::vector<std::string> parts = zeq::fuzz::Split(data, size, 2);
  run.Data("nasa.dat", zeq::fuzz::NamedElementSets(5, parts[0]));
  if (!parts[1].empty()) run.Data("mode.dat", parts[1]);
  RunAndCheck(run, {"a"}, "");
  RunAndCheck(run, {"d"}, "");
  // The first satellite, typed as its name was stored (the typed text is echoed when it
  // matches nothing, and what the user types is the user's own).
  const zeq::State& z = run.Last();
  if (z.SatelliteLast >= 0) RunAndCheck(run, {"p", z.SatelliteTable[0].Name}, "\n0\n60\n\n");
  return 0;
}
