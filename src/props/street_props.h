#pragma once
// The street props that streaming puts into a city cell.
#include <cstdint>

namespace dv {

struct Game;

// The hash of cell (i, j) that picks its groups of street props.
uint32_t streetPropHash(int i, int j);
// Places the groups that hash picks for cell (i, j), asleep and owned by the
// cell, just inside its block's low-x and low-z edges; a prop that finds no
// free slot is left out.
void placeStreetProps(Game& game, int i, int j, uint32_t hash);

}
