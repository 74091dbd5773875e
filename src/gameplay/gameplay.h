#pragma once
// What the game core asks of the gameplay services once per tick: shop
// screens, items, place interactions and scripted sequences, garages, fuel,
// the career and the GPS route.
#include "core/world_grid.h"

namespace dv {

struct Career;
struct ControlInput;
struct Game;

// Runs an open shop screen (or opens one at a counter); true while a shop
// screen is open, and then the tick does nothing else.
bool tickShopMenu(Game& game, const ControlInput& input, float dt);
// Cycles and uses the inventory. A used item writes its presses (shove, aim
// and fire, confirm) into the tick's own copy of the input, which the rest of
// that tick reads.
void useSelectedItem(Game& game, ControlInput& input);
// Gates, doors, takedowns, fence climbs, the airport desk and the scripted
// sequence; true while a sequence runs, and then the tick does nothing else.
bool tickPlaceInteractions(Game& game, const ControlInput& input, float dt);
void tickResprayGarage(Game& game, const ControlInput& input, float dt);
// In career mode, the player on foot and free within 2.6 m of the back-alley
// shop.
bool atBackAlleyShop(const Game& game);
// The hangar of the military island lets the player at its jets: always
// outside career mode; in it, once cleared for the island and either inside
// the compound or on the island operation from its hangar stage on.
bool hangarAccessAllowed(const Game& game);
// Fills the car's or the piloted aircraft's fuel at a station, for money.
void payAndRefuel(Game& game);
void updateCareer(Career& career, Game& game, float dt, bool confirm);
// Keeps the route from the player to the destination: over the island's or
// the mainland's roads when both ends lie on them, else a straight line.
// Rebuilt at once when the destination, the mode or the arrival changes, and
// after the player has moved 3 m (straight line) or 9 m (roads), at most every
// 0.35 s.
void updateGpsRoute(Game& game, float dt);
// The world markers of the career: mission beacons, checkpoints, shells and
// loot spots; nothing while the career is off.
void buildMissionMarkers(const Game& game, InstanceList& list);

}
