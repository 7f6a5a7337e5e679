/*
 * Appends one station to z.Qth, converting degrees to radians and metres to kilometres.
 */
#include "sky/added_location.h"

#include <cstdio>

#include "data/locations.h"
#include "orbit/observer.h"

namespace zeq {

bool AddLocation(State& z, float latitude, float longitude, float altitude, const char* name) {
  if (!LocationTableHasRoom(z)) return false;
  // QthLast is the index of the last entry in use, so it is raised before the slot is taken;
  // clearing the slot then removes leftover values.
  QthLocation& q = z.Qth[++z.QthLast];
  q = QthLocation{};
  const double dpr = z.C.DegreesPerRadian;
  q.Latitude = static_cast<float>(latitude / dpr);
  q.Longitude = static_cast<float>(longitude / dpr);
  q.Altitude = static_cast<float>(altitude / 1000.0);
  std::snprintf(q.Name, sizeof q.Name, "%s", name);
  FillObserverVectors(z, q);
  return true;
}

}  // namespace zeq
