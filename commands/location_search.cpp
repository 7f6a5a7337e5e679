/*
 * Puts a yes or no question between SearchLocations and the adder.
 */
#include "commands/location_search.h"

#include <cstdio>

#include "data/console.h"
#include "platform/visible_text.h"

namespace zeq {

void FindLocations(State& z, const char* searchText, LocationAdder add) {
  SearchLocations(z, searchText, [&](const LocationMatch& m) {
    std::fprintf(z.ConsoleOut, " Matched %s ", Visible(m.word).c_str());
    int length = 0;
    const char* answer = ReadTextLine(z, &length);
    // True moves on to the next match, so an empty answer skips this one without ending the
    // search.
    if (answer[0] != 'y' && answer[0] != 'Y') return true;
    return add(z, m.latitude, m.longitude, m.altitude, m.name);
  });
}

}  // namespace zeq
