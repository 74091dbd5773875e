#pragma once
// The giant PELIMAR letters on the east-coast beach. Where they stand along z
// is found by a scan of the analytic coast for a strip of dry sand wide and
// deep enough for the whole sign.
#include <functional>

#include "core/math.h"

namespace dv {

// Dry beach: land 4 to 40 m from the shoreline, in a coast or sea cell.
bool isBeachStrip(Vec3 point);

// The sign's z for a strip test: the middle of the first 6 m deep row, from
// z 470 toward 302 in 2 m steps, whose samples x = 1515 .. 1595 all pass at
// both of its edges; 420 when no row does.
float findBeachSignZ(const std::function<bool(Vec3)>& strip);
// The sign's z on the island's own coast.
float beachSignZ();

}
