// qth.dat, the list of other stations: a marked block loaded into the location table,
// and a search by name that adds the locations the user confirms.
#pragma once

#include <functional>

#include "data/model.h"

namespace zeq {

constexpr int kLocationLineRoom = 131;  // characters of a qth.dat line
constexpr int kBlockNameLength = 8;     // characters of a name from the block load
constexpr int kSearchNameLength = 35;   // characters of a name from the search

// Positions accepted for a station: latitude deg (north positive), longitude deg
// (east positive, either 0..360 or -180..180), altitude m.
constexpr double kLatitudeLimit = 90;
constexpr double kLongitudeLimit = 360;
constexpr double kLowestAltitude = -1000;
constexpr double kHighestAltitude = 100000;
bool LocationInRange(double latitude, double longitude, double altitude);

// A location line: "latitude longitude altitude word name", items separated by runs
// of blanks. `word` points at item 4 (items 4 and 5 together, the text the search
// looks in), `name` at item 5 (the rest of the line) or is null when there is none.
struct LocationLine {
  double latitude;   // deg north
  double longitude;  // deg east
  double altitude;   // m
  const char* word;
  const char* name;
};
// False unless items 1 to 3 are numbers within the accepted position and an item 4
// follows. The pointers point into `line`.
bool ParseLocationLine(const char* line, LocationLine* out);

// True when the location table (home station included) can take one more entry;
// otherwise prints " Location table full: %d locations\n" and returns false.
bool LocationTableHasRoom(State& z);

// Appends every location between a "starthere" and a "stophere" line of qth.dat to
// the location table, in degrees and metres (the observer setup converts them), with
// names cut to 8 characters, and prints " Read in %d locations\n". Lines inside the
// block that are not locations are passed over with a line-numbered notice; a full
// table stops the load with its notice. A missing file is fatal.
void LoadLocationList(State& z);

// Adds one location given in degrees and metres; false when it was refused.
using LocationAdder = bool (*)(State& z, float latitude, float longitude, float altitude, const char* name);

// A line of qth.dat that a search matched: its text after the third item (in lower
// case), its position in degrees and metres, and its name, the first 35 characters of
// that text. The pointers are valid during the offer only.
struct LocationMatch {
  const char* word;
  float latitude;   // deg north
  float longitude;  // deg east
  float altitude;   // m
  const char* name;
};
// Takes one match; false ends the search.
using LocationOffer = std::function<bool(const LocationMatch&)>;

// Searches every line of qth.dat (in lower case) for the text (compared in lower
// case) after the third item and hands each match to `offer`, in file order. Lines of
// 10 characters or fewer, line end included, are never offered. A missing file is fatal.
void SearchLocations(State& z, const char* searchText, const LocationOffer& offer);

}  // namespace zeq
