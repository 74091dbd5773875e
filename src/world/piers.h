#pragma once
// The wooden piers, the street ring around the two harbour basins, the small
// landing stages beside the west pier and the shelter on that pier. The decks
// are the boxes whose heights the ground query reports, so what a walker
// stands on and what is drawn agree. Nothing here is random; the stage
// functions themselves are declared with the world build.
#include "core/geography.h"

namespace dv {

// True when some deck of rows [first, end) covers x and overlaps the z range
// zStart..zEnd; false for an empty range.
bool segmentHitsDeckBox(const PierDeck* first, const PierDeck* end, float x, float zStart, float zEnd);

// Whether the railing segment of a pier on side s (-1 or +1, at x = xa) whose
// middle is t, covering z..e, is left open as a boarding place.
bool pierRailingGap(float cx, float s, float xa, float t, float z, float e);

}
