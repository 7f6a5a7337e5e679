// The satellite name rules: the names of the five element sets, one a line (feed
// names with designators in parentheses), then after a form feed the name typed on
// the command line, then after another mode.dat (whose block names follow the same
// rules). The choice is checked against the rules; then the table and a propagation.
#include <cstring>

#include "data/console.h"
#include "data/satellite_names.h"
#include "fuzz/support/fuzz_run.h"
#include "platform/fatal.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zeq::fuzz::Require;
  zeq::fuzz::Run run;
  const std::vector<std::string> parts = zeq::fuzz::Split(data, size, 3);
  run.Data("nasa.dat", zeq::fuzz::NamedElementSets(5, parts[0]));
  if (!parts[2].empty()) run.Data("mode.dat", parts[2]);
  const int status = run.TableAndPropagation();
  if (status != 0) return 0;
  zeq::State& z = run.Last();
  std::string typed = parts[1];
  char program[] = "zeq", command[] = "t";
  char* argv[] = {program, command, typed.data(), nullptr};
  try {
    zeq::ChooseSatellite(z, 3, argv);
  } catch (const zeq::FatalError&) {
    return 0;
  }
  Require(z.CurrentSatellite >= 0 && z.CurrentSatellite <= z.SatelliteLast, "chosen satellite out of the table");
  const char* name = z.SatelliteTable[z.CurrentSatellite].Name;
  const char* input = z.SatelliteNameInput;
  zeq::TextSpan designator{};
  const bool byDesignator = zeq::NameDesignator(name, &designator) &&
                            zeq::SameName(designator, zeq::TextSpan{input, static_cast<int>(std::strlen(input))});
  Require(zeq::SameName(name, input) || byDesignator ||
              zeq::PrefixEqualNoCase(name, input, static_cast<int>(std::strlen(input))),
          "chosen satellite not named by the input");
  const zeq::NameMatches m = zeq::SatellitesNamed(z, input);
  Require(m.count <= 1, "several satellites of one whole name chosen from");
  run.Propagate(z);
  return 0;
}
