// station.ini: the station control file reader, every value it keeps checked against
// the range it promises; with both daemons off, `zeq t` on it (one frame and a key);
// then the table and a propagation.
#include <cmath>

#include "data/station.h"
#include "fuzz/support/fuzz_run.h"
#include "platform/fatal.h"

namespace {

bool Within(double v, double low, double high) { return v >= low && v <= high; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zeq::fuzz::Require;
  zeq::fuzz::Run run;
  run.Data("station.ini", std::string(reinterpret_cast<const char*>(data), size));
  zeq::State& z = run.Prepare();
  zeq::StationConfig c;
  bool loaded = true;
  try {
    zeq::LoadStation(z, c);
  } catch (const zeq::FatalError&) {
    loaded = false;
  }
  if (loaded) {
    Require(c.fileRead, "station.ini read but not marked so");
    Require(!c.rotatorOn || Within(c.rotator.port, 1, 65535), "rotator port out of range");
    Require(!c.radioOn || Within(c.radio.port, 1, 65535), "radio port out of range");
    Require(Within(c.minAzimuth, -180, 0) && Within(c.maxAzimuth, c.minAzimuth + 360, 540), "azimuth range");
    Require(Within(c.maxElevation, 90, 180), "elevation maximum");
    Require(Within(c.deadband, 0, 10) && Within(c.step, 1, 100000), "deadband or step");
    Require(c.link.downlink == 0 || Within(c.link.downlink, 1e5, 3e11), "downlink");
    Require(c.link.uplink == 0 || Within(c.link.uplink, 1e5, 3e11), "uplink");
    Require(!c.parkGiven || (Within(c.parkAzimuth, -180, 540) && Within(c.parkElevation, 0, 180)), "park");
    for (const zeq::FrequencyOffset& o : c.offsets) Require(Within(o.hz, -1e7, 1e7), "offset");
    for (const zeq::SatelliteSection& section : c.sections) {
      const zeq::Transponder& t = section.link;
      Require(t.downlink == 0 || Within(t.downlink, 1e5, 3e11), "section downlink");
      Require(t.uplink == 0 || Within(t.uplink, 1e5, 3e11), "section uplink");
      Require(t.ctcss == 0 || Within(t.ctcss, 670, 2541), "tone");
    }
    for (const zeq::ScheduleEntry& e : c.schedule) Require(Within(e.priority, 1, 99), "priority");
    Require(std::isfinite(zeq::SatelliteOffset(z, c, 0)), "offset of the first satellite");
    for (const std::string& n : zeq::StationNameNotices(z, c)) Require(n.size() < 400, "notice length");
    // Never a daemon of the machine: the command runs only when the file turns both off.
    if (!c.rotatorOn && !c.radioOn) {
      run.Prepare("", "q");
      run.Program({"t", "AO-7"});
    }
  }
  run.TableAndPropagation();
  return 0;
}
