#pragma once
// What the input mapping asks of the gameplay services about the player's
// surroundings, and the two purchases it makes on the player's behalf.
#include <cstdint>

namespace dv {

struct Game;

// The number of rows in the taxi destination list.
constexpr int32_t taxiDestinationCount = 10;

// The player is on foot with a taxi within 5 m.
bool taxiNearby(const Game& game);
bool canUseInventory(const Game& game);
// Place interaction id (0 none), shop counter (0 none), garage (-1 none).
int32_t promptAtPlayer(const Game& game);
int32_t shopAtPlayer(const Game& game);
int32_t garageAtPlayer(const Game& game);
// Buys a potion 0..5 at the open back-alley shop; true when bought. A refusal
// for money or a full stock is reported in the shop messages.
bool buyPotion(Game& game, int32_t potion);
// Takes the taxi to a destination with a tip of 0, 10 or 20 percent.
void rideTaxi(Game& game, int32_t destination, int32_t tipPercent);

}
